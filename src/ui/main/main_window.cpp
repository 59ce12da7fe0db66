#include "ui/main/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "console/console.h"
#include "console/group_actions.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/device_panel.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_layout.h"
#include "ui/main/main_texts.h"
#include "ui/main/message_box.h"
#include "ui/main/overlay_kinds.h"
#include "ui/main/page_tab.h"
#include "ui/main/phantom_panel.h"
#include "ui/main/side_panel.h"
#include "ui/main/strip_widgets.h"
#include "ui/skin.h"
#include "veldar/version.h"

namespace veldar::ui {

namespace {

// The strip area's background; the top bar sits on it too.
class Canvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CurrentSkin().window);
    }
};

// Plain Qt widgets (lists, progress bars, scroll bars) and the controls' backgrounds in the
// skin's colours.
QPalette DarkPalette() {
    const Skin& skin = CurrentSkin();
    QPalette palette;
    palette.setColor(QPalette::Window, skin.window);
    palette.setColor(QPalette::WindowText, skin.text);
    palette.setColor(QPalette::Base, skin.fieldFace);
    palette.setColor(QPalette::AlternateBase, skin.panel);
    palette.setColor(QPalette::Text, skin.fieldText);
    palette.setColor(QPalette::Button, skin.buttonNormal.face);
    palette.setColor(QPalette::ButtonText, skin.buttonNormal.text);
    palette.setColor(QPalette::Highlight, skin.fieldHighlight);
    palette.setColor(QPalette::HighlightedText, skin.buttonLitText);
    palette.setColor(QPalette::ToolTipBase, skin.panel);
    palette.setColor(QPalette::ToolTipText, skin.text);
    return palette;
}

constexpr int kTabY = 8;
constexpr std::array<int, 4> kTabX = {300, 410, 550, 690};  // the third (EFFECT) stays hidden
constexpr int kLampX = 870;
constexpr int kHomeX = 950;
constexpr int kMuteGroupX = 1030;
constexpr int kControlGroupX = 1170;
constexpr int kGroupButtonSize = 30;

// Slots of the page tabs' small views: inputs 0-7, inputs 8-13, (effects), outputs 2-9.
constexpr std::array<int, 4> kTabSlots = {8, 6, 2, 8};

}  // namespace

MainWindow::MainWindow(Console& console, Settings& settings, QWidget* parent)
    : QWidget(parent), console_(console), settings_(settings) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("VELDAR12  %1").arg(QLatin1String(kProgramVersion)));
    setPalette(DarkPalette());
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("stripScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    canvas_ = new Canvas;
    canvas_->setObjectName(QStringLiteral("canvas"));
    scroll_->setWidget(canvas_);

    BuildTopBar();
    BuildStrips();
    BuildPanels();
    ConnectConsole();
    Relabel();
    ApplyLayout(std::max(width(), 1), std::max(height(), 1));
    ShowPage(page_, shownOutput_, overlay_);
    UpdateReadout();
    RefreshAllStrips();
    resize(1280, 860);
}

MainWindow::~MainWindow() = default;

// ---- Building ----

