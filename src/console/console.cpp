/*
 * Runs every console control without widgets: it owns the mixer mirror, the device link and the
 * action classes, and relays their signals as its own. Each change to state_ is measured against
 * baseline_ by RecordStep, then pushed to the undo history and appended to the change log.
 * stripChanged and allChanged feed MarkChanged, which records leftover changes once the current
 * event is handled, while changes between BeginStep and EndStep wait for the outermost EndStep.
 * Replay writes a step back with replaying_ set, so its own signals are not recorded again. A
 * dump, scene recall or reset replaces the state as a whole, and a dump may offer the console's
 * earlier settings back.
 */
#include "console/console.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <cmath>

#include "console/checks.h"

#include "console/dynamics_actions.h"
#include "console/effect_actions.h"
#include "console/geq_actions.h"
#include "console/group_actions.h"
#include "console/limiter_actions.h"
#include "console/peq_actions.h"
#include "console/sends_actions.h"
#include "console/strip_actions.h"
#include "link/field_frames.h"
#include "console/group_store.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "library/preset_database.h"
#include "link/text_language.h"
#include "model/scales.h"

namespace veldar {

Console::Console(const ConsoleOptions& options, QObject* parent)
    : QObject(parent), dataDir_(options.dataDir), language_(options.language) {
    InstallTextLanguage(language_);
    // A clock from the options is borrowed; without one the console owns a steady clock and clock_
    // points into ownClock_.
    if (options.clock) {
        clock_ = options.clock;
    } else {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    }
    ResetMixerState(state_, language_);
    // Groups are the operator's own set-up: they outlive a run.
    QString groupsProblem;
    // Only a Broken result is reported; any other result of the load adds no startup problem.
    if (LoadGroupTables(dataDir_, state_, &groupsProblem) == GroupFile::Broken) {
        startupProblems_ << groupsProblem;
    }
    link_ = std::make_unique<DeviceLink>(state_, *clock_, this);
    link_->SetLocalPort(options.localPort);
    if (!options.deviceAddress.isEmpty()) link_->SetDeviceAddress(options.deviceAddress);
    discovery_ = std::make_unique<Discovery>(this);
    discovery_->SetLink(link_.get());
    discovery_->SetLocalPort(options.localPort);
    groups_ = std::make_unique<GroupActions>(state_, *link_, this);
    connect(groups_.get(), &GroupActions::stripChanged, this, &Console::stripChanged);
    strips_ = std::make_unique<StripActions>(*this);
    peq_ = std::make_unique<PeqActions>(*this);
    dynamics_ = std::make_unique<DynamicsActions>(*this);
    effects_ = std::make_unique<EffectActions>(*this);
    limiter_ = std::make_unique<LimiterActions>(*this);
    geq_ = std::make_unique<GeqActions>(*this);
    sends_ = std::make_unique<SendsActions>(*this);

    // The database object exists even without a data directory but is opened only with one; a
    // failed open keeps its text in databaseError_.
    db_ = std::make_unique<PresetDatabase>(dataDir_);
    if (!dataDir_.isEmpty()) {
        const Status opened = db_->Open();
        if (!opened) databaseError_ = opened.error();
    }
    library_ = std::make_unique<LibraryActions>(state_, *link_, *db_, clock_, this);
    library_->SetRecallSafes(&safes_);
    library_->SetNameEncoding(options.nameEncoding);
    connect(library_.get(), &LibraryActions::failed, this,
            [this](const QString& text) { emit message(text, QString()); });
    connect(library_.get(), &LibraryActions::notice, this,
            [this](const QString& text) { emit message(text, QString()); });
    // What the operator did just before a recall stays a step of its own.
    connect(library_.get(), &LibraryActions::aboutToRecall, this, [this] {
        CommitStep();
        SyncBaseline();  // group set-ups changed since are in the state the recall replaces
    });
    // A scene is recorded as a whole step, with the full states before and after, so undo and redo
    // push it back in full.
    connect(library_.get(), &LibraryActions::sceneRecalled, this, [this] {
        RecordStep(ChangeSource::Scene, true);
        StateReplaced();
        UpdateReadout();
        emit allChanged();
    });
    // Output presets are numbered from kFirstOutputStrip, and output 0 also refreshes output 1,
    // MAIN's second side; the preset is then recorded as an ordinary field step.
    connect(library_.get(), &LibraryActions::presetRecalled, this, [this](PresetFamily family, int strip) {
        const bool output = InfoOf(family).target == PresetTarget::Output;
        emit stripChanged(output ? kFirstOutputStrip + strip : strip);
        if (output && strip == 0) emit stripChanged(kFirstOutputStrip + 1);
        UpdateReadout();
        RecordStep(ChangeSource::Preset, false);
    });

    maintenance_ = std::make_unique<MaintenanceActions>(state_, *link_, *clock_, this);
    maintenance_->SetLanguage(language_);
    maintenance_->SetDiscovery(discovery_.get());
    maintenance_->SetUpdatePort(options.localPort);
    // Shipped images beside the program first, then in the data directory; downloads go to
    // the data directory, which is writable where the program's folder may not be.
    QStringList imageFolders{QCoreApplication::applicationDirPath()};
    if (!dataDir_.isEmpty()) imageFolders << dataDir_;
    maintenance_->SetImageFolders(imageFolders);
    maintenance_->SetDownloadFolder(dataDir_);
    connect(maintenance_.get(), &MaintenanceActions::notice, this, &Console::message);
    // Pending operator changes are recorded and the baseline taken first, so the reset step holds
    // only what the reset changed.
    connect(maintenance_.get(), &MaintenanceActions::aboutToReset, this, [this] {
        CommitStep();
        SyncBaseline();
    });
    connect(maintenance_.get(), &MaintenanceActions::stateReset, this, [this] {
        // The reset cleared the group set-up too; the next run starts from that.
        if (!dataDir_.isEmpty()) SaveGroups();
        // Engaged mute groups are released before the whole step is recorded, so whatever that
        // changes is in the step's after state.
        groups_->ClearMuteGroupsEngaged();
        RecordStep(ChangeSource::Reset, true);
        StateReplaced();
        UpdateReadout();
        emit allChanged();
    });

    // Each accepted state dump goes to AfterDump, which decides whether history and the earlier
    // settings survive.
    connect(link_.get(), &DeviceLink::stateDumpAccepted, this, &Console::AfterDump);
    connect(link_.get(), &DeviceLink::metersUpdated, this, &Console::metersUpdated);
    connect(link_.get(), &DeviceLink::statusChanged, this, &Console::statusChanged);
    connect(link_.get(), &DeviceLink::connectFailed, this,
            [this] { emit message(CannotConnectText(), QString()); });
    connect(link_.get(), &DeviceLink::socketError, this, &Console::message);
    connect(discovery_.get(), &Discovery::socketError, this, &Console::message);
    UpdateReadout();

    if (!dataDir_.isEmpty()) changes_.SetFile(QDir(dataDir_).filePath(QStringLiteral("changes.log")));
    // From here on every strip or whole-state signal feeds step recording; SyncBaseline then makes
    // the loaded state the point the first step is measured from.
    connect(this, &Console::stripChanged, this, &Console::MarkChanged);
    connect(this, &Console::allChanged, this, &Console::MarkChanged);
    SyncBaseline();
}

Console::~Console() {
    if (db_) db_->Close();
}

void Console::SetLanguage(Language language) {
    // Pending changes are recorded first, so they stay a step of their own and are not absorbed by
    // the baseline sync below.
    CommitStep();
    // Names still at their default in the old language follow the new one.
    for (int i = 0; i < kInputStripCount; ++i) {
        // language_ still holds the old language here, so only names equal to the old default are
        // renamed; a strip the operator named keeps its name.
        if (NameText(In(i).stripName) == DefaultInputName(i, language_)) {
            SetNameText(In(i).stripName, DefaultInputName(i, language));
        }
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        if (NameText(Out(o).stripName) == DefaultOutputName(o, language_)) {
            SetNameText(Out(o).stripName, DefaultOutputName(o, language));
        }
    }
    language_ = language;
    InstallTextLanguage(language);
    maintenance_->SetLanguage(language);
    UpdateReadout();
    emit allChanged();
    // Default names following the language are no operator step.
    SyncBaseline();
    // allChanged above queued MarkChanged's timer with pending_ set; clearing it here makes that
    // timer record nothing.
    pending_ = false;
}

std::optional<OnConnect> ParseOnConnect(const QString& text) {
    // Matching is exact and case-sensitive: "Take" or " take" give nullopt.
    if (text == QLatin1String("take")) return OnConnect::Take;
    if (text == QLatin1String("send")) return OnConnect::Send;
    if (text == QLatin1String("ask")) return OnConnect::Ask;
    return std::nullopt;
}

namespace {

// Fields the mixer does not hold (a dump sets them to fixed values): no difference to report.
MixerState WithDumpFixedFields(MixerState held, const MixerState& dumped) {
    // Only the first kExchangedInputs inputs take the dump's values for these fields, while every
    // output takes its geqOn; held is taken by value, so the caller's state is untouched.
    for (int i = 0; i < kExchangedInputs; ++i) {
        const auto s = static_cast<std::size_t>(i);
        held.inputs[s].peqOn = dumped.inputs[s].peqOn;
        held.inputs[s].hpfType = dumped.inputs[s].hpfType;
        held.inputs[s].lpfType = dumped.inputs[s].lpfType;
    }
    for (std::size_t o = 0; o < held.outputs.size(); ++o) held.outputs[o].geqOn = dumped.outputs[o].geqOn;
    return held;
}

}  // namespace

void Console::AfterDump() {
    const DumpOrigin origin = link_->LastDumpOrigin();
    // editedOffline_ is read and cleared first, so offline edits are counted afresh for the next
    // dump whatever case follows.
    const bool editedOffline = editedOffline_;
    editedOffline_ = false;
    if (origin == DumpOrigin::ReturnedSame) {
        // The mirror and what the operator did meanwhile stand; only the version may be new.
        UpdateReadout();
        emit allChanged();
        return;
    }
    // Any other origin replaces the mirror: editor memories are dropped, views refresh and the
    // history is cleared with a note.
    StateReplaced();
    UpdateReadout();
    emit allChanged();
    ClearHistory(tr("History cleared: the state was read from the device."));
    // A kept state and differences from an earlier dump are dropped before anything new is
    // compared.
    ownSettings_.reset();
    mixerDifferences_.clear();
    const bool returned = origin == DumpOrigin::ReturnedChanged;
    // Only a changed return, or a connect after offline edits, is compared; any other dump stops
    // here.
    if (!returned && !editedOffline) return;
    // The pre-dump state, with the dump-fixed fields copied from the dump, is compared with the
    // new mirror, so those fields never count as differences.
    mixerDifferences_ = StateDifferences(WithDumpFixedFields(link_->StateBeforeDump(), state_), state_);
    if (mixerDifferences_.empty()) return;
    // The unaltered pre-dump state is kept so the operator can send it back.
    ownSettings_ = link_->StateBeforeDump();
    if (returned) {
        emit mixerDiffers(DifferenceCase::Returned);
    } else if (onConnect_ == OnConnect::Send) {
        emit mixerDiffers(DifferenceCase::ConnectSent);
        SendOwnSettings();
    } else if (onConnect_ == OnConnect::Ask) {
        emit mixerDiffers(DifferenceCase::ConnectAsking);
    } else {
        // Take, the remaining choice, reports the difference but keeps nothing, so
        // CanSendOwnSettings is false afterwards.
        emit mixerDiffers(DifferenceCase::ConnectTook);
        ownSettings_.reset();
    }
}

bool Console::SendOwnSettings() {
    if (!ownSettings_) return false;
    // The kept state is moved out and cleared first, so a second call returns false.
    MixerState own = std::move(*ownSettings_);
    ownSettings_.reset();
    mixerDifferences_.clear();
    own.deviceVersionText = state_.deviceVersionText;
    // Changes since the dump are recorded first, so the whole step below holds only the swap, and
    // its before state is the mixer's settings that undo restores.
    CommitStep();
    ReplaceState(own);
    CommitWholeStep(ChangeSource::Desk);
    return true;
}

void Console::KeepMixerSettings() {
    ownSettings_.reset();
    mixerDifferences_.clear();
}

bool Console::SelectDevice(const QString& address) {
    if (!link_->SetDeviceAddress(address)) return false;
    return true;
}

int Console::SpanTimeMs() const { return geq_->SpanTimeMs(); }

void Console::SetSpanTime(const QString& text) {
    // The typed number is clamped to 0..60000 ms before narrowing to int: "90000" gives 60000 and
    // "-5" gives 0.
    geq_->SetSpanTime(static_cast<int>(std::clamp<long long>(TypedInt(text.toStdString()), 0, 60000)));
}

void Console::ReplaceState(const MixerState& loaded) {
    // Only settings in the device's ranges reach the mixer; the live link, the meters and the
    // device's own version stay the mixer's.
    MixerState incoming = loaded;
    // Clamping works on a copy, so the caller's state is only read.
    ClampFields(incoming);
    CopyOperatorState(incoming, state_);
    StateReplaced();
    UpdateReadout();
    emit allChanged();
    link_->PushFullState();
}

void Console::StateReplaced() {
    // The parametric EQ and sends actions are told to forget what they held about the replaced
    // state.
    peq_->Forget();
    sends_->Forget();
}

// ---- Selection, readout and typed entry ----

bool Console::Select(int strip, int code) {
    // Only the strip is checked; any code is stored, and UpdateReadout leaves label and value
    // empty when the strip has no such control.
    VELDAR_CHECK(IsInputStrip(strip) || IsOutputStrip(strip), "Console::Select") { return false; }
    selectedStrip_ = strip;
    selectedCode_ = code;
    UpdateReadout();
    return true;
}

void Console::UpdateReadout() {
    Readout r;
    // Readout numbers from kFirstOutputStrip up are outputs; subtracting it gives the output
    // index, so kFirstOutputStrip + 1 is output 1.
    const FixedName& name = IsOutputStrip(selectedStrip_)
                                ? Out(selectedStrip_ - kFirstOutputStrip).stripName
                                : In(selectedStrip_).stripName;
    r.name = QString::fromStdString(NameText(name));
    if (const auto control = DescribeControl(state_, selectedStrip_, selectedCode_)) {
        r.label = ControlLabel(*control);
        r.value = QString::fromStdString(FormatValue(control->scale, *control->field));
        // Graph points also show their band's frequency; bands are numbered from 1, so band 3
        // reads peqBands[2].
        if (control->graphPoint) {
            r.frequency = QString::number(
                In(selectedStrip_).peqBands[static_cast<size_t>(control->band - 1)].frequency);
        }
    }
    readout_ = r;
    emit readoutChanged();
}

bool Console::TypeValue(const QString& text, bool frequencyBox) {
    return TypeEntry(selectedStrip_, selectedCode_, text, frequencyBox);
}

bool Console::TypeEntry(int strip, int code, const QString& text, bool frequencyBox) {
    auto control = DescribeControl(state_, strip, code);
    // False without a message when the strip has no such control, or when the frequency box is
    // used on a control that is no graph point.
    if (!control) return false;
    if (frequencyBox && !control->graphPoint) return false;
    // Text that is no value changes nothing: a typo must not move a level during a show.
    const auto typed = CheckTyped(frequencyBox ? Scale::Frequency : control->scale, text.toStdString());
    if (!typed) {
        emit message(tr("Not a value for %1: %2").arg(ControlLabel(*control), text), QString());
        return false;
    }
    // Recorded only after the text is accepted, so a rejected entry leaves history untouched;
    // earlier pending changes become their own step before the write.
    CommitStep();
    if (frequencyBox) {
        In(strip).peqBands[static_cast<size_t>(control->band - 1)].frequency =
            FromTyped(Scale::Frequency, *typed);
    } else {
        const int32_t raw = FromTyped(control->scale, *typed, control->preampMaximum);
        *control->field = raw;
        // The mirror field, where one exists, gets the same raw value.
        if (control->mirror) *control->mirror = raw;
    }
    // The selection moves to the typed control before RecordStep, which puts the selected
    // control's change first and so names the step after it.
    selectedStrip_ = strip;
    selectedCode_ = code;
    SendFrames(control->commands);
    NotifyStripChanged(*StripOfReadout(strip));
    // The effect parameters belong to the two effect strips whatever strip is selected.
    if (IsEffectCode(code)) {
        NotifyStripChanged({StripKind::Input, IsReverbCode(code) ? kReverbStrip : kDelayStrip});
    }
    UpdateReadout();
    RecordStep(ChangeSource::Typed, false);
    return true;
}

// ---- Sending and views ----

void Console::SendFrames(const std::vector<OutboundCommand>& frames, int pauseMs) {
    // Offline nothing is sent, yet the state already written stays; one frame goes straight out,
    // several are paced by pauseMs.
    if (!Online() || frames.empty()) return;
    if (frames.size() == 1) {
        link_->Send(frames.front());
        return;
    }
    link_->SendPaced(frames, pauseMs);
}

void Console::NotifyStripChanged(const StripRef& strip) {
    emit stripChanged(ReadoutNumberOf(strip));
    // MAIN's second side follows the first.
    if (strip.kind == StripKind::Output && strip.index == 0) {
        emit stripChanged(ReadoutNumberOf({StripKind::Output, 1}));
    }
}

// ---- Groups ----

void Console::EngageMuteGroup(int group, bool on) { groups_->EngageMuteGroup(group, on); }

void Console::EngageControlGroup(int group, bool on) { groups_->EngageControlGroup(group, on); }

bool Console::SaveGroups() {
    if (dataDir_.isEmpty()) return false;
    // groupsKept_ follows each attempt, so one successful save clears an earlier failure; without
    // a data directory nothing is tried and the flag stays as it was.
    groupsKept_ = SaveGroupTables(dataDir_, state_);
    if (groupsKept_) return true;
    emit message(tr("The group set-up could not be saved in %1.").arg(dataDir_), QString());
    return false;
}

// ---- Fields by path ----

Status Console::SetField(const QString& path, int32_t value) {
    const auto field = FindField(state_, path.toStdString());
    if (!field) return Failure(tr("There is no field %1.").arg(path));
    // Both bounds are inclusive: a field ranging 0 to 100 takes 100 but refuses 101, with nothing
    // changed.
    if (value < field->range.min || value > field->range.max) {
        return Failure(tr("%1 takes %2 to %3.").arg(path).arg(field->range.min).arg(field->range.max));
    }
    CommitStep();
    *field->value = value;
    if (field->mirror) *field->mirror = value;
    SendFrames(field->frames);
    // Views refresh only when the field's strip can be located; the readout and the step follow
    // either way.
    if (const auto at = LocateField(state_, field->value)) NotifyStripChanged(at->strip);
    UpdateReadout();
    RecordStep(ChangeSource::Typed, false);
    return {};
}

// ---- Undo and redo ----

void Console::SyncBaseline() { CopyOperatorState(state_, baseline_); }

void Console::MarkChanged() {
    // Replay's own signals are ignored; inside BeginStep/EndStep the change waits for EndStep, and
    // only one timer is queued per event however many signals arrive.
    if (replaying_) return;
    pending_ = true;
    if (stepDepth_ > 0 || flushQueued_) return;
    flushQueued_ = true;
    // Once the event that made the change is handled, it is one step.
    QTimer::singleShot(0, this, [this] {
        flushQueued_ = false;
        // A step recorded before the timer fires has already cleared pending_, so the timer then
        // adds nothing.
        if (stepDepth_ == 0 && pending_) RecordStep(ChangeSource::Desk, false);
    });
}

void Console::BeginStep(ChangeSource source) {
    // Only the outermost BeginStep records the earlier changes as a Desk step, so the grouped step
    // holds only what follows; nested calls just count.
    if (stepDepth_++ > 0) return;
    RecordStep(ChangeSource::Desk, false);
    stepSource_ = source;
}

void Console::EndStep() {
    // An EndStep without a BeginStep does nothing; only the call that brings the depth back to
    // zero records, with the source the outermost BeginStep saved.
    if (stepDepth_ == 0 || --stepDepth_ > 0) return;
    RecordStep(stepSource_, false);
    stepSource_ = ChangeSource::Desk;
}

void Console::CommitStep(ChangeSource source) { RecordStep(source, false); }

void Console::RecordStep(ChangeSource source, bool whole) {
    pending_ = false;
    UndoStep step;
    step.source = source;
    step.wallMs = QDateTime::currentMSecsSinceEpoch();
    DiffStates(baseline_, state_, step.fields, step.names);
    // A whole step keeps both full states and is recorded even when no field differs.
    if (whole) {
        step.before = std::make_shared<const MixerState>(baseline_);
        step.after = std::make_shared<const MixerState>(state_);
    } else if (step.fields.empty() && step.names.empty()) {
        SyncBaseline();  // bytes outside the field table, if any, are no step either
        return;
    }
    // The step is named after the selected control when it changed (the strip the operator
    // touched, not the first group member).
    if (!whole) {
        const auto touched = std::find_if(step.fields.begin(), step.fields.end(), [this](const FieldChange& f) {
            return ReadoutNumberOf(f.strip) == selectedStrip_ && ControlCodeOf(f) == selectedCode_;
        });
        // The touched change moves to the front and the rest keep their order: fields [A, B, C]
        // with C touched become [C, A, B].
        if (touched != step.fields.end()) std::rotate(step.fields.begin(), touched, touched + 1);
    }
    // The same field on another strip (MAIN's second side aside) came from a control group.
    if (source == ChangeSource::Desk && !step.fields.empty()) {
        // A Desk step whose first field recurs with the same row and k on another strip, as a
        // fader moved on CH 1 and CH 2, is relabelled Group; output 1 beside output 0 does not
        // count.
        const FieldChange& first = step.fields.front();
        for (const FieldChange& f : step.fields) {
            const bool mainSide = first.strip == StripRef{StripKind::Output, 0} &&
                                  f.strip == StripRef{StripKind::Output, 1};
            if (!(f.strip == first.strip) && !mainSide && f.row == first.row && f.k == first.k) {
                step.source = ChangeSource::Group;
                break;
            }
        }
    }
    // The row is described before the baseline moves; its Summary becomes the label that UndoText
    // and RedoText show.
    ChangeRow row = DescribeStep(state_, step);
    step.label = row.Summary();
    if (whole) {
        SyncBaseline();
    } else {
        // Only what the step changed (and the small group tables) moves into the baseline.
        for (const FieldChange& f : step.fields) FieldOf(baseline_, f) = f.after;
        for (const NameChange& n : step.names) NameOf(baseline_, n.strip) = n.after;
        baseline_.muteGroups = state_.muteGroups;
        baseline_.engagedMuteGroup = state_.engagedMuteGroup;
        baseline_.controlGroups = state_.controlGroups;
        baseline_.controlGroupEngaged = state_.controlGroupEngaged;
        baseline_.viewGroups = state_.viewGroups;
    }
    // Any step recorded while the link is not online marks offline edits for the next dump to
    // compare.
    if (link_->Status() != LinkStatus::Online) editedOffline_ = true;
    history_.Push(std::move(step));
    changes_.Append(std::move(row));
    emit historyChanged();
}

void Console::Replay(const UndoStep& step, bool forward) {
    replaying_ = true;
    if (step.Whole()) {
        CopyOperatorState(forward ? *step.after : *step.before, state_);
        StateReplaced();
        PushFullState();
    } else {
        // Undo writes fields in reverse order, so where two entries hold the same field the
        // earliest before value is the one left.
        const auto apply = [&](const FieldChange& f) { FieldOf(state_, f) = forward ? f.after : f.before; };
        if (forward) {
            for (const FieldChange& f : step.fields) apply(f);
        } else {
            for (auto it = step.fields.rbegin(); it != step.fields.rend(); ++it) apply(*it);
        }
        for (const NameChange& n : step.names) NameOf(state_, n.strip) = forward ? n.after : n.before;
        // Exactly the frames that carry the fields, each once, in the order of the fields.
        std::vector<OutboundCommand> frames;
        for (const FieldChange& f : step.fields) {
            // Frames are described from the state after the write, so they carry the replayed
            // values; a field with no description sends nothing.
            const auto info = DescribeField(state_, &FieldOf(state_, f));
            if (!info) continue;
            for (const OutboundCommand& c : info->frames) {
                if (std::find(frames.begin(), frames.end(), c) == frames.end()) frames.push_back(c);
            }
        }
        // Pick-up changes on several outputs need the device's longer pause, as a group sends them.
        const bool pickups = std::any_of(frames.begin(), frames.end(), [](const OutboundCommand& c) { return c.letter == 'P'; });
        SendFrames(frames, pickups ? kGroupPickupPauseMs : kLoopPauseMs);
    }
    // MarkChanged ignores allChanged while replaying_ is set, and the baseline then takes the
    // replayed state, so no new step is measured from it.
    UpdateReadout();
    emit allChanged();
    SyncBaseline();
    pending_ = false;
    replaying_ = false;
}

bool Console::Undo() {
    // An open BeginStep is abandoned and pending changes are recorded first, so undo takes back
    // what the operator did last even if it was not yet a step.
    stepDepth_ = 0;
    RecordStep(ChangeSource::Desk, false);
    const UndoStep* step = history_.TakeUndo();
    // With nothing to undo this returns false, yet the pending changes recorded above stay a step.
    if (!step) return false;
    Replay(*step, false);
    // The step is described backwards, new -> old, against the state after replay, and is appended
    // to the change log only; no history step is pushed.
    ChangeRow row = DescribeStep(state_, *step, true);
    row.time = QDateTime::currentDateTimeUtc();
    row.source = SourceText(ChangeSource::Undo);
    changes_.Append(std::move(row));
    emit historyChanged();
    return true;
}

bool Console::Redo() {
    stepDepth_ = 0;
    // As in Undo, pending changes become a step first and the replay is logged as a change-log row
    // only.
    RecordStep(ChangeSource::Desk, false);
    const UndoStep* step = history_.TakeRedo();
    if (!step) return false;
    Replay(*step, true);
    ChangeRow row = DescribeStep(state_, *step);
    row.time = QDateTime::currentDateTimeUtc();
    row.source = SourceText(ChangeSource::Redo);
    changes_.Append(std::move(row));
    emit historyChanged();
    return true;
}

QString Console::UndoText() {
    const UndoStep* step = history_.NextUndo();
    return step ? tr("Undo %1").arg(step->label) : QString();
}

QString Console::RedoText() {
    const UndoStep* step = history_.NextRedo();
    return step ? tr("Redo %1").arg(step->label) : QString();
}

void Console::ClearHistory(const QString& why) {
    // Only a history that held steps is worth a line: every veldarctl run connects afresh.
    const bool hadSteps = history_.Size() > 0;
    history_.Clear();
    SyncBaseline();
    pending_ = false;
    if (hadSteps) changes_.Note(why);
    emit historyChanged();
}

// The name encoding is held by the library actions; the console only passes it through.
NameEncoding Console::CurrentNameEncoding() const {
    return library_->CurrentNameEncoding();
}

void Console::SetNameEncoding(NameEncoding encoding) {
    library_->SetNameEncoding(encoding);
}

}  // namespace veldar
