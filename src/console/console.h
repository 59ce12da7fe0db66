// What every control of the console does, without widgets. The desktop window and veldarctl
// both drive this object; it owns MixerState and the link, stores each change, sends what
// follows while online and tells the views what to refresh.
//
// How this layer reports errors:
// - A control action called with an argument out of range (a caller's bug) returns false,
//   changes and sends nothing, and is logged (VELDAR_CHECK in checks.h; fatal in debug builds).
// - What the operator must read (a Dante input already taken, a database failure, "CANNOT
//   CONNECT.") goes out as the `message` signal, in the current language, through tr().
// - Library and maintenance operations return `Status` / `Result<T>` (library_result.h) with
//   the text to show; those results are [[nodiscard]] where ignoring one would hide a failure.
// - Link failures arrive as DeviceLink signals and are passed on as messages.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "console/control_codes.h"
#include "console/dynamics_actions.h"
#include "console/editor_kind.h"
#include "console/effect_actions.h"
#include "console/geq_actions.h"
#include "console/limiter_actions.h"
#include "console/peq_actions.h"
#include "console/sends_actions.h"
#include "console/strip_actions.h"
#include "console/change_log.h"
#include "console/recall_safes.h"
#include "console/state_differences.h"
#include "console/undo_history.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/discovery.h"
#include "library/library_result.h"
#include "library/name_encoding.h"
#include "model/groups.h"
#include "model/mixer_state.h"

namespace veldar {

class GroupActions;
class LibraryActions;
class MaintenanceActions;
class PresetDatabase;

struct ConsoleOptions {
    QString dataDir;  // preset database and scene files
    Language language = Language::English;
    quint16 localPort = kDefaultDevicePort;  // 0 = any
    QString deviceAddress;                   // "host" or "host:port"; empty keeps the default
    Clock* clock = nullptr;                  // null: the steady clock
    NameEncoding nameEncoding = kDefaultNameEncoding;  // strip names in scene files
};

// What a CONNECT does when the operator changed settings while not connected: take the
// mixer's (as a connect always does), send the console's, or ask.
enum class OnConnect { Take, Send, Ask };
// "take", "send", "ask"; nullopt for anything else.
std::optional<OnConnect> ParseOnConnect(const QString& text);

// Why the mixer's settings and the console's differed after a dump.
enum class DifferenceCase {
    Returned,       // the mixer came back after silence with other settings: the mirror took them
    ConnectTook,    // a connect after offline edits, the mixer's settings taken
    ConnectSent,    // the same, the console's settings sent
    ConnectAsking,  // the same, the mixer's settings taken until the operator answers
};

struct Readout {
    QString name;       // the selected strip's name
    QString label;      // the selected control's label
    QString value;      // its value as shown
    QString frequency;  // the frequency box, for the parametric graph points
};


class Console : public QObject {
    Q_OBJECT
public:
    explicit Console(const ConsoleOptions& options, QObject* parent = nullptr);
    ~Console() override;

    MixerState& State() { return state_; }
    const MixerState& State() const { return state_; }
    DeviceLink& Link() { return *link_; }
    Discovery& Finder() { return *discovery_; }
    GroupActions& Groups() { return *groups_; }
    // Presets and scenes; their database opens on the data directory.
    LibraryActions& Library() { return *library_; }
    PresetDatabase& Database() { return *db_; }
    // Firmware update, version check and device reset.
    MaintenanceActions& Maintenance() { return *maintenance_; }
    // What went wrong while starting that the operator must hear of (a broken group file);
    // the front ends show it once they are up.
    const QStringList& StartupProblems() const { return startupProblems_; }
    // The database's own text when it could not be opened, else empty.
    const QString& DatabaseError() const { return databaseError_; }
    Clock& Time() { return *clock_; }
    bool Online() const { return state_.link.online; }
    Language CurrentLanguage() const { return language_; }
    // Relabels the default strip names too, as a reset in that language would.
    void SetLanguage(Language language);
    const QString& DataDir() const { return dataDir_; }
    // How strip names are written into and read from scene files; typed names must fit it.
    NameEncoding CurrentNameEncoding() const;
    void SetNameEncoding(NameEncoding encoding);