void MainWindow::BuildTopBar() {
    const auto label = [this](const char* name) {
        auto* l = new ValueLabel(canvas_);
        l->setObjectName(QString::fromLatin1(name));
        l->SetTextColour(CurrentSkin().text);
        return l;
    };
    readoutName_ = label("readoutName");
    readoutName_->setGeometry(10, 8, 130, 28);
    readoutName_->SetBorder(true);
    readoutLabel_ = label("readoutLabel");
    readoutLabel_->setGeometry(10, 42, 130, 28);
    readoutLabel_->SetBorder(true);
    valueBox_ = new TextEntry(canvas_);
    valueBox_->setObjectName(QStringLiteral("valueBox"));
    valueBox_->setGeometry(146, 8, 140, 28);
    valueBox_->SetTag(0);
    frequencyBox_ = new TextEntry(canvas_);
    frequencyBox_->setObjectName(QStringLiteral("frequencyBox"));
    frequencyBox_->setGeometry(146, 42, 140, 28);
    frequencyBox_->SetTag(1);
    connect(valueBox_, &TextEntry::enterPressed, this, [this] {
        valueBox_->setModified(false);
        console_.TypeValue(valueBox_->text(), false);
    });
    connect(frequencyBox_, &TextEntry::enterPressed, this, [this] {
        frequencyBox_->setModified(false);
        console_.TypeValue(frequencyBox_->text(), true);
    });

    for (int p = 1; p <= 4; ++p) {
        auto* tab = new PageTab(kTabSlots[static_cast<size_t>(p - 1)], canvas_);
        tab->setObjectName(QStringLiteral("tab%1").arg(p));
        tab->setGeometry(kTabX[static_cast<size_t>(p - 1)], kTabY, 100, 60);
        connect(tab, &PageTab::clicked, this, [this, p] {
            // A view group keeps the strip area until its button is pressed again.
            if (viewGroup_ != 0 && p != 3) return;
            rowOffset_ = 0;
            ScrollHome();
            ShowPage(p, shownOutput_, kNoOverlay);
        });
        tabs_[static_cast<size_t>(p - 1)] = tab;
    }
    tabs_[2]->hide();
    version_ = label("version");
    version_->setGeometry(kTabX[3] - 180, 40, 170, 24);
    version_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version_->SetTextColour(CurrentSkin().textDim);

    lamp_ = new SkinButton(QString(), canvas_);
    lamp_->setObjectName(QStringLiteral("onlineLamp"));
    lamp_->setGeometry(kLampX, kTabY, 70, 45);
    lamp_->SetAccent(QColor(40, 200, 80));
    connect(lamp_, &SkinButton::clicked, this, [this] {
        // The device panel is for getting online; once online the lamp only shows it.
        if (!console_.Online()) ShowPage(page_, shownOutput_, kDeviceOverlay);
    });
    home_ = new SkinButton(QString(), canvas_);
    home_->setObjectName(QStringLiteral("home"));
    home_->setGeometry(kHomeX + 16, kTabY, 54, 45);
    connect(home_, &SkinButton::clicked, this, &MainWindow::ShowStripsView);

    muteGroupCaption_ = label("muteGroupCaption");
    muteGroupCaption_->setGeometry(kMuteGroupX - 20, 0, 130, 14);
    controlGroupCaption_ = label("controlGroupCaption");
    controlGroupCaption_->setGeometry(kControlGroupX - 20, 0, 130, 14);
    for (int g = 1; g <= kGroupCount; ++g) {
        const int dx = ((g - 1) % 2) * (kGroupButtonSize + 4);
        const int dy = 16 + ((g - 1) / 2) * (kGroupButtonSize + 2);
        auto* mute = new SkinButton(QString::number(g), canvas_);
        mute->setObjectName(QStringLiteral("muteGroup%1").arg(g));
        mute->setGeometry(kMuteGroupX + dx, dy, kGroupButtonSize, kGroupButtonSize);
        mute->SetAccent(QColor(220, 40, 40));
        connect(mute, &SkinButton::clicked, this, [this, g] {
            bool& on = muteEngaged_[static_cast<size_t>(g - 1)];
            on = !on;
            console_.EngageMuteGroup(g, on);
            RefreshGroupButtons();
        });
        muteGroups_[static_cast<size_t>(g - 1)] = mute;
        auto* control = new SkinButton(QString::number(g), canvas_);
        control->setObjectName(QStringLiteral("controlGroup%1").arg(g));
        control->setGeometry(kControlGroupX + dx, dy, kGroupButtonSize, kGroupButtonSize);
        control->SetAccent(GroupHighlight(g));
        connect(control, &SkinButton::clicked, this, [this, g] {
            const bool on = console_.State().controlGroupEngaged[static_cast<size_t>(g - 1)] == 0;
            console_.EngageControlGroup(g, on);
            RefreshGroupButtons();
        });
        controlGroups_[static_cast<size_t>(g - 1)] = control;
    }
}

