// The console's mirror of every mixer parameter and of the link to the mixer.
// Plain data: one instance, owned and touched by the GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldar {

enum class Language { English = 1, Chinese = 2 };

inline constexpr int kInputStripCount = 18;
inline constexpr int kOutputStripCount = 10;
inline constexpr int kChannelCount = 12;      // inputs 0-11 are the analogue channels
inline constexpr int kExchangedInputs = 14;   // inputs 0-13 reach the device
inline constexpr int kDelayStrip = 12;        // input index of the DELAY effect strip
inline constexpr int kReverbStrip = 13;       // input index of the Reverb effect strip
inline constexpr int kPeqBandCount = 5;
inline constexpr int kGeqBandCount = 31;
inline constexpr int kEffectParamCount = 11;
inline constexpr int kPhantomChannels = 8;    // 48 V exists on channels 1-8 only
inline constexpr int kStripNameBytes = 16;   // a name's field in scene files, NUL included
inline constexpr int kNameStoreBytes = 48;   // room for 15 bytes of a legacy encoding as UTF-8
inline constexpr int kGroupCount = 4;

// Indices into InputStrip::effectParams. The DELAY strip uses the first four, the Reverb
// strip the last six; index 4 is never read or written.
enum EffectParam : int {
    kPreDelay1 = 0,
    kPreDelay2 = 1,
    kFeedback = 2,
    kDelayLpf = 3,
    kEffectReserved = 4,
    kRevDelay1 = 5,
    kRevDelay2 = 6,
    kRevDelay3 = 7,
    kRevDelay4 = 8,
    kRevTime = 9,
    kRevLpf = 10,
};

// A NUL-terminated name as UTF-8 text. Files hold it in 16 bytes of their own encoding; the
// room here is for those 15 bytes once they are UTF-8 (a GBK character takes two bytes there
// and three here).
using FixedName = std::array<char, kNameStoreBytes>;

// Reads up to the first NUL, never past the end.
std::string NameText(const FixedName& name);
// Clears the name and stores at most kNameStoreBytes - 1 bytes, cut on a UTF-8 character
// boundary. How much of it fits a file is the name encoding's business.
void SetNameText(FixedName& name, std::string_view text);
// At most `bytes` bytes of UTF-8 text, cut on a character boundary.
std::string_view Utf8Prefix(std::string_view text, size_t bytes);

struct PeqBand {
    int32_t frequency = 0;  // Hz
    int32_t gain = 0;       // 0..300, 150 = 0 dB, 0.1 dB a step
    int32_t q = 0;          // Q x 10
    std::array<int32_t, 2> reserved{};
    int32_t type = 0;  // 0 peaking, 1 low shelf, 2 high shelf
};

struct InputStrip {
    std::array<PeqBand, kPeqBandCount> peqBands{};
    std::array<int32_t, 30> reservedAfterBands{};
    int32_t peqOn = 0;
    int32_t hpfFrequency = 0;
    int32_t hpfType = 0;
    int32_t hpfSlope = 0;  // slope = 6 x code dB/Oct
    int32_t hpfOn = 0;
    int32_t lpfFrequency = 0;
    int32_t lpfType = 0;
    int32_t lpfSlope = 0;
    int32_t lpfOn = 0;
    std::array<int32_t, 4> reservedAfterFilters{};
    int32_t mute = 0;
    int32_t outMute = 0;  // effect strips: mute of the effect's output
    int32_t pan = 0;      // 0..200, centre 100
    int32_t volume = 0;   // 0..70, dB = volume - 60
    int32_t outVolume = 0;
    int32_t solo = 0;
    int32_t meter = 0;
    int32_t outMeter = 0;
    int32_t phantom = 0;
    int32_t polarity = 0;
    int32_t source = 0;  // 0 analogue, 1-4 Dante inputs
    int32_t inputGain = 0;
    int32_t compOn = 0;
    int32_t compThreshold = 0;
    int32_t compAttack = 0;
    int32_t compRelease = 0;
    int32_t compGain = 0;
    int32_t compRatio = 0;
    int32_t gateOn = 0;
    int32_t gateThreshold = 0;
    int32_t gateKept = 0;  // held for the gate editor; the device never sees it
    int32_t gateAttack = 0;
    int32_t gateRelease = 0;
    std::array<int32_t, 2> reservedAfterGate{};
    int32_t sendMain = 0;
    std::array<int32_t, 4> sendAux{};
    std::array<int32_t, 4> sendDante{};
    int32_t sendDelay = 0;
    int32_t sendReverb = 0;
    std::array<int32_t, 2> reservedAfterSends{};
    std::array<int32_t, kEffectParamCount> effectParams{};
    FixedName stripName{};
    int32_t stripIndex = 0;
};

