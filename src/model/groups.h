// Channel groups: what engaging a mute or control group does to the state, how a linked change
// is copied between control-group members, and the set-up rules the group dialogs drive.
// Plain C++: deciding which frames follow is the console's job.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {

// ---- Mute groups ----------------------------------------------------------------------------

// Mutes (on) or unmutes the members of mute group `group` (1-4) and records the engaged group
// (0 after a release). Returns the strip numbers whose level frame carries the change, in the
// order they go out: inputs ascending, then outputs; MAIN gives 13 and 14. Nothing for an
// invalid group number.
std::vector<int> ApplyMuteGroup(MixerState& state, int group, bool on);

// ---- Control groups -------------------------------------------------------------------------

// A control group numbers its outputs 0-7: AUX 1-4 and DANTE 1-4, output strips 2-9. MAIN is
// a stereo pair with no solo and no pick-up point and takes no part.
inline constexpr int kControlOutputCount = 8;
inline constexpr int kFirstControlOutput = 2;
inline constexpr int ControlOutputStrip(int member) {
    return member + kFirstControlOutput;
}
// The control-group number of an output strip, or nullopt for MAIN.
std::optional<int> ControlOutputMember(int outputIndex);

// What a strip carries while an engaged control group holds it.
struct StripLink {
    int group = 0;  // 1-4; 0 when not linked
    // Channels 0-11 for input strips, control outputs 0-7 for output strips, ascending.
    std::array<int, kChannelCount> members{};
    int memberCount = 0;
    std::array<int32_t, kControlSwitchCount> switches{};

    bool Linked() const { return group != 0; }
};

// Console-side link state of every strip; only channels 0-11 and outputs 2-9 are ever linked.
struct GroupLinks {
    std::array<StripLink, kInputStripCount> inputs{};
    std::array<StripLink, kOutputStripCount> outputs{};

    // An unlinked entry for a strip out of range.
    const StripLink& Of(const StripRef& strip) const;
};

// Engages (on) or releases control group `group` (1-4): sets its engaged flag and links its
// members, or clears the flag and unlinks every strip this group linked. Returns the strips
// whose link changed.
std::vector<StripRef> ApplyControlGroup(MixerState& state, GroupLinks& links, int group, bool on);

// The part of a category's parameters a change touched.
enum class LinkedPart {
    Whole,     // GATE, LIMIT, SOLO, PHASE, Gain, SET; VOL: level and mute; MATRIX: all
               // sends; EQ on outputs: every graphic band and the graphic EQ switch
    PeqBand,   // EQ on inputs: band `index` 1-5, all six words
    HighPass,  // EQ on inputs: switch, type, slope, frequency
    LowPass,
    GraphicBand,  // EQ on outputs: band `index` 0-30
    Level,        // VOL: the fader alone
    Mute,         // VOL: the mute alone
    BusSends,     // MATRIX: MAIN, AUX and DANTE sends
    EffectSends,  // MATRIX: Delay and Reverb sends
};

struct LinkedBlock {
    LinkedPart part = LinkedPart::Whole;
    int index = 0;
};

// Whether a link switch means anything on that kind of strip: inputs take the eight input
// switches, outputs "EQ", "GATE" (the limiter), "VOL", "SOLO" and "SET".
bool CategoryApplies(StripKind kind, ControlSwitch category);

// The members a change of `category` on `channel` goes to, in list order, without the channel
// itself. Empty unless the strip is linked, its group is still engaged and the copied switch
// of the category is on.
std::vector<StripRef> LinkedTargets(const MixerState& state, const GroupLinks& links,
                                    const StripRef& channel, ControlSwitch category);

// Copies the block from one strip to another of the same kind, absolute. Preamp gain is
// limited to the target's own maximum. False, and nothing changed, when the block does not
// belong to the category on that kind of strip, or a strip is out of range.
bool CopyLinked(MixerState& state, const StripRef& from, const StripRef& to, ControlSwitch category,
                const LinkedBlock& block);

// ---- Set-up dialogs -------------------------------------------------------------------------

enum class GroupKind { Mute, Control, View };

enum class MemberPress {
    Changed,          // the member flag toggled
    Ignored,          // no group selected, a hidden button, or the other kind of strip
    AlreadySelected,  // the channel is in another control group: show kAlreadySelectText
    Full,             // a ninth view-group member
};

inline constexpr const char* kAlreadySelectText = "Already select";

// The dialog's own group-button label ("MUTE 1", "CONTROL 1", "VIEW 1").
std::string GroupButtonLabel(GroupKind kind, int group);
// The label after the language step: "Mute 1" / "静音 1", "CONTROL 1" / "控制 1", "VIEW 1".
std::string GroupButtonLabel(GroupKind kind, int group, Language language);
// "MUTE GROUP NAME", "CONTROL GROUP NAME", "VIEW GROUP NAME".
const char* GroupNameCaption(GroupKind kind);

// A link-switch button of the control dialog; the input row's "48V" has no word.
struct LinkSwitchButton {
    std::string label;
    std::optional<ControlSwitch> word;
};
std::vector<LinkSwitchButton> InputLinkSwitches(Language language);
std::vector<LinkSwitchButton> OutputLinkSwitches(Language language);

// The state behind one set-up dialog. Input buttons are the input-side strips 0-17; output
// buttons are output slots 0-9 in the mute dialog and control outputs 0-7 in the control
// dialog; the view dialog has none.
class GroupSetup {
public:
    GroupSetup(MixerState& state, GroupKind kind) : state_(state), kind_(kind) {}

    GroupKind Kind() const { return kind_; }
    int InputButtonCount() const;
    int OutputButtonCount() const;
    bool InputButtonShown(int index) const;
    bool OutputButtonShown(int index) const;
    // The strip name the button shows; "" for a button that does not exist.
    std::string InputButtonLabel(int index) const;
    std::string OutputButtonLabel(int index) const;

    // 1-4, or 0 when none is selected.
    int Selected() const { return selected_; }
    // Selects an unselected group, or deselects the selected one.
    void PressGroup(int group);

    MemberPress PressInput(int index);
    MemberPress PressOutput(int index);
    // Lit state of a member button; all dark with no group selected.
    bool InputLit(int index) const;
    bool OutputLit(int index) const;
    // Members of the selected group (counted from its flags); 0 with none selected.
    int MemberCount() const;

    // The name box: the selected group's name, "" with none selected.
    std::string Name() const;
    // Stores at most 15 bytes into the selected group's name; false with none selected.
    bool SetName(std::string_view text);

    // Control dialog: the output row while the group has output members, else the input row;
    // nothing in the other dialogs or with no group selected.
    std::vector<LinkSwitchButton> OfferedSwitches(Language language) const;
    // Toggles an offered switch's word; false when nothing changed.
    bool ToggleSwitch(ControlSwitch word);
    bool SwitchOn(ControlSwitch word) const;

private:
    int32_t* InputFlag(int index) const;
    int32_t* OutputFlag(int index) const;
    FixedName* NameOf(int group) const;

    MixerState& state_;
    GroupKind kind_;
    int selected_ = 0;
};

}  // namespace veldar