void MainWindow::BuildStrips() {
    for (int i = 0; i < kInputStripCount; ++i) inputs_[static_cast<size_t>(i)] = new InputStripWidget(console_, i, canvas_);
    for (int o = 0; o < kOutputStripCount; ++o) outputs_[static_cast<size_t>(o)] = new OutputStripWidget(console_, o, canvas_);
    selectedInput_ = new InputStripWidget(console_, 0, canvas_);
    selectedInput_->setObjectName(QStringLiteral("selectedInput"));
    selectedInput_->setWindowTitle(QStringLiteral("Input"));
    selectedOutput_ = new OutputStripWidget(console_, 0, canvas_);
    selectedOutput_->setObjectName(QStringLiteral("selectedOutput"));
    selectedOutput_->setWindowTitle(QStringLiteral("Output"));

    std::vector<StripWidget*> all(inputs_.begin(), inputs_.end());
    all.insert(all.end(), outputs_.begin(), outputs_.end());
    all.push_back(selectedInput_);
    all.push_back(selectedOutput_);
    for (StripWidget* strip : all) {
        strip->hide();
        connect(strip, &StripWidget::rowDragStarted, this, &MainWindow::DragStarted);
        connect(strip, &StripWidget::rowDragged, this, &MainWindow::Dragged);
        connect(strip, &StripWidget::rowDragReleased, canvas_, qOverload<>(&QWidget::update));
        connect(strip, &StripWidget::editorRequested, this, [this](int s, int kind) {
            if (!editorsAvailable_) return;
            // The editor opens with the window at its origin.
            ScrollHome();
            if (IsOutputStrip(s)) {
                ShowOutputEditor(s - kFirstOutputStrip, kind);
            } else {
                ShowInputEditor(s, kind);
            }
            emit editorRequested(s, kind);
        });
    }
}

void MainWindow::BuildPanels() {
    sidePanel_ = new SidePanel(canvas_);
    connect(sidePanel_, &SidePanel::deviceSettingRequested, this, [this] { ShowPage(page_, shownOutput_, kDeviceOverlay); });
    connect(sidePanel_, &SidePanel::aboutRequested, this, &MainWindow::aboutRequested);
    connect(sidePanel_, &SidePanel::languageRequested, this, &MainWindow::languageRequested);
    connect(sidePanel_, &SidePanel::clearMuteRequested, &console_, &Console::ClearMute);
    connect(sidePanel_, &SidePanel::clearSoloRequested, &console_, &Console::ClearSolo);
    connect(sidePanel_, &SidePanel::phantomRequested, this, [this] { ToggleOverlay(kPhantomOverlay); });
    connect(sidePanel_, &SidePanel::muteSetupRequested, this, [this] { ToggleOverlay(kMuteSetupOverlay); });
    connect(sidePanel_, &SidePanel::viewSetupRequested, this, [this] { ToggleOverlay(kViewSetupOverlay); });
    connect(sidePanel_, &SidePanel::controlSetupRequested, this, [this] { ToggleOverlay(kControlSetupOverlay); });
    connect(sidePanel_, &SidePanel::returnRequested, this, &MainWindow::ShowStripsView);
    connect(sidePanel_, &SidePanel::outputChosen, this, [this](int shown) {
        shownOutput_ = shown;
        overlay_ = kNoOverlay;
        ShowStripsView();
    });
    connect(sidePanel_, &SidePanel::viewGroupPressed, this,
            [this](int group) { ShowViewGroup(group == viewGroup_ ? 0 : group); });

    devicePanel_ = new DevicePanel(console_, settings_, canvas_);
    connect(devicePanel_, &DevicePanel::connectPressed, this, [this] {
        rowOffset_ = 0;
        ScrollHome();
        ShowPage(1, shownOutput_, kNoOverlay);
    });
    muteSetup_ = new GroupSetupPanel(console_, GroupKind::Mute, canvas_);
    viewSetup_ = new GroupSetupPanel(console_, GroupKind::View, canvas_);
    controlSetup_ = new GroupSetupPanel(console_, GroupKind::Control, canvas_);
    phantomPanel_ = new PhantomPanel(console_, canvas_);
    for (int k = kDeviceOverlay; k <= kPhantomOverlay; ++k) OverlayPanel(k)->hide();
}