struct OutputStrip {
    std::array<PeqBand, kGeqBandCount> geqBands{};
    int32_t geqOn = 0;
    std::array<int32_t, 2> reservedAfterEq{};
    int32_t mute = 0;
    int32_t pan = 0;
    int32_t volume = 0;
    int32_t solo = 0;
    int32_t meter = 0;
    int32_t reservedAfterMeter = 0;
    int32_t pickupPoint = 0;  // 1 PRE FADER, 2 POST FADER, 3 PRE DSP
    int32_t limiterOn = 0;
    int32_t limiterThreshold = 0;
    int32_t limiterAttack = 0;
    int32_t limiterRelease = 0;
    int32_t limiterGain = 0;
    int32_t limiterRatio = 0;
    int32_t reservedAfterLimiter = 0;
    FixedName stripName{};
    int32_t stripIndex = 0;
};

// Mute group: 34 words. outputs[1] (the second MAIN side) is never used.
struct MuteGroup {
    std::array<int32_t, kInputStripCount> inputs{};
    std::array<int32_t, kOutputStripCount> outputs{};
    std::array<int32_t, 2> reserved{};
    FixedName name{};
};

// Link switches of a control group, in record order.
enum ControlSwitch : int {
    kSwitchVol = 0,
    kSwitchSolo,
    kSwitchMatrix,
    kSwitchEq,
    kSwitchGate,  // labelled "LIMIT" on outputs: the output limiter
    kSwitchLimit, // the input compressor
    kSwitchPhase,
    kSwitchGain,
    kSwitchSet,   // outputs only: the pick-up point
    kControlSwitchCount
};

// Control group: 42 words. Holds either input channels or outputs, never both.
struct ControlGroup {
    std::array<int32_t, kChannelCount> channels{};
    std::array<int32_t, 6> reservedInputs{};
    std::array<int32_t, 8> outputs{};  // outputs 0-7 as the set-up dialog numbers them
    std::array<int32_t, 2> reserved{};
    int32_t memberCount = 0;
    std::array<int32_t, kControlSwitchCount> switches{};
    FixedName name{};
};

// View group: 23 words; at most 8 members.
struct ViewGroup {
    std::array<int32_t, kInputStripCount> members{};
    int32_t memberCount = 0;
    FixedName name{};
};
inline constexpr int kViewGroupMaxMembers = 8;

// Local wall-clock time in the 16-bit fields scene files carry.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

inline constexpr uint16_t kDefaultDevicePort = 39030;
inline constexpr const char* kDefaultDeviceAddress = "192.168.1.200";

struct LinkState {
    std::string deviceAddress = kDefaultDeviceAddress;
    uint16_t devicePort = kDefaultDevicePort;
    uint16_t localPort = kDefaultDevicePort;
    bool online = false;
    bool connecting = false;
    int attemptCount = 0;
    // Wall-clock stamps, kept for the scene file and for display; elapsed times are measured
    // by the link on a monotonic clock.
    SystemTime attemptTime{};
    SystemTime lastHeardTime{};
    bool receiverRunning = false;
    std::string remainder;  // unframed text kept between datagrams
};

// The bytes of a scene image that hold no field. They are kept as read and written back
// unchanged, so a file from another console round-trips byte for byte.
struct SceneReserved {
    std::array<uint8_t, 4> head{};
    std::array<uint8_t, 1016> afterInputs{};
    std::array<uint8_t, 1140> afterOutputs{};
    std::array<uint8_t, 44> linkArea{};  // online flag and times are overlaid from LinkState
};

struct MixerState {
    std::array<InputStrip, kInputStripCount> inputs{};
    std::array<OutputStrip, kOutputStripCount> outputs{};
    std::string deviceVersionText;
    std::array<MuteGroup, kGroupCount> muteGroups{};
    int32_t engagedMuteGroup = 0;  // 1-4 after an engage, 0 after any release
    std::array<ControlGroup, kGroupCount> controlGroups{};
    std::array<int32_t, kGroupCount> controlGroupEngaged{};
    std::array<ViewGroup, kGroupCount> viewGroups{};
    LinkState link;
    SceneReserved sceneReserved;
};

// Fills every strip with its defaults, names it in the given language and clears the group
// tables. Fields without a default (mute, pan, meters ...) keep what they held.
void ResetMixerState(MixerState& state, Language language);

// Display name of a strip in a language, as the reset writes it.
std::string DefaultInputName(int index, Language language);
std::string DefaultOutputName(int index, Language language);

// Fixed centre frequencies of the 31 graphic EQ bands.
inline constexpr std::array<int32_t, kGeqBandCount> kGeqFrequencies = {
    20,   25,   32,   40,   50,   63,   80,    100,   125,   160,   200,
    250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000,  2500,
    3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Largest preamp gain of an input (60 on channels 1-6, 20 on 7-12, 0 where there is none).
int32_t PreampGainMaximum(int inputIndex);

}  // namespace veldar
