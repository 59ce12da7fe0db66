// What the console sends: one frame per command, its values read from the state at send time,
// and the order of the full-state push.
#pragma once

#include <string>
#include <vector>

#include <optional>

#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {

// n is the letter's strip number; for Q it is the switch (1 start, 0 stop). band is used by G
// only (1..5).
struct OutboundCommand {
    char letter = 'Z';
    int n = 0;
    int band = 0;

    friend bool operator==(const OutboundCommand&, const OutboundCommand&) = default;
};

// The strip a letter's n addresses, or nullopt when n is out of range for the letter or the
// letter carries no strip number (M, N, Q, Z). Shared with the virtual mixer so both ends
// number strips alike; P takes the command's n (3..10), not the wire value.
[[nodiscard]] std::optional<StripRef> CommandStrip(char letter, int n);

// Frame text of a command with values read from the state now; "" when n (or band) addresses
// nothing or the letter is not a console command.
std::string BuildOutboundFrame(const MixerState& state, const OutboundCommand& command);

// The full-state push, 237 commands in wire order.
std::vector<OutboundCommand> FullStateSequence();

// "%Z,01,F143#": the state request, which carries no value of the state.
std::string StateRequestFrame();

inline constexpr const char* kSearchRequestFrame = "%R,01,00,30A0#";

// Pause after a frame sent on its own: the device needs time after a state request and after
// a pick-up change. Loops pause kLoopPauseMs between frames instead.
int PauseAfterMs(char letter);
inline constexpr int kLoopPauseMs = 20;

}  // namespace veldar
