/*
 * Records operator steps and hands them back for undo and redo. DiffStates first compares strips
 * by raw bytes outside the meters, so unchanged strips are skipped at once. It then walks the
 * field table to emit one FieldChange per differing element, plus a NameChange when the name
 * differs. FieldOf and NameOf use a change's row, element and strip to reach the same storage in
 * any state, so the old or new value can be written back. UndoHistory keeps steps in a deque with
 * a cursor: steps before the cursor can be undone and those from it onward can be redone. A
 * running byte total is kept so the limits can be enforced.
 */
#include "console/undo_history.h"

#include <QCoreApplication>
#include <array>
#include <cstring>
#include <span>

#include "link/field_frames.h"

namespace veldar {

namespace {

// Byte spans of a strip record that hold operator values: everything but the meters, which
// change many times a second and are never a step.
struct Span {
    // A half-open byte range [from, to) within one strip record.
    std::size_t from;
    std::size_t to;
};

template <class Strip, std::size_t N>
std::vector<Span> SpansWithout(std::array<std::pair<std::size_t, std::size_t>, N> skipped) {
    // Sorting by offset lets the gaps be read off in one pass. For a 40-byte record with 4-byte
    // meters at 8 and 20, the spans are [0,8), [12,20) and [24,40).
    std::sort(skipped.begin(), skipped.end());
    std::vector<Span> spans;
    std::size_t at = 0;
    for (const auto& [offset, size] : skipped) {
        if (offset > at) spans.push_back({at, offset});
        at = offset + size;
    }
    if (at < sizeof(Strip)) spans.push_back({at, sizeof(Strip)});
    return spans;
}

const std::vector<Span>& InputSpans() {
    // Built on first use and reused for every later comparison.
    static const std::vector<Span> spans = SpansWithout<InputStrip, 2>(
        {{{offsetof(InputStrip, meter), sizeof(int32_t)}, {offsetof(InputStrip, outMeter), sizeof(int32_t)}}});
    return spans;
}

const std::vector<Span>& OutputSpans() {
    static const std::vector<Span> spans =
        SpansWithout<OutputStrip, 1>({{{offsetof(OutputStrip, meter), sizeof(int32_t)}}});
    return spans;
}

template <class Strip>
bool SameOperatorBytes(const Strip& a, const Strip& b, const std::vector<Span>& spans) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (const Span& s : spans) {
        if (std::memcmp(pa + s.from, pb + s.from, s.to - s.from) != 0) return false;
    }
    return true;
}

bool IsMeterRow(const char* name) {
    return std::strcmp(name, "meter") == 0 || std::strcmp(name, "outMeter") == 0;
}

// Which rows of a strip's field table are meters, looked up once.
template <class Strip>
const std::vector<bool>& MeterRows(std::span<const FieldRow<Strip>> rows) {
    // The static belongs to each Strip type, so the rows passed on the first call decide the flags
    // for all later calls. Callers must pass the same table every time.
    static const std::vector<bool> meters = [rows] {
        std::vector<bool> m;
        for (const FieldRow<Strip>& row : rows) m.push_back(IsMeterRow(row.name));
        return m;
    }();
    return meters;
}

template <class Strip>
void DiffStrip(StripKind kind, int index, std::span<const FieldRow<Strip>> rows, const Strip& before,
               const Strip& after, std::vector<FieldChange>& fields, std::vector<NameChange>& names) {
    // The row accessors hand out references into a mutable record; nothing is written here.
    auto& b = const_cast<Strip&>(before);
    auto& a = const_cast<Strip&>(after);
    const std::vector<bool>& meters = MeterRows(rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const FieldRow<Strip>& row = rows[r];
        if (meters[r]) continue;
        // Array rows hold count elements, and each differing element becomes its own change, keyed
        // by row index r and element k.
        for (int k = 0; k < row.count; ++k) {
            const int32_t was = row.at(b, k);
            const int32_t now = row.at(a, k);
            if (was != now) {
                fields.push_back({{kind, index}, static_cast<uint16_t>(r), static_cast<uint16_t>(k), was, now});
            }
        }
    }
    // Names are compared as whole fixed records and logged apart from the field changes.
    if (before.stripName != after.stripName) names.push_back({{kind, index}, before.stripName, after.stripName});
}

}  // namespace

QString SourceText(ChangeSource source) {
    switch (source) {
        case ChangeSource::Desk: return QCoreApplication::translate("veldar::ChangeLog", "desk");
        case ChangeSource::Typed: return QCoreApplication::translate("veldar::ChangeLog", "typed");
        case ChangeSource::Group: return QCoreApplication::translate("veldar::ChangeLog", "group");
        case ChangeSource::Preset: return QCoreApplication::translate("veldar::ChangeLog", "preset");
        case ChangeSource::Scene: return QCoreApplication::translate("veldar::ChangeLog", "scene");
        case ChangeSource::Reset: return QCoreApplication::translate("veldar::ChangeLog", "reset");
        case ChangeSource::Undo: return QCoreApplication::translate("veldar::ChangeLog", "undo");
        case ChangeSource::Redo: return QCoreApplication::translate("veldar::ChangeLog", "redo");
    }
    // Reached only for a value outside the listed sources, which yields an empty label.
    return {};
}