    // Connection (the DEVICE SETTING page).
    bool SetDeviceAddress(const QString& text) { return link_->SetDeviceAddress(text); }
    void Connect() { link_->Connect(); }
    void Disconnect() { link_->Disconnect(); }
    bool StartSearch(const Subnet& subnet) { return discovery_->StartSearch(subnet); }
    void SetOnConnect(OnConnect choice) { onConnect_ = choice; }
    OnConnect OnConnectChoice() const { return onConnect_; }
    // Whether the operator changed anything since the link was last online (or ever was).
    bool EditedOffline() const { return editedOffline_; }
    // After `mixerDiffers`: how the mixer's settings differ from what the console held
    // (console -> mixer), until answered or the next dump.
    const std::vector<StripDifferences>& MixerDifferences() const { return mixerDifferences_; }
    bool CanSendOwnSettings() const { return ownSettings_.has_value(); }
    // "Send this console's settings instead": the state from before the dump, pushed as one
    // undo step. False when there is none to send.
    bool SendOwnSettings();
    // The answer "take the mixer's settings": the kept state is forgotten.
    void KeepMixerSettings();
    // A device picked from the search list becomes the device address.
    bool SelectDevice(const QString& address);
    int SpanTimeMs() const;
    // The span-time box: text that is no number gives 0.
    void SetSpanTime(const QString& text);

    // Selection and readout.
    int SelectedStrip() const { return selectedStrip_; }
    int SelectedCode() const { return selectedCode_; }
    // False for a strip out of range.
    bool Select(int strip, int code);
    const Readout& CurrentReadout() const { return readout_; }
    void UpdateReadout();
    // Typed entry on the selected control; the frequency box when `frequencyBox`.
    bool TypeValue(const QString& text, bool frequencyBox = false);
    // Typed entry on any strip and control code; false when the strip has no such code, or
    // (with a message) when the text is no value for it.
    bool TypeEntry(int strip, int code, const QString& text, bool frequencyBox = false);

    // The controls, one action class per area. Every action checks its arguments: a strip,
    // band, point or code out of range changes nothing, sends nothing and returns false.
    StripActions& Strips() { return *strips_; }
    PeqActions& Peq() { return *peq_; }
    DynamicsActions& Dynamics() { return *dynamics_; }
    EffectActions& Effects() { return *effects_; }
    LimiterActions& Limiter() { return *limiter_; }
    GeqActions& Geq() { return *geq_; }
    SendsActions& Sends() { return *sends_; }

    // The mute-group and control-group buttons of the top bar (group 1-4).
    void EngageMuteGroup(int group, bool on);
    void EngageControlGroup(int group, bool on);
    // Keeps the group tables for the next run; call after a set-up dialog changed them.
    bool SaveGroups();
    // False after a save of the group tables failed (and until one succeeds).
    bool GroupsKept() const { return groupsKept_; }

    // One field by its path ("inputs.2.volume"), in raw steps: stored (with MAIN's second
    // side), and its frames sent while online. A path that names no field or a value outside
    // the field's range is refused with a message and changes nothing. No group step: a
    // script names every field it wants.
    Status SetField(const QString& path, int32_t value);

    // Used by the action classes.
    void SendFrames(const std::vector<OutboundCommand>& frames, int pauseMs = kLoopPauseMs);
    void NotifyStripChanged(const StripRef& strip);
    void ShowMessage(const QString& text, const QString& caption = QString()) {
        emit message(text, caption);
    }