void MainWindow::ConnectConsole() {
    connect(&console_, &Console::stripChanged, this, &MainWindow::RefreshStrip);
    connect(&console_.Groups(), &GroupActions::linkChanged, this, &MainWindow::RefreshStrip);
    connect(&console_, &Console::allChanged, this, &MainWindow::RefreshAllStrips);
    connect(&console_, &Console::readoutChanged, this, &MainWindow::UpdateReadout);
    // Meter reports can come 50 times a second; the screen follows at most every
    // kMeterFrameMs, always ending on the latest values.
    meterFrame_.setSingleShot(true);
    meterFrame_.setInterval(kMeterFrameMs);
    connect(&meterFrame_, &QTimer::timeout, this, [this] {
        if (!meterPending_) return;
        meterPending_ = false;
        RefreshMeters();
        meterFrame_.start();
    });
    connect(&console_, &Console::metersUpdated, this, [this] {
        if (meterFrame_.isActive()) {
            meterPending_ = true;
            return;
        }
        RefreshMeters();
        meterFrame_.start();
    });
    connect(&console_, &Console::statusChanged, this, &MainWindow::RefreshStatus);
    connect(&console_, &Console::message, this,
            [this](const QString& text, const QString& caption) { ShowMessage(this, text, caption); });
    // A recalled scene shows the mixer again, redrawn.
    connect(&console_.Library(), &LibraryActions::sceneRecalled, this, [this] {
        if (overlay_ != kNoOverlay || viewMode_ != kStripsView) ShowStripsView();
    });
    // A reset releases the mute groups and starts over from the first page.
    connect(&console_.Maintenance(), &MaintenanceActions::stateReset, this, [this] {
        muteEngaged_ = {};
        rowOffset_ = 0;
        ScrollHome();
        ShowPage(1, shownOutput_, kNoOverlay);
        RefreshGroupButtons();
    });
}

// ---- Layout ----

void MainWindow::ApplyLayout(int clientWidth, int clientHeight) {
    stripWidth_ = StripWidthFor(clientWidth);
    stripHeight_ = StripHeightFor(clientHeight);
    SizeCanvas();
}

void MainWindow::SizeCanvas() {
    const QSize viewport = scroll_->maximumViewportSize();
    canvas_->resize(std::max(viewport.width(), SidePanelX(stripWidth_) + stripWidth_ + 4),
                    std::max(viewport.height(), kStripTop + stripHeight_ + 4));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
    const int w = StripWidthFor(width());
    const int h = StripHeightFor(height());
    ScrollHome();
    if (w == stripWidth_ && h == stripHeight_) {
        SizeCanvas();
        return;
    }
    ApplyLayout(width(), height());
    switch (viewMode_) {
        case kInputEditorView:
            ShowInputEditor(selectedInput_->Strip(), editorKind_);
            break;
        case kOutputEditorView:
            ShowOutputEditor(selectedOutput_->Strip() - kFirstOutputStrip, editorKind_);
            break;
        default:
            if (viewGroup_ != 0 && overlay_ == kNoOverlay) {
                ShowViewGroup(viewGroup_);
            } else {
                ShowPage(page_, shownOutput_, overlay_);
            }
            break;
    }
}

