// Operator steps that can be taken back: the fields each changed with their old and new
// values, or, for a scene recall or RESET, the whole state on both sides. Widget-free; the
// Console records the steps and replays them.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {

// Who made a change, as the change log names it.
enum class ChangeSource : uint8_t { Desk, Typed, Group, Preset, Scene, Reset, Undo, Redo };

// "desk", "typed", ... in the installed language.
QString SourceText(ChangeSource source);

// One field of the field table (link/field_frames.h) on one strip.
struct FieldChange {
    StripRef strip;
    uint16_t row = 0;  // into InputFieldRows() / OutputFieldRows()
    uint16_t k = 0;    // element of an array row
    int32_t before = 0;
    int32_t after = 0;
};

struct NameChange {
    StripRef strip;
    FixedName before{};
    FixedName after{};
};

struct UndoStep {
    ChangeSource source = ChangeSource::Desk;
    QString label;     // "CH 3 fader -6.0 dB -> -2.0 dB"
    int64_t wallMs = 0;
    std::vector<FieldChange> fields;
    std::vector<NameChange> names;
    // Whole-state steps: the states before and after; replayed as a full push.
    std::shared_ptr<const MixerState> before;
    std::shared_ptr<const MixerState> after;

    bool Whole() const { return before != nullptr; }
    bool Empty() const { return fields.empty() && names.empty() && !Whole(); }
    // What the step keeps in memory, roughly.
    std::size_t Bytes() const;
};

// Appends the fields (meters left out: they are the device's) and the names that differ.
void DiffStates(const MixerState& before, const MixerState& after, std::vector<FieldChange>& fields,
                std::vector<NameChange>& names);

// The value of a change's field in `state`.
int32_t& FieldOf(MixerState& state, const FieldChange& change);
FixedName& NameOf(MixerState& state, const StripRef& strip);

// Everything of `from` that an operator step can change (strips, groups, scene bytes); the
// link, the meters and the device's version text stay as `into` holds them.
void CopyOperatorState(const MixerState& from, MixerState& into);

class UndoHistory {
public:
    static constexpr std::size_t kDefaultMaxSteps = 500;
    static constexpr std::size_t kDefaultMaxBytes = 8u * 1024u * 1024u;

    // Oldest steps are dropped first once either bound is passed (the newest step is kept).
    void SetLimits(std::size_t maxSteps, std::size_t maxBytes);

    // A new step drops whatever could be redone.
    void Push(UndoStep step);
    void Clear();

    bool CanUndo() const { return cursor_ > 0; }
    bool CanRedo() const { return cursor_ < steps_.size(); }
    const UndoStep* NextUndo() const { return CanUndo() ? &steps_[cursor_ - 1] : nullptr; }
    const UndoStep* NextRedo() const { return CanRedo() ? &steps_[cursor_] : nullptr; }
    // Move the cursor; nullptr when there is nothing to take.
    const UndoStep* TakeUndo();
    const UndoStep* TakeRedo();

    std::size_t Size() const { return steps_.size(); }
    std::size_t UndoCount() const { return cursor_; }
    std::size_t Bytes() const { return bytes_; }
    const std::deque<UndoStep>& Steps() const { return steps_; }

private:
    void Trim();

    std::deque<UndoStep> steps_;
    std::size_t cursor_ = 0;  // steps_[0, cursor_) can be undone
    std::size_t bytes_ = 0;
    std::size_t maxSteps_ = kDefaultMaxSteps;
    std::size_t maxBytes_ = kDefaultMaxBytes;
};

}  // namespace veldar