    // A whole state from elsewhere (a show file): stored with the live link and meters kept,
    // the views refreshed, and pushed while online.
    void ReplaceState(const MixerState& loaded);
    // Undo and redo. Every operator change is recorded as a step: by itself once the event
    // that made it is handled, or, between BeginStep() and EndStep(), all changes as one step
    // (a drag from press to release). Changes read from the device are never steps; a state
    // dump clears the history.
    void BeginStep(ChangeSource source = ChangeSource::Desk);
    void EndStep();
    // Records what changed since the last step now (the front ends call it for a change they
    // want kept apart; undo and redo call it first).
    void CommitStep(ChangeSource source = ChangeSource::Desk);
    // The state was replaced as a whole (a scene recall, RESET): one step that undo and redo
    // replay as a full push.
    void CommitWholeStep(ChangeSource source) { RecordStep(source, true); }
    // Writes the old values back and sends the frames that carry them (a full push for a
    // scene recall or RESET). False when there is nothing to undo.
    bool Undo();
    bool Redo();
    // "Undo CH 3 VOLUME -6dB -> -2dB", empty when there is nothing.
    QString UndoText();
    QString RedoText();
    UndoHistory& History() { return history_; }
    // What a scene recall leaves as it is (the SHOW page's SAFES, veldarctl's --safe).
    RecallSafes& Safes() { return safes_; }
    // Tells the views the safes changed.
    void NotifySafesChanged() { emit safesChanged(); }
    ChangeLog& Changes() { return changes_; }

    // The whole state to the device (after a scene recall or a reset).
    void PushFullState() { link_->PushFullState(); }
    void Close() { link_->Close(); }

signals:
    // A strip's values changed; views refresh that strip (readout numbering).
    void stripChanged(int strip);
    // Everything may have changed (state dump, scene, reset).
    void allChanged();
    void readoutChanged();
    void metersUpdated();
    void statusChanged(veldar::LinkStatus status);
    // A message box: text and caption, in the console's language.
    void message(const QString& text, const QString& caption);
    // A step was recorded, undone or redone, or the history was cleared.
    void historyChanged();
    void safesChanged();
    // The mixer's settings differed from the console's after a dump (MixerDifferences()).
    void mixerDiffers(veldar::DifferenceCase why);

private:
    void AfterDump();
    void MarkChanged();
    void RecordStep(ChangeSource source, bool whole);
    void SyncBaseline();
    void Replay(const UndoStep& step, bool forward);
    void ClearHistory(const QString& why);
    // The state was replaced as a whole (dump, scene, reset): editor memories are dropped.
    void StateReplaced();
    InputStrip& In(int input) { return state_.inputs[static_cast<size_t>(input)]; }
    OutputStrip& Out(int output) { return state_.outputs[static_cast<size_t>(output)]; }

    MixerState state_;
    QString dataDir_;
    Language language_ = Language::English;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_ = nullptr;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<Discovery> discovery_;
    std::unique_ptr<GroupActions> groups_;
    std::unique_ptr<PresetDatabase> db_;
    std::unique_ptr<LibraryActions> library_;
    std::unique_ptr<MaintenanceActions> maintenance_;
    std::unique_ptr<StripActions> strips_;
    std::unique_ptr<PeqActions> peq_;
    std::unique_ptr<DynamicsActions> dynamics_;
    std::unique_ptr<EffectActions> effects_;
    std::unique_ptr<LimiterActions> limiter_;
    std::unique_ptr<GeqActions> geq_;
    std::unique_ptr<SendsActions> sends_;
    QString databaseError_;
    QStringList startupProblems_;
    bool groupsKept_ = true;

    UndoHistory history_;
    RecallSafes safes_;
    ChangeLog changes_;
    // The state as of the last step: what the next step is measured against.
    MixerState baseline_;
    int stepDepth_ = 0;
    ChangeSource stepSource_ = ChangeSource::Desk;
    bool pending_ = false;
    bool flushQueued_ = false;
    bool replaying_ = false;

    OnConnect onConnect_ = OnConnect::Ask;
    bool editedOffline_ = false;
    std::optional<MixerState> ownSettings_;
    std::vector<StripDifferences> mixerDifferences_;

    int selectedStrip_ = 0;
    int selectedCode_ = 1;
    Readout readout_;
};

}  // namespace veldar
