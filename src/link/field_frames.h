// Which frame carries each field of the state, and how every frame letter numbers strips.
// This is the one place that knows it: the outbound catalogue, the readout codes, the field
// paths, group propagation, preset recall and the virtual mixer all read these tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/outbound.h"
#include "model/mixer_state.h"
#include "model/scales.h"
#include "model/strip_numbers.h"

namespace veldar {

// A group of fields that travels in one frame.
enum class Block : uint8_t {
    None,            // kept by the console only: meters, names, gateKept, layout words
    Level,           // A: mute and volume
    EffectOutLevel,  // A 26 / 28: outMute and outVolume of the DELAY and Reverb strips
    Gate,            // B
    Compressor,      // C
    Limiter,         // D
    LowPass,         // E
    HighPass,        // F
    PeqBand,         // G, one band
    GraphicEq,       // H
    BusSends,        // I
    EffectSends,     // J
    Solo,            // K
    Pan,             // L
    Reverb,          // M
    Delay,           // N
    InputSettings,   // O
    Pickup,          // P
    EffectParam,     // effectParams: M on the Reverb strip, N on the DELAY strip, else none
};

char BlockLetter(Block block);

// MAIN is two output strips that move together: an edit of output 0 in these blocks is also
// stored into output 1 and sent for both sides.
bool MainPaired(Block block);

// The frames that carry `block` of `strip`, in wire order: MAIN's pair gives both sides; a
// strip beyond the letter's reach gives none. `band` is 1-5 for PeqBand (0: every band) and
// the effectParams index for EffectParam.
std::vector<OutboundCommand> BlockFrames(Block block, const StripRef& strip, int band = 0);

// The strip number a letter uses for a strip (P: the command's n, 3-10), or nullopt.
std::optional<int> FrameNumber(char letter, const StripRef& strip);

// One field, or one array of fields, of a strip record.
template <class Strip>
struct FieldRow {
    const char* name;  // the record's field name, as field paths and JSON spell it
    const char* sub;   // for band arrays: the band's field ("gain"); else nullptr
    int count;         // 1 for a plain field, else the array's length
    int32_t& (*at)(Strip& strip, int k);
    Block block;
    // Raw range of element k on strip `index`.
    ScaleRange (*range)(int index, int k);
};

std::span<const FieldRow<InputStrip>> InputFieldRows();
std::span<const FieldRow<OutputStrip>> OutputFieldRows();

// Where a pointer into the state points: which strip, which row, which element.
struct FieldLocation {
    StripRef strip;
    int row = 0;  // into InputFieldRows() or OutputFieldRows(), by strip kind
    int k = 0;    // element of an array row
};
std::optional<FieldLocation> LocateField(const MixerState& state, const int32_t* field);

// Everything the tables say about one field.
struct FieldInfo {
    std::string path;  // "inputs.2.volume", "outputs.0.geqBands.17.gain"
    int32_t* value = nullptr;
    int32_t* mirror = nullptr;  // MAIN's second side, which follows the first
    Block block = Block::None;
    int band = 0;  // as BlockFrames takes it
    ScaleRange range;
    std::vector<OutboundCommand> frames;  // the frames that carry it, in order
};
std::optional<FieldInfo> DescribeField(MixerState& state, const int32_t* field);

// Every field the console exchanges or shows, strips in order and rows in record order.
std::vector<FieldInfo> ListFields(MixerState& state);
std::optional<FieldInfo> FindField(MixerState& state, std::string_view path);

// Puts every field with a range into it; returns the paths of the fields it changed.
std::vector<std::string> ClampFields(MixerState& state);

}  // namespace veldar