std::size_t UndoStep::Bytes() const {
    // Counts capacity rather than size, and two bytes per label character, as an estimate of
    // memory held.
    std::size_t bytes = sizeof(UndoStep) + fields.capacity() * sizeof(FieldChange) +
                        names.capacity() * sizeof(NameChange) + static_cast<std::size_t>(label.capacity()) * 2;
    // Each present side is counted as a full MixerState, even if several steps share the same
    // state.
    if (before) bytes += sizeof(MixerState);
    if (after) bytes += sizeof(MixerState);
    return bytes;
}

void DiffStates(const MixerState& before, const MixerState& after, std::vector<FieldChange>& fields,
                std::vector<NameChange>& names) {
    for (int i = 0; i < kInputStripCount; ++i) {
        const auto& b = before.inputs[static_cast<std::size_t>(i)];
        const auto& a = after.inputs[static_cast<std::size_t>(i)];
        // A strip whose non-meter bytes match produces no changes, so its field rows are not
        // walked.
        if (SameOperatorBytes(b, a, InputSpans())) continue;
        DiffStrip(StripKind::Input, i, InputFieldRows(), b, a, fields, names);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        const auto& b = before.outputs[static_cast<std::size_t>(o)];
        const auto& a = after.outputs[static_cast<std::size_t>(o)];
        if (SameOperatorBytes(b, a, OutputSpans())) continue;
        DiffStrip(StripKind::Output, o, OutputFieldRows(), b, a, fields, names);
    }
}

int32_t& FieldOf(MixerState& state, const FieldChange& change) {
    if (change.strip.kind == StripKind::Output) {
        // Indexes the same tables DiffStrip used, so row and k must have come from DiffStates.
        return OutputFieldRows()[change.row].at(state.outputs[static_cast<std::size_t>(change.strip.index)], change.k);
    }
    return InputFieldRows()[change.row].at(state.inputs[static_cast<std::size_t>(change.strip.index)], change.k);
}

FixedName& NameOf(MixerState& state, const StripRef& strip) {
    if (strip.kind == StripKind::Output) return state.outputs[static_cast<std::size_t>(strip.index)].stripName;
    return state.inputs[static_cast<std::size_t>(strip.index)].stripName;
}

void CopyOperatorState(const MixerState& from, MixerState& into) {
    for (std::size_t i = 0; i < into.inputs.size(); ++i) {
        // The meters are saved before the whole strip is assigned, then restored, so only operator
        // values come from `from`.
        const int32_t meter = into.inputs[i].meter;
        const int32_t outMeter = into.inputs[i].outMeter;
        into.inputs[i] = from.inputs[i];
        into.inputs[i].meter = meter;
        into.inputs[i].outMeter = outMeter;
    }
    for (std::size_t o = 0; o < into.outputs.size(); ++o) {
        const int32_t meter = into.outputs[o].meter;
        into.outputs[o] = from.outputs[o];
        into.outputs[o].meter = meter;
    }
    into.muteGroups = from.muteGroups;
    into.engagedMuteGroup = from.engagedMuteGroup;
    into.controlGroups = from.controlGroups;
    into.controlGroupEngaged = from.controlGroupEngaged;
    into.viewGroups = from.viewGroups;
    into.sceneReserved = from.sceneReserved;
}

// ---- History ----

void UndoHistory::SetLimits(std::size_t maxSteps, std::size_t maxBytes) {
    // At least one step is always allowed. A zero byte limit still keeps the newest step because
    // of Trim's size check.
    maxSteps_ = std::max<std::size_t>(1, maxSteps);
    maxBytes_ = maxBytes;
    Trim();
}

void UndoHistory::Push(UndoStep step) {
    // Everything from the cursor on is the redo tail. It is dropped, and its bytes taken off the
    // total, before the new step goes in.
    while (steps_.size() > cursor_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    bytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    cursor_ = steps_.size();
    Trim();
}

void UndoHistory::Trim() {
    // Drops from the oldest end but never the last remaining step, even when that step alone is
    // over the byte limit.
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        // The cursor moves with the dropped front: 501 steps with the cursor at 501 become 500
        // steps with the cursor at 500.
        if (cursor_ > 0) --cursor_;
    }
}

void UndoHistory::Clear() {
    steps_.clear();
    cursor_ = 0;
    bytes_ = 0;
}

const UndoStep* UndoHistory::TakeUndo() {
    if (!CanUndo()) return nullptr;
    // Steps back first and returns the step just before the old cursor, the one NextUndo showed.
    return &steps_[--cursor_];
}

const UndoStep* UndoHistory::TakeRedo() {
    if (!CanRedo()) return nullptr;
    // Returns the step at the cursor, the one NextRedo showed, then moves past it.
    return &steps_[cursor_++];
}

}  // namespace veldar
