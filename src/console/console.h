// What every control of the console does, without widgets. The desktop window and veldarctl
// both drive this object; it owns MixerState and the link, stores each change, sends what
// follows while online and tells the views what to refresh.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "console/control_codes.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/discovery.h"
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
};

struct Readout {
    QString name;       // the selected strip's name
    QString label;      // the selected control's label
    QString value;      // its value as shown
    QString frequency;  // the frequency box, for the parametric graph points
};

// Editor kinds of an input strip and of an output strip.
enum class InputEditor { Dynamics = 1, Peq = 2, Effects = 3, Sends = 4 };
enum class OutputEditor { Limiter = 1, GraphicEq = 2 };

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
    // The database's own text when it could not be opened, else empty.
    const QString& DatabaseError() const { return databaseError_; }
    Clock& Time() { return *clock_; }
    bool Online() const { return state_.link.online; }
    Language CurrentLanguage() const { return language_; }
    // Relabels the default strip names too, as a reset in that language would.
    void SetLanguage(Language language);
    const QString& DataDir() const { return dataDir_; }

    // Connection (the DEVICE SETTING page).
    bool SetDeviceAddress(const QString& text) { return link_->SetDeviceAddress(text); }
    void Connect() { link_->Connect(); }
    void Disconnect() { link_->Disconnect(); }
    bool StartSearch(const Subnet& subnet) { return discovery_->StartSearch(subnet); }
    // A device picked from the search list becomes the device address.
    bool SelectDevice(const QString& address);
    int SpanTimeMs() const { return spanTimeMs_; }
    // The span-time box: text that is no number gives 0.
    void SetSpanTime(const QString& text);

    // Selection and readout.
    int SelectedStrip() const { return selectedStrip_; }
    int SelectedCode() const { return selectedCode_; }
    void Select(int strip, int code);
    const Readout& CurrentReadout() const { return readout_; }
    void UpdateReadout();
    // Typed entry on the selected control; the frequency box when `frequencyBox`.
    bool TypeValue(const QString& text, bool frequencyBox = false);
    // Typed entry on any strip and control code; false when the strip has no such code.
    bool TypeEntry(int strip, int code, const QString& text, bool frequencyBox = false);

    // Strip windows; `strip` as the readout numbers it (0-17 inputs, 18-27 outputs).
    void MoveFader(int strip, int position);     // during a drag
    void ReleaseFader(int strip, int position);  // end of a drag, or a key step
    void SetPan(int strip, int value);
    void CenterPan(int strip) { SetPan(strip, 100); }
    void SetGainPosition(int input, int position);
    void ToggleMute(int strip);
    void ToggleSolo(int strip);
    void TogglePhantom(int input);
    // The sixteen-button 48 V page: button n (1-16).
    void TogglePhantomPage(int n);
    // False (and the message) when another channel already takes that Dante input.
    bool SelectSource(int input, int row);
    void RenameStrip(int strip, const QString& name);
    void SelectPickup(int output, int row);
    void ClearMute();
    void ClearSolo();
    // The mute-group and control-group buttons of the top bar (group 1-4).
    void EngageMuteGroup(int group, bool on);
    void EngageControlGroup(int group, bool on);
    // Keeps the group tables for the next run; call after a set-up dialog changed them.
    bool SaveGroups();

    // Parametric EQ editor.
    void SetPeqGain(int input, int band, int32_t raw);
    void SetPeqFrequencyPosition(int input, int band, int position);
    void SetPeqQPosition(int input, int band, int position);
    void ToggleShelf(int input, int band);  // band 1 (low shelf) or 4 (high shelf)
    void SetFilterFrequencyPosition(int input, bool highPass, int position);
    void ToggleFilter(int input, bool highPass);
    void SetFilterSlopeRow(int input, bool highPass, int row);
    void TogglePolarity(int input);
    void ResetPeq(int input);
    void ToggleBypass(int input);
    bool BypassOn() const { return bypass_.has_value(); }
    // A graph point dragged: band 1-5, or 0 for the high-pass and 6 for the low-pass point.
    void DragPeqPoint(int input, int point, double hertz, double db);
    // The editor's 50 ms timer: sends a pending drag once it has rested 200 ms.
    void PeqTimerTick();

    // Dynamics editor (code 51-58 knobs).
    void SetDynamicsValue(int input, int code, int32_t raw);
    void ToggleGate(int input);
    void ToggleCompressor(int input);
    // Transfer graphs: point 0 sets the threshold; gate point 1 stores the kept gate value.
    void DragGatePoint(int input, int point, double levelDb, double otherLevelDb = 0);
    void DragCompressorPoint(int input, double levelDb);

    // Effects editor (codes 62-70 knobs), resets, INPUT/OUTPUT faders and MUTEs.
    void SetEffectValue(int code, int32_t raw);
    void ResetReverb();
    void ResetDelay();
    void MoveEffectFader(int input, bool output, int position);
    void ToggleEffectMute(int input, bool output);

    // Limiter editor (codes 41-45 knobs).
    void SetLimiterValue(int output, int code, int32_t raw);
    void ToggleLimiter(int output);
    void ResetLimiter(int output);

    // Graphic EQ editor.
    void SetGeqBand(int output, int band, double db);
    void SetDrawMode(bool on) { drawMode_ = on; }
    bool DrawMode() const { return drawMode_; }
    void EndGeqDrag(int output);
    void ResetGeq(int output);
    void CenterGeqBand(int output, int band);
    void ToggleGeq(int output);

    // Sends page (fader 0-10: MAIN, AUX 1-4, DANTE 1-4, Delay, Reverb).
    void MoveSendFader(int input, int fader, int32_t level);
    void ToggleSendMute(int input, int fader);
    bool SendMuted(int input, int fader) const;
    int32_t SendFaderLevel(int input, int fader) const;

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

