#include "console/console.h"

#include <QCoreApplication>
#include <cmath>

#include "console/group_actions.h"
#include "console/group_store.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "library/preset_database.h"
#include "link/text_language.h"
#include "model/scales.h"

namespace veldar {

namespace {

constexpr int kPeqDragRestMs = 200;
constexpr int kMainSecondSideNumber = 14;
const char* const kDanteConflictText = "已经设了Dante输入源";

}  // namespace

Console::Console(const ConsoleOptions& options, QObject* parent)
    : QObject(parent), dataDir_(options.dataDir), language_(options.language) {
    InstallTextLanguage(language_);
    if (options.clock) {
        clock_ = options.clock;
    } else {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    }
    ResetMixerState(state_, language_);
    // Groups are the operator's own set-up: they outlive a run.
    LoadGroupTables(dataDir_, state_);
    link_ = std::make_unique<DeviceLink>(state_, *clock_, this);
    link_->SetLocalPort(options.localPort);
    if (!options.deviceAddress.isEmpty()) link_->SetDeviceAddress(options.deviceAddress);
    discovery_ = std::make_unique<Discovery>(this);
    discovery_->SetLink(link_.get());
    discovery_->SetLocalPort(options.localPort);
    groups_ = std::make_unique<GroupActions>(state_, *link_, this);
    connect(groups_.get(), &GroupActions::stripChanged, this, &Console::stripChanged);

    db_ = std::make_unique<PresetDatabase>(dataDir_);
    if (!dataDir_.isEmpty()) {
        const Status opened = db_->Open();
        if (!opened) databaseError_ = opened.error();
    }
    library_ = std::make_unique<LibraryActions>(state_, *link_, *db_, clock_, this);
    connect(library_.get(), &LibraryActions::failed, this,
            [this](const QString& text) { emit message(text, QString()); });
    connect(library_.get(), &LibraryActions::sceneRecalled, this, [this] {
        UpdateReadout();
        emit allChanged();
    });
    connect(library_.get(), &LibraryActions::presetRecalled, this, [this](PresetFamily family, int strip) {
        const bool output = InfoOf(family).target == PresetTarget::Output;
        emit stripChanged(output ? kFirstOutputStrip + strip : strip);
        if (output && strip == 0) emit stripChanged(kFirstOutputStrip + 1);
        UpdateReadout();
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
    connect(maintenance_.get(), &MaintenanceActions::stateReset, this, [this] {
        // The reset cleared the group set-up too; the next run starts from that.
        if (!dataDir_.isEmpty()) SaveGroups();
        UpdateReadout();
        emit allChanged();
    });

    connect(link_.get(), &DeviceLink::stateDumpAccepted, this, [this] {
        UpdateReadout();
        emit allChanged();
    });
    connect(link_.get(), &DeviceLink::metersUpdated, this, &Console::metersUpdated);
    connect(link_.get(), &DeviceLink::statusChanged, this, &Console::statusChanged);
    connect(link_.get(), &DeviceLink::connectFailed, this,
            [this] { emit message(CannotConnectText(language_), QString()); });
    connect(link_.get(), &DeviceLink::socketError, this, &Console::message);
    connect(discovery_.get(), &Discovery::socketError, this, &Console::message);
    UpdateReadout();
}

Console::~Console() {
    if (db_) db_->Close();
}

void Console::SetLanguage(Language language) {
    // Names still at their default in the old language follow the new one.
    for (int i = 0; i < kInputStripCount; ++i) {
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
}

bool Console::SelectDevice(const QString& address) {
    if (!link_->SetDeviceAddress(address)) return false;
    return true;
}

void Console::SetSpanTime(const QString& text) {
    spanTimeMs_ = static_cast<int>(std::clamp<long long>(TypedInt(text.toStdString()), 0, 60000));
}

// ---- Selection, readout and typed entry ----

void Console::Select(int strip, int code) {
    if (strip < 0 || strip >= kReadoutStripCount) return;
    selectedStrip_ = strip;
    selectedCode_ = code;
    UpdateReadout();
}

void Console::UpdateReadout() {
    Readout r;
    const FixedName& name = IsOutputStrip(selectedStrip_)
                                ? Out(selectedStrip_ - kFirstOutputStrip).stripName
                                : In(selectedStrip_).stripName;
    r.name = QString::fromStdString(NameText(name));
    if (const auto control = DescribeControl(state_, selectedStrip_, selectedCode_)) {
        r.label = ControlLabel(*control, language_);
        r.value = QString::fromStdString(FormatValue(control->scale, *control->field));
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
    if (!control) return false;
    const std::string typed = text.toStdString();
    if (frequencyBox) {
        if (!control->graphPoint) return false;
        In(strip).peqBands[static_cast<size_t>(control->band - 1)].frequency =
            FromTyped(Scale::Frequency, typed);
    } else {
        const int32_t raw = FromTyped(control->scale, typed, control->preampMaximum);
        *control->field = raw;
        if (control->mirror) *control->mirror = raw;
    }
    selectedStrip_ = strip;
    selectedCode_ = code;
    SendAll(control->commands);
    if (IsOutputStrip(strip)) {
        ChangedOutput(strip - kFirstOutputStrip);
        if (control->mirror) ChangedOutput(1);
    } else {
        ChangedInput(strip);
        // The effect parameters belong to the two effect strips whatever strip is selected.
        if (code >= 62 && code <= 70) ChangedInput(code <= 67 ? kReverbStrip : kDelayStrip);
    }
    UpdateReadout();
    return true;
}

// ---- Sending ----

void Console::Send(const OutboundCommand& command) {
    if (Online()) link_->Send(command);
}

void Console::SendAll(const std::vector<OutboundCommand>& commands, int pauseMs) {
    if (!Online() || commands.empty()) return;
    if (commands.size() == 1) {
        link_->Send(commands.front());
        return;
    }
    link_->SendPaced(commands, pauseMs);
}

// ---- Strip windows ----

void Console::Propagate(int strip, ControlSwitch category, LinkedBlock block, bool sendFrames) {
    const StripRef ref = IsOutputStrip(strip) ? StripRef{StripKind::Output, strip - kFirstOutputStrip}
                                              : StripRef{StripKind::Input, strip};
    groups_->Propagate(ref, category, block, sendFrames);
}

void Console::EngageMuteGroup(int group, bool on) { groups_->EngageMuteGroup(group, on); }

void Console::EngageControlGroup(int group, bool on) { groups_->EngageControlGroup(group, on); }

bool Console::SaveGroups() {
    if (dataDir_.isEmpty()) return false;
    if (SaveGroupTables(dataDir_, state_)) return true;
    emit message(tr("The group set-up could not be saved in %1.").arg(dataDir_), QString());
    return false;
}

void Console::MoveFader(int strip, int position) {
    StoreFader(strip, position);
    // Members follow on screen during a drag; their frames wait for the release.
    Propagate(strip, kSwitchVol, {LinkedPart::Level}, false);
}

void Console::ReleaseFader(int strip, int position) {
    StoreFader(strip, position);
    Propagate(strip, kSwitchVol, {LinkedPart::Level}, true);
}

void Console::StoreFader(int strip, int position) {
    const int32_t volume = std::clamp(LevelFromFaderPosition(position), 0, 70);
    if (IsInputStrip(strip)) {
        In(strip).volume = volume;
        Select(strip, 3);
        const int n = LevelNumberOfInput(strip);
        if (n != 0) Send({'A', n});
        ChangedInput(strip);
    } else if (IsOutputStrip(strip)) {
        const int o = strip - kFirstOutputStrip;
        Out(o).volume = volume;
        if (o == 0) Out(1).volume = volume;
        Select(strip, 3);
        // MAIN's second side follows at once.
        SendAll(o == 0 ? std::vector<OutboundCommand>{{'A', 13}, {'A', kMainSecondSideNumber}}
                       : std::vector<OutboundCommand>{{'A', 13 + o}},
                0);
        ChangedOutput(o);
        if (o == 0) ChangedOutput(1);
    }
}

void Console::SetPan(int strip, int value) {
    const int32_t pan = std::clamp(value, 0, 200);
    if (IsInputStrip(strip)) {
        In(strip).pan = pan;
        Select(strip, 4);
        if (strip < kExchangedInputs) Send({'L', strip + 1});
        ChangedInput(strip);
        Propagate(strip, kSwitchPhase);
    } else if (IsOutputStrip(strip)) {
        const int o = strip - kFirstOutputStrip;
        Out(o).pan = pan;
        Select(strip, 4);
        Send({'L', 15});  // every output pan knob drives the main balance
        ChangedOutput(o);
        Propagate(strip, kSwitchPhase);
    }
}

void Console::SetGainPosition(int input, int position) {
    if (input < 0 || input >= kChannelCount) return;
    const int32_t maximum = PreampGainMaximum(input);
    In(input).inputGain = std::clamp(PreampGainFromPosition(position, maximum), 0, maximum);
    Select(input, 36);
    Send({'O', input + 1});
    ChangedInput(input);
    Propagate(input, kSwitchGain);
}

void Console::ToggleMute(int strip) {
    if (IsInputStrip(strip)) {
        In(strip).mute = In(strip).mute ? 0 : 1;
        Select(strip, 1);
        const int n = LevelNumberOfInput(strip);
        if (n != 0) Send({'A', n});
        ChangedInput(strip);
        Propagate(strip, kSwitchVol, {LinkedPart::Mute});
        return;
    }
    if (!IsOutputStrip(strip)) return;
    const int o = strip - kFirstOutputStrip;
    Select(strip, 1);
    if (o == 1) return;  // the second MAIN side follows the first and has no button of its own
    Out(o).mute = Out(o).mute ? 0 : 1;
    if (o == 0) {
        Out(1).mute = Out(0).mute;
        SendAll({{'A', 13}, {'A', kMainSecondSideNumber}});
        ChangedOutput(1);
    } else {
        Send({'A', 13 + o});
    }
    ChangedOutput(o);
    Propagate(strip, kSwitchVol, {LinkedPart::Mute});
}

void Console::ToggleSolo(int strip) {
    if (IsInputStrip(strip)) {
        In(strip).solo = In(strip).solo ? 0 : 1;
        Select(strip, 2);
        if (const int n = SoloNumberOfInput(strip)) Send({'K', n});
        ChangedInput(strip);
        Propagate(strip, kSwitchSolo);
    } else if (IsOutputStrip(strip)) {
        const int o = strip - kFirstOutputStrip;
        Out(o).solo = Out(o).solo ? 0 : 1;
        Select(strip, 2);
        if (const int n = SoloNumberOfOutput(o)) Send({'K', n});
        ChangedOutput(o);
        Propagate(strip, kSwitchSolo);
    }
}

void Console::TogglePhantom(int input) {
    if (input < 0 || input >= kChannelCount) return;
    In(input).phantom = In(input).phantom ? 0 : 1;
    Select(input, 35);
    Send({'O', input + 1});
    ChangedInput(input);
    // The 48 V button carries the preamp gain to the members, not the phantom switch.
    Propagate(input, kSwitchGain);
}

void Console::TogglePhantomPage(int n) {
    if (n < 1 || n > 16) return;
    In(n - 1).phantom = In(n - 1).phantom ? 0 : 1;
    Send({'O', n});
    ChangedInput(n - 1);
}

bool Console::SelectSource(int input, int row) {
    if (input < 0 || input >= kChannelCount || row < 0 || row > 4) return false;
    if (row != 0) {
        for (int other = 0; other < kChannelCount; ++other) {
            if (other != input && In(other).source == row) {
                emit message(QString::fromUtf8(kDanteConflictText), QString());
                ChangedInput(input);  // puts the list back
                return false;
            }
        }
    }
    In(input).source = row;
    Send({'O', input + 1});
    ChangedInput(input);
    return true;
}

void Console::RenameStrip(int strip, const QString& name) {
    const std::string text = name.toStdString();
    if (IsInputStrip(strip)) {
        SetNameText(In(strip).stripName, text);
        ChangedInput(strip);
    } else if (IsOutputStrip(strip)) {
        SetNameText(Out(strip - kFirstOutputStrip).stripName, text);
        ChangedOutput(strip - kFirstOutputStrip);
    }
    UpdateReadout();
}

void Console::SelectPickup(int output, int row) {
    if (output < 0 || output >= kOutputStripCount || row < 0 || row > 2) return;
    Out(output).pickupPoint = row + 1;
    if (output >= 2) Send({'P', output + 1});
    ChangedOutput(output);
    Propagate(kFirstOutputStrip + output, kSwitchSet);
}

void Console::ClearMute() {
    std::vector<OutboundCommand> frames;
    for (int i = 0; i < kExchangedInputs; ++i) {
        In(i).mute = 0;
        frames.push_back({'A', LevelNumberOfInput(i)});
        ChangedInput(i);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        Out(o).mute = 0;
        frames.push_back({'A', 13 + o});
        ChangedOutput(o);
    }
    SendAll(frames);
    UpdateReadout();
}

void Console::ClearSolo() {
    std::vector<OutboundCommand> frames;
    for (int i = 0; i < kExchangedInputs; ++i) {
        In(i).solo = 0;
        frames.push_back({'K', SoloNumberOfInput(i)});
        ChangedInput(i);
    }
    for (int o = 2; o < kOutputStripCount; ++o) {
        Out(o).solo = 0;
        frames.push_back({'K', SoloNumberOfOutput(o)});
        ChangedOutput(o);
    }
    SendAll(frames);
    UpdateReadout();
}

// ---- Parametric EQ editor ----

void Console::SendPeqBand(int input, int band) {
    if (input < kInputStripCount) Send({'G', input + 1, band});
}

void Console::SendFilter(int input, bool highPass, int limit) {
    if (input < limit) Send({highPass ? 'F' : 'E', input + 1});
}

void Console::SetPeqGain(int input, int band, int32_t raw) {
    In(input).peqBands[static_cast<size_t>(band - 1)].gain = std::clamp(raw, 0, 300);
    Select(input, 2 + 3 * band);
    SendPeqBand(input, band);
    ChangedInput(input);
    Propagate(input, kSwitchEq, {LinkedPart::PeqBand, band});
}

void Console::SetPeqFrequencyPosition(int input, int band, int position) {
    In(input).peqBands[static_cast<size_t>(band - 1)].frequency =
        PositionToFrequency(std::clamp(position, 30, 330));
    Select(input, 3 + 3 * band);
    SendPeqBand(input, band);
    ChangedInput(input);
    Propagate(input, kSwitchEq, {LinkedPart::PeqBand, band});
}

void Console::SetPeqQPosition(int input, int band, int position) {
    In(input).peqBands[static_cast<size_t>(band - 1)].q = QFromKnobPosition(std::clamp(position, 0, 199));
    Select(input, 4 + 3 * band);
    SendPeqBand(input, band);
    ChangedInput(input);
    Propagate(input, kSwitchEq, {LinkedPart::PeqBand, band});
}

void Console::ToggleShelf(int input, int band) {
    if (band != 1 && band != 4) return;
    PeqBand& b = In(input).peqBands[static_cast<size_t>(band - 1)];
    const int32_t shelf = band == 1 ? 1 : 2;
    b.type = b.type == 0 ? shelf : 0;
    SendPeqBand(input, band);
    ChangedInput(input);
    Propagate(input, kSwitchEq, {LinkedPart::PeqBand, band});
}

void Console::SetFilterFrequencyPosition(int input, bool highPass, int position) {
    const int32_t hz = PositionToFrequency(std::clamp(position, 30, 330));
    (highPass ? In(input).hpfFrequency : In(input).lpfFrequency) = hz;
    Select(input, highPass ? 20 : 21);
    SendFilter(input, highPass, 16);
    ChangedInput(input);
    PropagateFilter(input, highPass);
}

void Console::ToggleFilter(int input, bool highPass) {
    int32_t& on = highPass ? In(input).hpfOn : In(input).lpfOn;
    on = on ? 0 : 1;
    SendFilter(input, highPass, 16);
    ChangedInput(input);
    PropagateFilter(input, highPass);
}

void Console::SetFilterSlopeRow(int input, bool highPass, int row) {
    (highPass ? In(input).hpfSlope : In(input).lpfSlope) = std::clamp(row, 0, 6) + 2;
    SendFilter(input, highPass, kChannelCount);
    ChangedInput(input);
    PropagateFilter(input, highPass);
}

void Console::TogglePolarity(int input) {
    In(input).polarity = In(input).polarity ? 0 : 1;
    if (input < 16) Send({'O', input + 1});
    ChangedInput(input);
}

void Console::PropagateFilter(int input, bool highPass) {
    Propagate(input, kSwitchEq, {highPass ? LinkedPart::HighPass : LinkedPart::LowPass});
}

void Console::PropagateWholePeq(int input) {
    for (int band = 1; band <= 4; ++band) Propagate(input, kSwitchEq, {LinkedPart::PeqBand, band});
    Propagate(input, kSwitchEq, {LinkedPart::HighPass});
    Propagate(input, kSwitchEq, {LinkedPart::LowPass});
}

void Console::SendWholePeq(int input) {
    std::vector<OutboundCommand> frames;
    if (input < kInputStripCount) {
        for (int band = 1; band <= 4; ++band) frames.push_back({'G', input + 1, band});
    }
    if (input < 16) {
        frames.push_back({'E', input + 1});
        frames.push_back({'F', input + 1});
    }
    SendAll(frames);
}

void Console::ResetPeq(int input) {
    static constexpr std::array<int32_t, 4> kFrequencies = {200, 500, 1000, 5000};
    InputStrip& in = In(input);
    for (size_t b = 0; b < 4; ++b) {
        in.peqBands[b].frequency = kFrequencies[b];
        in.peqBands[b].gain = 150;
        in.peqBands[b].q = 20;
        in.peqBands[b].type = 0;
    }
    in.hpfSlope = 2;
    in.hpfFrequency = 20;
    in.hpfOn = 0;
    in.lpfSlope = 2;
    in.lpfFrequency = 20000;
    in.lpfOn = 0;
    ChangedInput(input);
    SendWholePeq(input);
    PropagateWholePeq(input);
}

void Console::ToggleBypass(int input) {
    InputStrip& in = In(input);
    if (!bypass_) {
        PeqStore store{};
        for (size_t b = 0; b < 4; ++b) store.bands[b] = in.peqBands[b];
        store.hpfOn = in.hpfOn;
        store.hpfFrequency = in.hpfFrequency;
        store.hpfSlope = in.hpfSlope;
        store.lpfOn = in.lpfOn;
        store.lpfFrequency = in.lpfFrequency;
        store.lpfSlope = in.lpfSlope;
        bypass_ = store;
        in.hpfOn = 0;
        in.lpfOn = 0;
        in.hpfFrequency = 20;
        in.lpfFrequency = 20000;
        for (size_t b = 0; b < 4; ++b) in.peqBands[b].gain = 150;
    } else {
        // One store for the editor: it goes back into whichever strip is open now.
        for (size_t b = 0; b < 4; ++b) in.peqBands[b] = bypass_->bands[b];
        in.hpfOn = bypass_->hpfOn;
        in.hpfFrequency = bypass_->hpfFrequency;
        in.hpfSlope = bypass_->hpfSlope;
        in.lpfOn = bypass_->lpfOn;
        in.lpfFrequency = bypass_->lpfFrequency;
        in.lpfSlope = bypass_->lpfSlope;
        bypass_.reset();
    }
    ChangedInput(input);
    SendWholePeq(input);
    PropagateWholePeq(input);
}

namespace {
LinkedBlock DragBlock(int point) {
    if (point == 0) return {LinkedPart::HighPass};
    if (point == 6) return {LinkedPart::LowPass};
    return {LinkedPart::PeqBand, point};
}
}  // namespace

void Console::DragPeqPoint(int input, int point, double hertz, double db) {
    InputStrip& in = In(input);
    const int32_t frequency = std::clamp(FrequencyFromDrag(hertz), 20, 20000);
    if (point >= 1 && point <= kPeqBandCount) {
        PeqBand& b = in.peqBands[static_cast<size_t>(point - 1)];
        b.frequency = frequency;
        b.gain = std::clamp(EqGainFromDb(db), 0, 300);
        Select(input, 21 + point);
    } else if (point == 0) {
        in.hpfFrequency = frequency;
    } else if (point == 6) {
        in.lpfFrequency = frequency;
    } else {
        return;
    }
    // The frame waits until the point has rested; see PeqTimerTick.
    pendingDrag_ = PendingDrag{input, point, clock_->NowMs()};
    ChangedInput(input);
    Propagate(input, kSwitchEq, DragBlock(point), false);
}

void Console::PeqTimerTick() {
    if (!pendingDrag_ || clock_->NowMs() - pendingDrag_->atMs <= kPeqDragRestMs) return;
    const PendingDrag drag = *pendingDrag_;
    pendingDrag_.reset();
    if (drag.point >= 1 && drag.point <= 4) {
        SendPeqBand(drag.input, drag.point);
    } else if (drag.point == 0) {
        SendFilter(drag.input, true, 16);
    } else if (drag.point == 6) {
        SendFilter(drag.input, false, 16);
    }
    Propagate(drag.input, kSwitchEq, DragBlock(drag.point), true);
}

// ---- Dynamics editor ----

void Console::SetDynamicsValue(int input, int code, int32_t raw) {
    auto control = DescribeControl(state_, input, code);
    if (!control || code < 51 || code > 58) return;
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    Select(input, code);
    if (input < kChannelCount) Send(control->commands.front());
    ChangedInput(input);
    Propagate(input, code <= 53 ? kSwitchGate : kSwitchLimit);
}

void Console::ToggleGate(int input) {
    In(input).gateOn = In(input).gateOn ? 0 : 1;
    if (input < kChannelCount) Send({'B', input + 1});
    ChangedInput(input);
    Propagate(input, kSwitchGate);
}

void Console::ToggleCompressor(int input) {
    In(input).compOn = In(input).compOn ? 0 : 1;
    if (input < kChannelCount) Send({'C', input + 1});
    ChangedInput(input);
    Propagate(input, kSwitchLimit);
}

void Console::DragGatePoint(int input, int point, double levelDb, double otherLevelDb) {
    if (point == 0) {
        SetDynamicsValue(input, 51, static_cast<int32_t>(std::lround(levelDb)) + 60);
    } else {
        In(input).gateKept = static_cast<int32_t>(std::lround(levelDb - otherLevelDb));
        ChangedInput(input);
    }
}

void Console::DragCompressorPoint(int input, double levelDb) {
    SetDynamicsValue(input, 54, static_cast<int32_t>(std::lround(levelDb)) + 60);
}

// ---- Effects editor ----

void Console::SetEffectValue(int code, int32_t raw) {
    auto control = DescribeControl(state_, kReverbStrip, code);
    if (!control || code < 62 || code > 70) return;
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    const int strip = code <= 67 ? kReverbStrip : kDelayStrip;
    Select(strip, code);
    Send(control->commands.front());
    ChangedInput(strip);
}

void Console::ResetReverb() {
    auto& fx = In(kReverbStrip).effectParams;
    fx[kRevDelay1] = 45;
    fx[kRevDelay2] = 42;
    fx[kRevDelay3] = 50;
    fx[kRevDelay4] = 48;
    fx[kRevTime] = 9;
    fx[kRevLpf] = 20000;
    Send({'M'});
    ChangedInput(kReverbStrip);
}

void Console::ResetDelay() {
    auto& fx = In(kDelayStrip).effectParams;
    fx[kPreDelay1] = 133;
    fx[kPreDelay2] = 232;
    fx[kFeedback] = 38;
    fx[kDelayLpf] = 20000;
    Send({'N'});
    ChangedInput(kDelayStrip);
}

void Console::MoveEffectFader(int input, bool output, int position) {
    if (input != kDelayStrip && input != kReverbStrip) return;
    const int32_t level = std::clamp(LevelFromFaderPosition(position), 0, 70);
    (output ? In(input).outVolume : In(input).volume) = level;
    Select(input, output ? 61 : 3);
    Send({'A', output ? OutLevelNumberOfInput(input) : LevelNumberOfInput(input)});
    ChangedInput(input);
}

void Console::ToggleEffectMute(int input, bool output) {
    if (input != kDelayStrip && input != kReverbStrip) return;
    int32_t& mute = output ? In(input).outMute : In(input).mute;
    mute = mute ? 0 : 1;
    Send({'A', output ? OutLevelNumberOfInput(input) : LevelNumberOfInput(input)});
    ChangedInput(input);
}

// ---- Limiter editor ----

void Console::SendOutputBlock(char letter, int output) {
    // MAIN's two sides carry the same block: both frames go, numbers 1 and 2.
    if (output == 0) {
        SendAll({{letter, 1}, {letter, 2}});
    } else {
        Send({letter, output + 1});
    }
}

void Console::SetLimiterValue(int output, int code, int32_t raw) {
    auto control = DescribeControl(state_, kFirstOutputStrip + output, code);
    if (!control || code < 41 || code > 45) return;
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    if (control->mirror) *control->mirror = *control->field;
    Select(kFirstOutputStrip + output, code);
    SendOutputBlock('D', output);
    ChangedOutput(output);
    if (output == 0) ChangedOutput(1);
    Propagate(kFirstOutputStrip + output, kSwitchGate);
}

void Console::ToggleLimiter(int output) {
    Out(output).limiterOn = Out(output).limiterOn ? 0 : 1;
    if (output == 0) Out(1).limiterOn = Out(0).limiterOn;
    SendOutputBlock('D', output);
    ChangedOutput(output);
    Propagate(kFirstOutputStrip + output, kSwitchGate);
}

void Console::ResetLimiter(int output) {
    for (int o : {output, output == 0 ? 1 : output}) {
        OutputStrip& out = Out(o);
        out.limiterOn = 1;
        out.limiterThreshold = 30;
        out.limiterRatio = 10;
        out.limiterAttack = 100;
        out.limiterRelease = 100;
        out.limiterGain = 0;
        ChangedOutput(o);
    }
    SendOutputBlock('D', output);
    Propagate(kFirstOutputStrip + output, kSwitchGate);
}

// ---- Graphic EQ editor ----

void Console::SendGeqThrottled(int output) {
    if (!drawMode_) {
        SendOutputBlock('H', output);
        return;
    }
    // DRAW sweeps many bands: one frame per span time at most.
    const int64_t now = clock_->NowMs();
    if (now - lastGeqSendMs_ <= spanTimeMs_) return;
    lastGeqSendMs_ = now;
    SendOutputBlock('H', output);
}

void Console::SetGeqBand(int output, int band, double db) {
    if (band < 0 || band >= kGeqBandCount) return;
    const auto gain = static_cast<int32_t>(std::clamp(std::lround(db * 10 + 150), 0L, 300L));
    Out(output).geqBands[static_cast<size_t>(band)].gain = gain;
    if (output == 0) Out(1).geqBands[static_cast<size_t>(band)].gain = gain;
    Select(kFirstOutputStrip + output, band + 5);
    SendGeqThrottled(output);
    ChangedOutput(output);
    // Members take the band at once; their frames go with the drag's end in DRAW mode.
    Propagate(kFirstOutputStrip + output, kSwitchEq, {LinkedPart::GraphicBand, band}, !drawMode_);
}

void Console::EndGeqDrag(int output) {
    // The last position of a DRAW sweep must reach the device too.
    if (drawMode_) {
        lastGeqSendMs_ = clock_->NowMs();
        SendOutputBlock('H', output);
        Propagate(kFirstOutputStrip + output, kSwitchEq);
    }
    ChangedOutput(output);
}

void Console::ResetGeq(int output) {
    for (int o : {output, output == 0 ? 1 : output}) {
        for (PeqBand& b : Out(o).geqBands) b.gain = 150;
        ChangedOutput(o);
    }
    SendOutputBlock('H', output);
    Propagate(kFirstOutputStrip + output, kSwitchEq);
}

void Console::CenterGeqBand(int output, int band) {
    if (band < 0 || band >= kGeqBandCount) return;
    Out(output).geqBands[static_cast<size_t>(band)].gain = 150;
    if (output == 0) Out(1).geqBands[static_cast<size_t>(band)].gain = 150;
    Select(kFirstOutputStrip + output, band + 5);
    SendOutputBlock('H', output);
    ChangedOutput(output);
    Propagate(kFirstOutputStrip + output, kSwitchEq, {LinkedPart::GraphicBand, band});
}

void Console::ToggleGeq(int output) {
    Out(output).geqOn = Out(output).geqOn ? 0 : 1;
    if (output == 0) Out(1).geqOn = Out(0).geqOn;
    SendOutputBlock('H', output);
    ChangedOutput(output);
    Propagate(kFirstOutputStrip + output, kSwitchEq);
}

// ---- Sends page ----

namespace {
template <class Strip>
auto& SendField(Strip& in, int fader) {
    if (fader == 0) return in.sendMain;
    if (fader <= 4) return in.sendAux[static_cast<size_t>(fader - 1)];
    if (fader <= 8) return in.sendDante[static_cast<size_t>(fader - 5)];
    return fader == 9 ? in.sendDelay : in.sendReverb;
}
}  // namespace

void Console::MoveSendFader(int input, int fader, int32_t level) {
    if (input < 0 || input >= kInputStripCount || fader < 0 || fader > 10) return;
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    sendFader_[i][f] = std::clamp(level, 0, 70);
    if (!sendMuted_[i][f]) SendField(In(input), fader) = sendFader_[i][f];
    Select(input, 40 + fader);
    if (fader <= 8 && input < kExchangedInputs) Send({'I', input + 1});
    if (fader >= 9 && input < kChannelCount) Send({'J', input + 1});
    ChangedInput(input);
    Propagate(input, kSwitchMatrix, {fader <= 8 ? LinkedPart::BusSends : LinkedPart::EffectSends});
}

void Console::ToggleSendMute(int input, int fader) {
    if (input < 0 || input >= kInputStripCount || fader < 0 || fader > 10) return;
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    int32_t& field = SendField(In(input), fader);
    if (!sendMuted_[i][f]) {
        sendFader_[i][f] = field;
        sendMuted_[i][f] = true;
        field = 0;
    } else {
        sendMuted_[i][f] = false;
        field = sendFader_[i][f];
    }
    // A muted send must fall silent on the device now, not at the next fader move.
    if (fader <= 8 && input < kExchangedInputs) Send({'I', input + 1});
    if (fader >= 9 && input < kChannelCount) Send({'J', input + 1});
    ChangedInput(input);
    Propagate(input, kSwitchMatrix, {fader <= 8 ? LinkedPart::BusSends : LinkedPart::EffectSends});
}

bool Console::SendMuted(int input, int fader) const {
    if (input < 0 || input >= kInputStripCount || fader < 0 || fader > 10) return false;
    return sendMuted_[static_cast<size_t>(input)][static_cast<size_t>(fader)];
}

int32_t Console::SendFaderLevel(int input, int fader) const {
    if (input < 0 || input >= kInputStripCount || fader < 0 || fader > 10) return 0;
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    if (sendMuted_[i][f]) return sendFader_[i][f];
    return SendField(state_.inputs[i], fader);
}

}  // namespace veldar