void MainWindow::ScrollHome() {
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

QWidget* MainWindow::OverlayPanel(int overlay) const {
    switch (overlay) {
        case kDeviceOverlay: return devicePanel_;
        case kMuteSetupOverlay: return muteSetup_;
        case kViewSetupOverlay: return viewSetup_;
        case kControlSetupOverlay: return controlSetup_;
        case kPhantomOverlay: return phantomPanel_;
        default: return nullptr;
    }
}

StripWidget* MainWindow::Strip(int strip) const {
    if (IsInputStrip(strip)) return inputs_[static_cast<size_t>(strip)];
    if (IsOutputStrip(strip)) return outputs_[static_cast<size_t>(strip - kFirstOutputStrip)];
    return nullptr;
}

void MainWindow::HideStripArea() {
    for (StripWidget* s : inputs_) s->hide();
    for (StripWidget* s : outputs_) s->hide();
    selectedInput_->hide();
    selectedOutput_->hide();
    for (int k = kDeviceOverlay; k <= kPhantomOverlay; ++k) OverlayPanel(k)->hide();
}

void MainWindow::PlaceRow(const std::vector<int>& strips) {
    rowOffset_ = ClampRowOffset(rowOffset_, static_cast<int>(strips.size()));
    for (int i = 0; i < static_cast<int>(strips.size()); ++i) {
        StripWidget* strip = Strip(strips[static_cast<size_t>(i)]);
        const int slot = i - rowOffset_;
        if (slot < 0 || slot >= kVisibleStripSlots) {
            strip->hide();
            continue;
        }
        strip->setGeometry(StripX(slot, stripWidth_), kStripTop, stripWidth_, stripHeight_);
        strip->RefreshMeters();
        strip->show();
    }
}

void MainWindow::PlaceShownOutput() {
    const auto shown = ShownOutputStrip(shownOutput_);
    // On the outputs page every output already stands in the row.
    if (!shown || (viewGroup_ == 0 && page_ == static_cast<int>(Page::Outputs))) return;
    StripWidget* strip = Strip(*shown);
    strip->setGeometry(ShownOutputX(stripWidth_), kStripTop, stripWidth_, stripHeight_);
    strip->RefreshMeters();
    strip->show();
}

void MainWindow::PlaceSide() {
    sidePanel_->setGeometry(SidePanelX(stripWidth_), kStripTop, stripWidth_, stripHeight_);
    sidePanel_->SetShownOutputMark(shownOutput_);
    sidePanel_->SetOverlayMark(overlay_);
    sidePanel_->SetViewGroupMark(viewGroup_);
    sidePanel_->show();
}

void MainWindow::PlaceOverlay(QWidget* panel) {
    panel->setGeometry(0, kStripTop, OverlayWidth(stripWidth_), stripHeight_);
    panel->show();
    panel->raise();
}

std::vector<int> MainWindow::CurrentRow() const {
    if (viewGroup_ == 0) return PageStrips(static_cast<Page>(page_));
    std::vector<int> members;
    const ViewGroup& group = console_.State().viewGroups[static_cast<size_t>(viewGroup_ - 1)];
    for (int i = 0; i < kInputStripCount && static_cast<int>(members.size()) < kViewGroupMaxMembers; ++i) {
        if (group.members[static_cast<size_t>(i)] != 0) members.push_back(i);
    }
    return members;
}

void MainWindow::ShowPage(int page, int shownOutput, int overlay) {
    page_ = std::clamp(page, 1, 4);
    shownOutput_ = shownOutput;
    overlay_ = OverlayPanel(overlay) ? overlay : kNoOverlay;
    viewMode_ = kStripsView;
    HideStripArea();
    if (overlay_ == kNoOverlay) {
        viewGroup_ = 0;
        PlaceRow(CurrentRow());
        PlaceShownOutput();
    } else {
        // The overlay reaches the side panel's edge, over the shown output's place too.
        if (overlay_ == kDeviceOverlay) devicePanel_->ShowTab(devicePanel_->CurrentTab());
        PlaceOverlay(OverlayPanel(overlay_));
    }
    PlaceSide();
    for (int p = 1; p <= 4; ++p) tabs_[static_cast<size_t>(p - 1)]->SetMarked(p == page_);
}

void MainWindow::ShowViewGroup(int group) {
    if (group < 0 || group > kGroupCount) return;
    if (group == 0) {
        viewGroup_ = 0;
        ShowPage(page_, shownOutput_, kNoOverlay);
        return;
    }
    viewGroup_ = group;
    overlay_ = kNoOverlay;
    viewMode_ = kStripsView;
    rowOffset_ = 0;
    HideStripArea();
    PlaceRow(CurrentRow());
    PlaceShownOutput();
    PlaceSide();
}

void MainWindow::ShowStripsView() {
    overlay_ = kNoOverlay;
    if (viewGroup_ != 0) {
        ShowViewGroup(viewGroup_);
    } else {
        ShowPage(page_, shownOutput_, kNoOverlay);
    }
}

void MainWindow::ToggleOverlay(int overlay) {
    if (overlay_ == overlay) {
        ShowStripsView();
    } else {
        ShowPage(page_, shownOutput_, overlay);
    }
}

void MainWindow::ShowInputEditor(int input, int kind) {
    if (!IsInputStrip(input)) return;
    viewMode_ = kInputEditorView;
    overlay_ = kNoOverlay;
    HideStripArea();
    console_.Select(input, 0);
    selectedInput_->SetStrip(input);
    selectedInput_->setGeometry(0, kStripTop, stripWidth_, stripHeight_);
    selectedInput_->RefreshMeters();
    selectedInput_->show();
    const auto shown = ShownOutputStrip(shownOutput_);
    selectedOutput_->SetStrip(shown.value_or(kFirstOutputStrip));
    selectedOutput_->setGeometry(ShownOutputX(stripWidth_), kStripTop, stripWidth_, stripHeight_);
    selectedOutput_->RefreshMeters();
    selectedOutput_->show();
    editorArea_ = QRect(stripWidth_ + kStripGap, kStripTop, ShownOutputX(stripWidth_) - stripWidth_ - 2 * kStripGap,
                        stripHeight_);
    editorKind_ = kind;
    PlaceSide();
}

void MainWindow::ShowOutputEditor(int output, int kind) {
    if (output < 0 || output >= kOutputStripCount) return;
    viewMode_ = kOutputEditorView;
    overlay_ = kNoOverlay;
    HideStripArea();
    console_.Select(kFirstOutputStrip + output, 0);
    selectedOutput_->SetStrip(kFirstOutputStrip + output);
    selectedOutput_->setGeometry(ShownOutputX(stripWidth_), kStripTop, stripWidth_, stripHeight_);
    selectedOutput_->RefreshMeters();
    selectedOutput_->show();
    // The output editors take the width of eight strips.
    editorArea_ = QRect(0, kStripTop, ShownOutputX(stripWidth_) - kStripGap, stripHeight_);
    editorKind_ = kind;
    PlaceSide();
}

void MainWindow::SetEditorsAvailable(bool available) {
    editorsAvailable_ = available;
    for (StripWidget* s : inputs_) s->SetEditorsAvailable(available);
    for (StripWidget* s : outputs_) s->SetEditorsAvailable(available);
    selectedInput_->SetEditorsAvailable(available);
    selectedOutput_->SetEditorsAvailable(available);
}

// ---- Strip dragging ----

void MainWindow::DragStarted(int globalX) {
    dragStartX_ = globalX;
    dragStartOffset_ = rowOffset_;
}

void MainWindow::Dragged(int globalX) {
    if (viewMode_ != kStripsView || overlay_ != kNoOverlay) return;
    // The row follows the pointer in whole strip steps.
    const int steps = (globalX - dragStartX_) / (stripWidth_ + kStripGap);
    const std::vector<int> row = CurrentRow();
    const int offset = ClampRowOffset(dragStartOffset_ - steps, static_cast<int>(row.size()));
    if (offset == rowOffset_) return;
    rowOffset_ = offset;
    PlaceRow(row);
}

// ---- Refresh from MixerState ----

void MainWindow::RefreshStrip(int strip) {
    if (StripWidget* s = Strip(strip)) s->Refresh();
    if (selectedInput_->Strip() == strip) selectedInput_->Refresh();
    if (selectedOutput_->Strip() == strip) selectedOutput_->Refresh();
    UpdateTabCopies(strip);
    if (strip >= 20 && strip <= 25) RefreshSideOutputs();
}

void MainWindow::RefreshAllStrips() {
    for (StripWidget* s : inputs_) s->Refresh();
    for (StripWidget* s : outputs_) s->Refresh();
    selectedInput_->Refresh();
    selectedOutput_->Refresh();
    for (int strip = 0; strip < kReadoutStripCount; ++strip) UpdateTabCopies(strip);
    version_->SetPlainText(VersionText(console_.State().deviceVersionText, console_.CurrentLanguage()));
    version_->setAccessibleName(version_->Text());
    RefreshSideOutputs();
    RefreshGroupButtons();
    RefreshStatus();
    // A view group's members may have changed with the state.
    if (viewGroup_ != 0 && overlay_ == kNoOverlay && viewMode_ == kStripsView) ShowViewGroup(viewGroup_);
}

void MainWindow::UpdateTabCopies(int strip) {
    const MixerState& s = console_.State();
    if (strip >= 0 && strip < 8) {
        tabs_[0]->SetVolume(strip, s.inputs[static_cast<size_t>(strip)].volume);
    } else if (strip >= 8 && strip < kExchangedInputs) {
        tabs_[1]->SetVolume(strip - 8, s.inputs[static_cast<size_t>(strip)].volume);
    }
}

void MainWindow::RefreshMeters() {
    for (StripWidget* s : inputs_) {
        if (s->isVisible()) s->RefreshMeters();
    }
    for (StripWidget* s : outputs_) {
        if (s->isVisible()) s->RefreshMeters();
    }
    if (selectedInput_->isVisible()) selectedInput_->RefreshMeters();
    if (selectedOutput_->isVisible()) selectedOutput_->RefreshMeters();
    const MixerState& s = console_.State();
    for (int i = 0; i < 8; ++i) tabs_[0]->SetMeter(i, s.inputs[static_cast<size_t>(i)].meter);
    for (int i = 8; i < kExchangedInputs; ++i) tabs_[1]->SetMeter(i - 8, s.inputs[static_cast<size_t>(i)].meter);
    for (int o = 2; o < kOutputStripCount; ++o) tabs_[3]->SetMeter(o - 2, s.outputs[static_cast<size_t>(o)].meter);
}

void MainWindow::RefreshStatus() {
    const LinkStatus status = console_.Link().Status();
    lamp_->setText(StatusText(status, console_.CurrentLanguage()));
    lamp_->setAccessibleName(lamp_->text());
    lamp_->SetLit(status == LinkStatus::Online);
}

void MainWindow::RefreshGroupButtons() {
    const MixerState& s = console_.State();
    for (int g = 1; g <= kGroupCount; ++g) {
        muteGroups_[static_cast<size_t>(g - 1)]->SetLit(muteEngaged_[static_cast<size_t>(g - 1)]);
        controlGroups_[static_cast<size_t>(g - 1)]->SetLit(s.controlGroupEngaged[static_cast<size_t>(g - 1)] != 0);
    }
}

void MainWindow::RefreshSideOutputs() {
    std::array<QString, 6> names;
    for (int shown = 3; shown <= 8; ++shown) {
        const int output = *ShownOutputStrip(shown) - kFirstOutputStrip;
        names[static_cast<size_t>(shown - 3)] =
            QString::fromStdString(NameText(console_.State().outputs[static_cast<size_t>(output)].stripName));
    }
    sidePanel_->SetOutputNames(names);
}

void MainWindow::UpdateReadout() {
    const Readout& r = console_.CurrentReadout();
    readoutName_->SetPlainText(r.name);
    readoutLabel_->SetPlainText(r.label);
    // Text the operator is typing stays until Enter, unless another control is selected.
    const bool sameControl = readoutStrip_ == console_.SelectedStrip() && readoutCode_ == console_.SelectedCode();
    readoutStrip_ = console_.SelectedStrip();
    readoutCode_ = console_.SelectedCode();
    for (TextEntry* box : {valueBox_, frequencyBox_}) {
        if (sameControl && box->hasFocus() && box->isModified()) continue;
        box->setText(box == valueBox_ ? r.value : r.frequency);
    }
}

// ---- Language ----

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void MainWindow::Relabel() {
    const QString tabTexts[] = {MainTexts::tr("CH1-8"), MainTexts::tr("CH9-12"), MainTexts::tr("EFFECT"),
                                MainTexts::tr("AUX")};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setText(tabTexts[i]);
        tabs_[i]->setAccessibleName(tabTexts[i]);
    }
    home_->setText(MainTexts::tr("HOME"));
    home_->setAccessibleName(MainTexts::tr("HOME"));
    muteGroupCaption_->SetPlainText(MainTexts::tr("MUTE GROUP"));
    controlGroupCaption_->SetPlainText(MainTexts::tr("CONTROL GROUP"));
    for (int g = 1; g <= kGroupCount; ++g) {
        muteGroups_[static_cast<size_t>(g - 1)]->setAccessibleName(MainTexts::tr("MUTE GROUP") + QLatin1Char(' ') + QString::number(g));
        controlGroups_[static_cast<size_t>(g - 1)]->setAccessibleName(MainTexts::tr("CONTROL GROUP") + QLatin1Char(' ') + QString::number(g));
    }
    readoutName_->setAccessibleName(MainTexts::tr("Selected strip"));
    readoutLabel_->setAccessibleName(MainTexts::tr("Selected control"));
    valueBox_->setAccessibleName(MainTexts::tr("Value"));
    frequencyBox_->setAccessibleName(MainTexts::tr("Frequency"));
    RefreshStatus();
}

// ---- Closing ----

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeDone_) {
        event->accept();
        return;
    }
    // The meters are stopped and the socket released first; the window goes once that is done.
    event->ignore();
    if (closeStarted_) return;
    closeStarted_ = true;
    connect(&console_.Link(), &DeviceLink::closed, this, [this] {
        closeDone_ = true;
        close();
    });
    console_.Close();
}

}  // namespace veldar::ui