private:
    // Sends while online; frames of several commands are paced `pauseMs` apart.
    void SendAll(const std::vector<OutboundCommand>& commands, int pauseMs = kLoopPauseMs);
    void Send(const OutboundCommand& command);
    void ChangedInput(int input) { emit stripChanged(input); }
    void ChangedOutput(int output) { emit stripChanged(kFirstOutputStrip + output); }
    void SendPeqBand(int input, int band);
    void SendFilter(int input, bool highPass, int limit);
    void SendWholePeq(int input);
    void PropagateFilter(int input, bool highPass);
    void PropagateWholePeq(int input);
    void StoreFader(int strip, int position);
    void SendOutputBlock(char letter, int output);
    void SendGeqThrottled(int output);
    // The control-group step that follows an action on a strip.
    void Propagate(int strip, ControlSwitch category, LinkedBlock block = {}, bool sendFrames = true);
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
    QString databaseError_;

    int selectedStrip_ = 0;
    int selectedCode_ = 1;
    Readout readout_;
    int spanTimeMs_ = 100;

    // Parametric EQ editor: one bypass store for the editor, and the frame a drag left.
    struct PeqStore {
        std::array<PeqBand, 4> bands;
        int32_t hpfOn, hpfFrequency, hpfSlope, lpfOn, lpfFrequency, lpfSlope;
    };
    std::optional<PeqStore> bypass_;
    struct PendingDrag {
        int input = -1;
        int point = 0;
        int64_t atMs = 0;
    };
    std::optional<PendingDrag> pendingDrag_;

    bool drawMode_ = false;
    int64_t lastGeqSendMs_ = -1'000'000;

    // Sends page MUTEs keep the fader's level while the send is 0.
    std::array<std::array<int32_t, 11>, kInputStripCount> sendFader_{};
    std::array<std::array<bool, 11>, kInputStripCount> sendMuted_{};
};

}  // namespace veldar
