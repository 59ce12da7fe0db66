/*
 * Builds and runs the main window: a horizontally scrolling canvas for the strips, with a top bar
 * and a side panel that are the window's own children and so stay put while the row scrolls. Most
 * of what the user does goes through a few state fields: the page, the shown output, the overlay,
 * the view group, the view mode and the row offset. Every view change hides the whole strip area
 * and then places again only what that state asks for. The window also keeps itself in step with
 * the console: strip refreshes and the latest meters come from its signals, with meter repaints
 * throttled by a one-shot frame timer and a silence timer. Each left-button press and release is
 * grouped into one console step. Closing waits for the device link to report it has closed.
 */
#include "ui/main/main_window.h"

#include "ui/editors/editor_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QKeySequence>
#include <QMouseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "console/console.h"
#include "console/group_actions.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "ui/app/settings.h"
#include "ui/main/change_log_panel.h"
#include "ui/main/device_panel.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_layout.h"
#include "ui/main/main_texts.h"
#include "ui/main/message_box.h"
#include "ui/main/difference_notice.h"
#include "ui/main/overlay_kinds.h"
#include "ui/main/phantom_panel.h"
#include "ui/main/shortcuts.h"
#include "ui/main/recall_safes_dialog.h"
#include "ui/main/side_panel.h"
#include "ui/main/strip_widgets.h"
#include "ui/controls/skin_slider.h"
#include "console/control_codes.h"
#include "console/strip_actions.h"
#include "ui/main/top_bar.h"
#include "ui/skin.h"
#include "veldar/version.h"

namespace veldar::ui {

namespace {

// The strip area's background; the top bar sits on it too.
class Canvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole widget with the current skin's window colour on every repaint, so a skin
    // change shows at the next update.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CurrentSkin().window);
    }
};


}  // namespace

// The builders must run before anything that places or refreshes widgets. SizeCanvas, ShowPage,
// ConnectConsole and SetEditorsAvailable all use topBar_, sidePanel_ and the strip widgets without
// a null check.
MainWindow::MainWindow(Console& console, Settings& settings, QWidget* parent)
    : QWidget(parent), console_(console), settings_(settings) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("VELDAR12  %1").arg(QLatin1String(kProgramVersion)));
    setPalette(DarkPalette());
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("stripScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size SizeCanvas gives it rather than the viewport's. It can therefore
    // be wider than the scroll area, which is what lets the row scroll sideways.
    scroll_->setWidgetResizable(false);
    // Strips fit the height; only the row scrolls, sideways, under a fixed top bar and side panel.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas_ = new Canvas;
    canvas_->setObjectName(QStringLiteral("canvas"));
    scroll_->setWidget(canvas_);

    BuildTopBar();
    BuildStrips();
    BuildPanels();
    // The editors live on the canvas, so they scroll with the strips. SetEditorsAvailable comes
    // after BuildStrips because it walks every strip widget.
    editors_ = new EditorHost(console_, canvas_);
    SetEditorsAvailable(true);
    // Start-up problems (a broken group file) are told once the window is there.
    if (!console_.StartupProblems().isEmpty()) {
        // A zero-delay timer runs once the event loop is turning, after the constructor has
        // returned. The problem list is read again at that moment.
        QTimer::singleShot(0, this, [this] {
            for (const QString& problem : console_.StartupProblems()) ShowMessage(this, problem, QString());
        });
    }
    ConnectConsole();
    BuildShortcuts();
    ApplyPeakHold();
    LoadRecallSafes(console_, settings_);
    // An application-wide filter sees mouse events for every window, not just this one. The
    // destructor removes it before the members go.
    qApp->installEventFilter(this);
    ApplyLayout(std::max(width(), 1), std::max(height(), 1));
    ShowPage(page_, shownOutput_, overlay_);
    UpdateReadout();
    RefreshAllStrips();
    // The resize reaches resizeEvent, which lays everything out again. For 1280 x 860: the strip
    // width is max(120, 2560 / 21 = 121) = 121, and the strip height is 860 - 110 = 750.
    resize(1280, 860);
}

MainWindow::~MainWindow() {
    // The filter is removed first so no event reaches a half-destroyed window. changeLog_ is
    // deleted by hand because ShowChangeLog creates it with no parent.
    qApp->removeEventFilter(this);
    delete changeLog_;
}

ChangeLogPanel* MainWindow::ShowChangeLog() {
    // The panel is created on first use and reused after that. show and raise bring an already
    // open one to the front.
    if (!changeLog_) changeLog_ = new ChangeLogPanel(console_);
    changeLog_->show();
    changeLog_->raise();
    return changeLog_;
}

// Everything from a left-button press in this window to its release becomes one console step,
// between BeginStep and EndStep. The filter never consumes an event.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool left = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
                      watched->isWidgetType() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (left) {
        if (type == QEvent::MouseButtonPress) {
            // A press in any other top-level window, such as the change log panel or a dialog,
            // opens no step.
            if (static_cast<QWidget*>(watched)->window() != this) return QWidget::eventFilter(watched, event);
            if (gestureOpen_) console_.EndStep();  // a release that never came
            console_.BeginStep();
            gestureOpen_ = true;
        } else if (gestureOpen_) {
            // The release may land in a dialog the press opened: it still ends the gesture.
            gestureOpen_ = false;
            // After the control has handled its release (a fader sends on release).
            QMetaObject::invokeMethod(this, [this] { console_.EndStep(); }, Qt::QueuedConnection);
        }
    }
    // Returns the base implementation, so every event still goes on to its target.
    return QWidget::eventFilter(watched, event);
}

// ---- Building ----

void MainWindow::BuildTopBar() {
    // The top bar is a child of the window, not of the canvas, so it never scrolls.
    topBar_ = new TopBar(console_, this);
    topBar_->setGeometry(0, 0, width(), kStripTop);
    connect(topBar_, &TopBar::valueEntered, this,
            [this](const QString& text, bool frequencyBox) { console_.TypeValue(text, frequencyBox); });
    connect(topBar_, &TopBar::pageRequested, this, [this](int page) {
        // A view group keeps the strip area until its button is pressed again.
        if (viewGroup_ != 0 && page != 3) return;
        // A new page starts at its first strip, with the scroll area back at x = 0.
        rowOffset_ = 0;
        ScrollHome();
        ShowPage(page, shownOutput_, kNoOverlay);
    });
    connect(topBar_, &TopBar::lampPressed, this, [this] {
        // The device panel is for getting online; once online the lamp only shows it.
        if (!console_.Online()) ShowPage(page_, shownOutput_, kDeviceOverlay);
    });
    connect(topBar_, &TopBar::homePressed, this, &MainWindow::ShowStripsView);
    connect(topBar_, &TopBar::undoRequested, this, [this] { console_.Undo(); });
    connect(topBar_, &TopBar::redoRequested, this, [this] { console_.Redo(); });
    // The mute-group buttons latch: pressed once to engage, once more to release.
    connect(topBar_, &TopBar::muteGroupPressed, this,
            [this](int group) { console_.EngageMuteGroup(group, !console_.Groups().MuteGroupEngaged(group)); });
    connect(topBar_, &TopBar::controlGroupPressed, this, [this](int group) {
        // Group numbers count from 1 while the engaged table counts from 0. A group that reads 0
        // (not engaged) is switched on; any other value switches it off.
        const bool on = console_.State().controlGroupEngaged[static_cast<size_t>(group - 1)] == 0;
        console_.EngageControlGroup(group, on);
    });
}

void MainWindow::BuildStrips() {
    // inputs_ is indexed by strip number. outputs_ is indexed by output number, so output o is
    // strip kFirstOutputStrip + o.
    for (int i = 0; i < kInputStripCount; ++i) inputs_[static_cast<size_t>(i)] = new InputStripWidget(console_, i, canvas_);
    for (int o = 0; o < kOutputStripCount; ++o) outputs_[static_cast<size_t>(o)] = new OutputStripWidget(console_, o, canvas_);
    // These two extra widgets stand beside an editor. They begin on strip 0 and on the first
    // output, and ShowInputEditor and ShowOutputEditor move them with SetStrip.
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
    // Every strip starts hidden, since ShowPage decides what appears. Dragging any strip, the two
    // editor copies included, feeds the row-scroll handlers. A drag release only repaints the
    // canvas.
    for (StripWidget* strip : all) {
        strip->hide();
        connect(strip, &StripWidget::rowDragStarted, this, &MainWindow::DragStarted);
        connect(strip, &StripWidget::rowDragged, this, &MainWindow::Dragged);
        connect(strip, &StripWidget::rowDragReleased, canvas_, qOverload<>(&QWidget::update));
        connect(strip, &StripWidget::editorRequested, this, [this](int s, EditorKind kind) {
            // While editors are unavailable, a strip's request does nothing at all. When allowed,
            // editorRequested is emitted only after the editor is placed.
            if (!editorsAvailable_) return;
            // The editor opens with the window at its origin.
            ScrollHome();
            // The strip number alone picks the editor: an output strip is turned into its output
            // number, and any other strip is passed as an input.
            if (IsOutputStrip(s)) {
                ShowOutputEditor(s - kFirstOutputStrip, kind);
            } else {
                ShowInputEditor(s, kind);
            }
            emit editorRequested(s, kind);
        });
    }
}

void MainWindow::BuildShortcuts() {
    for (const ShortcutInfo& info : Shortcuts()) {
        // The key text is read as Latin-1 and also names the shortcut object. The id is captured
        // by value for the handler.
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(info.keys)), this);
        shortcut->setObjectName(QStringLiteral("shortcut_%1").arg(QString::fromLatin1(info.keys)));
        connect(shortcut, &QShortcut::activated, this, [this, id = info.id] { RunShortcut(id); });
    }
}

void MainWindow::RunShortcut(ShortcutId id) {
    // The selected strip is read once, before the switch; only the mute and solo cases use it.
    const int selected = console_.SelectedStrip();
    switch (id) {
        // Emitting the top bar's own signal sends the keys through the same handler as the tabs,
        // so the view-group rule and the row reset apply. The PageAux key asks for page 4, the
        // outputs page.
        case ShortcutId::PageInputs1To8: emit topBar_->pageRequested(1); break;
        case ShortcutId::PageInputs9To12: emit topBar_->pageRequested(2); break;
        case ShortcutId::PageAux: emit topBar_->pageRequested(4); break;
        case ShortcutId::Home: ShowStripsView(); break;
        case ShortcutId::ViewGroup1:
        case ShortcutId::ViewGroup2:
        case ShortcutId::ViewGroup3:
        case ShortcutId::ViewGroup4: {
            // Group numbers count from 1 and are worked out from the id's distance to ViewGroup1.
            // This assumes the four ids are consecutive in ShortcutId.
            const int group = static_cast<int>(id) - static_cast<int>(ShortcutId::ViewGroup1) + 1;
            // Pressing the key of the group already shown passes 0, which leaves the view group.
            ShowViewGroup(group == viewGroup_ ? 0 : group);
            break;
        }
        case ShortcutId::MuteSelected: console_.Strips().ToggleMute(selected); break;
        case ShortcutId::SoloSelected: console_.Strips().ToggleSolo(selected); break;
        case ShortcutId::ClearMute: console_.Strips().ClearMute(); break;
        case ShortcutId::ClearSolo: console_.Strips().ClearSolo(); break;
        case ShortcutId::Undo: console_.Undo(); break;
        case ShortcutId::Redo:
        case ShortcutId::RedoAlternative: console_.Redo(); break;
        case ShortcutId::NudgeUp:
        case ShortcutId::NudgeDown:
        case ShortcutId::NudgeUpPage:
        case ShortcutId::NudgeDownPage: {
            SkinSlider* target = SelectedSlider();
            if (!target) break;
            const bool page = id == ShortcutId::NudgeUpPage || id == ShortcutId::NudgeDownPage;
            const bool up = id == ShortcutId::NudgeUp || id == ShortcutId::NudgeUpPage;
            // A page nudge moves by the slider's own Page() value. For example, NudgeDownPage with
            // Page() of 10 calls Nudge(-10).
            const int steps = page ? target->Page() : 1;
            target->Nudge(up ? steps : -steps);
            break;
        }
    }
}

SkinSlider* MainWindow::SelectedSlider() const {
    // A fader or knob with the keyboard focus (an editor's, too) is the one meant.
    if (auto* focused = qobject_cast<SkinSlider*>(QApplication::focusWidget()); focused && focused->isVisible()) {
        return focused;
    }
    // Strip returns nullptr for a number outside both the input and output ranges. A hidden strip
    // gives no target either.
    StripWidget* strip = Strip(console_.SelectedStrip());
    if (!strip || !strip->isVisible()) return nullptr;
    // The console's selected control code picks the slider. Gain exists only on input strips; any
    // other code gives nullptr, and the nudge does nothing.
    switch (console_.SelectedCode()) {
        case kCodeVolume: return strip->Fader();
        case kCodePan: return strip->PanKnob();
        case kCodeGain:
            if (auto* input = qobject_cast<InputStripWidget*>(strip)) return input->GainSlider();
            return nullptr;
        default: return nullptr;
    }
}

void MainWindow::AskLegacyDatabase() {
    // The dialog opens in the folder last stored under "legacyDatabase".
    auto* dialog = new QFileDialog(this, MainTexts::tr("Old preset database"),
                                   settings_.Folder(QStringLiteral("legacyDatabase")),
                                   MainTexts::tr("Access database (*.mdb *.MDB *.accdb)"));
    dialog->setObjectName(QStringLiteral("legacyDatabaseDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // open() shows the dialog window-modal and returns at once. The chosen path arrives through
    // fileSelected, and the dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::ImportLegacyDatabase);
    dialog->open();
}

void MainWindow::ImportLegacyDatabase(const QString& path) {
    // The folder is saved before the import, so it is remembered even when the import is refused.
    settings_.SetFolder(QStringLiteral("legacyDatabase"), QFileInfo(path).absolutePath());
    // A refusal is shown through the console's message.
    const Result<LegacyImportReport> report = console_.Library().ImportLegacy(path);
    // Only a report that holds a value is shown here.
    if (report) ShowMessage(this, LegacyReportText(report.value()), MainTexts::tr("IMPORT"));
}

void MainWindow::BuildPanels() {
    // The side panel, like the top bar, is a child of the window, so the strip row scrolls under
    // it.
    sidePanel_ = new SidePanel(this);
    connect(sidePanel_, &SidePanel::deviceSettingRequested, this, [this] { ShowPage(page_, shownOutput_, kDeviceOverlay); });
    connect(sidePanel_, &SidePanel::aboutRequested, this, &MainWindow::aboutRequested);
    // The check mark is seeded from the settings before the toggle handler is connected.
    sidePanel_->PeakHoldAction()->setChecked(settings_.MeterPeakHold());
    connect(sidePanel_, &SidePanel::peakHoldToggled, this, [this](bool on) {
        settings_.SetMeterPeakHold(on);
        ApplyPeakHold();
    });
    connect(sidePanel_, &SidePanel::changeLogRequested, this, &MainWindow::ShowChangeLog);
    connect(sidePanel_, &SidePanel::languageRequested, this, &MainWindow::languageRequested);
    sidePanel_->SetNameEncodingMark(console_.CurrentNameEncoding());
    connect(sidePanel_, &SidePanel::importLegacyRequested, this, &MainWindow::AskLegacyDatabase);
    connect(sidePanel_, &SidePanel::nameEncodingRequested, this, [this](NameEncoding encoding) {
        // The console, the stored setting and the menu mark are updated together, so all three
        // agree.
        console_.SetNameEncoding(encoding);
        settings_.SetNames(encoding);
        sidePanel_->SetNameEncodingMark(encoding);
    });
    connect(sidePanel_, &SidePanel::clearMuteRequested, this, [this] { console_.Strips().ClearMute(); });
    connect(sidePanel_, &SidePanel::clearSoloRequested, this, [this] { console_.Strips().ClearSolo(); });
    connect(sidePanel_, &SidePanel::phantomRequested, this, [this] { ToggleOverlay(kPhantomOverlay); });
    connect(sidePanel_, &SidePanel::muteSetupRequested, this, [this] { ToggleOverlay(kMuteSetupOverlay); });
    connect(sidePanel_, &SidePanel::viewSetupRequested, this, [this] { ToggleOverlay(kViewSetupOverlay); });
    connect(sidePanel_, &SidePanel::controlSetupRequested, this, [this] { ToggleOverlay(kControlSetupOverlay); });
    connect(sidePanel_, &SidePanel::returnRequested, this, &MainWindow::ShowStripsView);
    connect(sidePanel_, &SidePanel::outputChosen, this, [this](int shown) {
        // Choosing an output also closes any overlay before the strips are shown again.
        shownOutput_ = shown;
        overlay_ = kNoOverlay;
        ShowStripsView();
    });
    connect(sidePanel_, &SidePanel::viewGroupPressed, this,
            [this](int group) { ShowViewGroup(group == viewGroup_ ? 0 : group); });

    devicePanel_ = new DevicePanel(console_, settings_, canvas_);
    // Connecting from the device panel always lands on page 1, at the start of the row.
    connect(devicePanel_, &DevicePanel::connectPressed, this, [this] {
        rowOffset_ = 0;
        ScrollHome();
        ShowPage(1, shownOutput_, kNoOverlay);
    });
    // The setup panels and the phantom panel sit on the canvas and stay hidden until their overlay
    // is chosen. The loop assumes every kind in kOverlayPanels has a panel in OverlayPanel.
    muteSetup_ = new GroupSetupPanel(console_, GroupKind::Mute, canvas_);
    viewSetup_ = new GroupSetupPanel(console_, GroupKind::View, canvas_);
    controlSetup_ = new GroupSetupPanel(console_, GroupKind::Control, canvas_);
    phantomPanel_ = new PhantomPanel(console_, canvas_);
    for (Overlay k : kOverlayPanels) OverlayPanel(k)->hide();
}

void MainWindow::ConnectConsole() {
    // A strip's own change and a change in its group link both redraw just that strip.
    connect(&console_, &Console::stripChanged, this, &MainWindow::RefreshStrip);
    connect(&console_.Groups(), &GroupActions::linkChanged, this, &MainWindow::RefreshStrip);
    connect(&console_, &Console::allChanged, this, &MainWindow::RefreshAllStrips);
    connect(&console_, &Console::readoutChanged, this, &MainWindow::UpdateReadout);
    connect(&console_.Groups(), &GroupActions::engagedChanged, topBar_, &TopBar::RefreshGroupButtons);
    // Meter reports can come 50 times a second; the screen follows at most every
    // kMeterFrameMs, always ending on the latest values.
    meterFrame_.setSingleShot(true);
    meterFrame_.setInterval(kMeterFrameMs);
    // The timer ends one frame after a repaint. If reports came in during that frame, it repaints
    // once with the latest values and starts again; if none came, it stays stopped. For example,
    // three reports inside one frame give one repaint at once and one more at its end.
    connect(&meterFrame_, &QTimer::timeout, this, [this] {
        if (!meterPending_) return;
        meterPending_ = false;
        RefreshMeters();
        meterFrame_.start();
    });
    // A second without a meter report: the meters fall and grey out instead of freezing.
    meterWatch_ = console_.Time().MakeTimer([this] { SetMetersStale(true); });
    connect(&console_, &Console::metersUpdated, this, [this] {
        meterWatch_->Start(kMeterSilenceMs);
        // The first report after a silence clears the grey state before any repaint.
        if (metersStale_) SetMetersStale(false);
        if (meterFrame_.isActive()) {
            meterPending_ = true;
            return;
        }
        RefreshMeters();
        meterFrame_.start();
    });
    connect(&console_, &Console::statusChanged, topBar_, &TopBar::RefreshStatus);
    connect(topBar_, &TopBar::clearSoloRequested, this, [this] { console_.Strips().ClearSolo(); });
    connect(&console_, &Console::message, this,
            [this](const QString& text, const QString& caption) { ShowMessage(this, text, caption); });
    // The mixer's settings differ from the console's: one notice, refreshed if already open.
    connect(&console_, &Console::mixerDiffers, this, [this](DifferenceCase why) {
        // An existing notice is looked up by the object name "differenceNotice". When one is found
        // it is given the new case; otherwise a new one is made with this window as parent.
        auto* notice = findChild<DifferenceNotice*>(QStringLiteral("differenceNotice"));
        if (notice) {
            notice->Show(why);
        } else {
            notice = new DifferenceNotice(console_, why, this);
        }
        notice->show();
        notice->raise();
    });
    // A recalled scene shows the mixer again, redrawn.
    connect(&console_.Library(), &LibraryActions::sceneRecalled, this, [this] {
        // The strips are shown again only when an overlay or an editor is up.
        if (overlay_ != kNoOverlay || viewMode_ != kStripsView) ShowStripsView();
    });
    // A reset (which releases the mute groups) starts over from the first page.
    connect(&console_.Maintenance(), &MaintenanceActions::stateReset, this, [this] {
        // Like a page change, the reset also puts the row and the scroll area back at their start.
        rowOffset_ = 0;
        ScrollHome();
        ShowPage(1, shownOutput_, kNoOverlay);
    });
}

// ---- Layout ----

void MainWindow::ApplyLayout(int clientWidth, int clientHeight) {
    // Every later placement reads these two stored sizes rather than the window's size.
    stripWidth_ = StripWidthFor(clientWidth);
    stripHeight_ = StripHeightFor(clientHeight);
    SizeCanvas();
}

void MainWindow::SizeCanvas() {
    // The canvas holds what lies left of the side panel; the top bar and side panel are the
    // window's own children, so they never scroll.
    const int sideX = SidePanelXIn(width(), stripWidth_);
    scroll_->setGeometry(0, 0, sideX, height());
    // The canvas is at least as tall as the viewport, so the skin colour fills the height even
    // when the strips are shorter.
    canvas_->resize(SidePanelX(stripWidth_), std::max(scroll_->maximumViewportSize().height(), kStripTop + stripHeight_));
    topBar_->setGeometry(0, 0, width(), kStripTop);
    // The scroll area is also a child of the window, so the top bar and side panel are raised over
    // it on every layout.
    topBar_->raise();
    sidePanel_->setGeometry(sideX, kStripTop, stripWidth_, stripHeight_);
    sidePanel_->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = StripWidthFor(width());
    const int h = StripHeightFor(height());
    // The row always returns to x = 0. When the strip size is unchanged, only the canvas and the
    // fixed panels are fitted to the new window.
    ScrollHome();
    if (w == stripWidth_ && h == stripHeight_) {
        SizeCanvas();
        return;
    }
    ApplyLayout(width(), height());
    // With a new strip size, whatever is showing is placed again with it: an open editor is
    // reopened on the same strip and kind.
    switch (viewMode_) {
        case kInputEditorView:
            ShowInputEditor(selectedInput_->Strip(), editorKind_);
            break;
        case kOutputEditorView:
            ShowOutputEditor(selectedOutput_->Strip() - kFirstOutputStrip, editorKind_);
            break;
        default:
            // A view group is redrawn only when no overlay covers it. Otherwise the page, with its
            // overlay if any, is placed again.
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
}

QWidget* MainWindow::OverlayPanel(Overlay overlay) const {
    // Returns nullptr for kNoOverlay and any other kind. ShowPage relies on this to treat an
    // unknown overlay as none.
    switch (overlay) {
        case kDeviceOverlay: return devicePanel_;
        case kMuteSetupOverlay: return muteSetup_;
        case kViewSetupOverlay: return viewSetup_;
        case kControlSetupOverlay: return controlSetup_;
        case kPhantomOverlay: return phantomPanel_;
        default: return nullptr;
    }
}

// Maps a strip number to its widget: an input directly, an output after subtracting
// kFirstOutputStrip. Any other number gives nullptr.
StripWidget* MainWindow::Strip(int strip) const {
    if (IsInputStrip(strip)) return inputs_[static_cast<size_t>(strip)];
    if (IsOutputStrip(strip)) return outputs_[static_cast<size_t>(strip - kFirstOutputStrip)];
    return nullptr;
}

void MainWindow::HideStripArea() {
    // Hides everything that can stand in the strip area: the strips, both editor copies, every
    // overlay panel and the editors. The top bar and side panel are left alone.
    for (StripWidget* s : inputs_) s->hide();
    for (StripWidget* s : outputs_) s->hide();
    selectedInput_->hide();
    selectedOutput_->hide();
    for (Overlay k : kOverlayPanels) OverlayPanel(k)->hide();
    if (editors_) editors_->HideAll();
}

void MainWindow::PlaceRow(const std::vector<int>& strips) {
    // The offset is kept inside the row first. A row of 8 or fewer strips always starts at 0,
    // while a row of 10 allows offsets 0 to 2.
    rowOffset_ = ClampRowOffset(rowOffset_, static_cast<int>(strips.size()));
    for (int i = 0; i < static_cast<int>(strips.size()); ++i) {
        StripWidget* strip = Strip(strips[static_cast<size_t>(i)]);
        // With offset 2, row entries 0 and 1 are hidden, entry 2 takes slot 0 and entry 9 takes
        // slot 7.
        const int slot = i - rowOffset_;
        if (slot < 0 || slot >= kVisibleStripSlots) {
            strip->hide();
            continue;
        }
        strip->setGeometry(StripX(slot, stripWidth_), kStripTop, stripWidth_, stripHeight_);
        // Meters are refreshed before show, so a strip never appears with levels from when it was
        // last visible.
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
    // The side panel's marks follow the current output, overlay and view group on every placement.
    sidePanel_->setGeometry(SidePanelXIn(width(), stripWidth_), kStripTop, stripWidth_, stripHeight_);
    sidePanel_->SetShownOutputMark(shownOutput_);
    sidePanel_->SetOverlayMark(overlay_);
    sidePanel_->SetViewGroupMark(viewGroup_);
    sidePanel_->show();
}

void MainWindow::PlaceOverlay(QWidget* panel) {
    // An overlay spans from x = 0 to the side panel's edge, at the strip height, and is raised
    // over the strips.
    panel->setGeometry(0, kStripTop, OverlayWidth(stripWidth_), stripHeight_);
    panel->show();
    panel->raise();
}

std::vector<int> MainWindow::CurrentRow() const {
    // Outside a view group the row is the page's strips. A view group's row is its member inputs
    // in strip order, stopping after kViewGroupMaxMembers.
    if (viewGroup_ == 0) return PageStrips(static_cast<Page>(page_));
    std::vector<int> members;
    const ViewGroup& group = console_.State().viewGroups[static_cast<size_t>(viewGroup_ - 1)];
    for (int i = 0; i < kInputStripCount && static_cast<int>(members.size()) < kViewGroupMaxMembers; ++i) {
        if (group.members[static_cast<size_t>(i)] != 0) members.push_back(i);
    }
    return members;
}

void MainWindow::ShowPage(int page, int shownOutput, Overlay overlay) {
    // The page is clamped to 1 to 4, so a request for page 7 shows the outputs page.
    page_ = std::clamp(page, 1, 4);
    shownOutput_ = shownOutput;
    overlay_ = OverlayPanel(overlay) ? overlay : kNoOverlay;
    viewMode_ = kStripsView;
    HideStripArea();
    if (overlay_ == kNoOverlay) {
        // Showing a page without an overlay leaves any view group. With an overlay, viewGroup_ is
        // kept, so ShowStripsView can return to the group when the overlay closes.
        viewGroup_ = 0;
        PlaceRow(CurrentRow());
        PlaceShownOutput();
    } else {
        // The overlay reaches the side panel's edge, over the shown output's place too.
        if (overlay_ == kDeviceOverlay) devicePanel_->ShowTab(devicePanel_->CurrentTab());
        PlaceOverlay(OverlayPanel(overlay_));
    }
    PlaceSide();
    topBar_->MarkPage(page_);
}

void MainWindow::ShowViewGroup(int group) {
    // Numbers outside 0 to kGroupCount are ignored; 0 leaves the view group and returns to the
    // current page.
    if (group < 0 || group > kGroupCount) return;
    if (group == 0) {
        viewGroup_ = 0;
        ShowPage(page_, shownOutput_, kNoOverlay);
        return;
    }
    // page_ is left unchanged, so leaving the group returns to the page that was shown before it.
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
    // Goes back to whichever row was last shown, the view group's or the page's.
    overlay_ = kNoOverlay;
    if (viewGroup_ != 0) {
        ShowViewGroup(viewGroup_);
    } else {
        ShowPage(page_, shownOutput_, kNoOverlay);
    }
}

void MainWindow::ToggleOverlay(Overlay overlay) {
    // Pressing the button of the overlay already open closes it.
    if (overlay_ == overlay) {
        ShowStripsView();
    } else {
        ShowPage(page_, shownOutput_, overlay);
    }
}

void MainWindow::ShowInputEditor(int input, EditorKind kind) {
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
    // The output shown beside the editor is the side panel's chosen output. When ShownOutputStrip
    // gives none, the first output strip is used.
    selectedOutput_->SetStrip(shown.value_or(kFirstOutputStrip));
    selectedOutput_->setGeometry(ShownOutputX(stripWidth_), kStripTop, stripWidth_, stripHeight_);
    selectedOutput_->RefreshMeters();
    selectedOutput_->show();
    // The editor fills the space between the input strip and the output strip, with a gap on each
    // side. With strips 121 wide, it starts at x = 123 and is 8 x 121 + 16 - 121 - 4 = 859 wide.
    editorArea_ = QRect(stripWidth_ + kStripGap, kStripTop, ShownOutputX(stripWidth_) - stripWidth_ - 2 * kStripGap,
                        stripHeight_);
    editorKind_ = kind;
    // Only a kind that IsOutputEditor rejects is passed to the host here; any other kind leaves
    // the area between the strips empty.
    if (!IsOutputEditor(kind)) editors_->Show(kind, input, editorArea_);
    PlaceSide();
}

void MainWindow::ShowOutputEditor(int output, EditorKind kind) {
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
    if (IsOutputEditor(kind)) editors_->Show(kind, output, editorArea_);
    PlaceSide();
}

void MainWindow::OpenEditor(EditorKind kind, int index) {
    // The kind alone decides whether index is read as an output number or an input number.
    ScrollHome();
    if (IsOutputEditor(kind)) {
        ShowOutputEditor(index, kind);
    } else {
        ShowInputEditor(index, kind);
    }
}

void MainWindow::SetEditorsAvailable(bool available) {
    // The window's flag gates editor requests from the strips, and each strip gets the same
    // setting, the two editor copies included.
    editorsAvailable_ = available;
    for (StripWidget* s : inputs_) s->SetEditorsAvailable(available);
    for (StripWidget* s : outputs_) s->SetEditorsAvailable(available);
    selectedInput_->SetEditorsAvailable(available);
    selectedOutput_->SetEditorsAvailable(available);
}

// ---- Strip dragging ----

void MainWindow::DragStarted(int globalX) {
    // Dragged measures the whole drag from this pointer position and offset, not from the last
    // step.
    dragStartX_ = globalX;
    dragStartOffset_ = rowOffset_;
}

void MainWindow::Dragged(int globalX) {
    if (viewMode_ != kStripsView || overlay_ != kNoOverlay) return;
    // The row follows the pointer in whole strip steps.
    const int steps = (globalX - dragStartX_) / (stripWidth_ + kStripGap);
    const std::vector<int> row = CurrentRow();
    const int offset = ClampRowOffset(dragStartOffset_ - steps, static_cast<int>(row.size()));
    // The row is placed again only when the clamped offset actually changed.
    if (offset == rowOffset_) return;
    rowOffset_ = offset;
    PlaceRow(row);
}

// ---- Refresh from MixerState ----

void MainWindow::RefreshStrip(int strip) {
    if (StripWidget* s = Strip(strip)) s->Refresh();
    // The editor copies are redrawn too when they show that strip.
    if (selectedInput_->Strip() == strip) selectedInput_->Refresh();
    if (selectedOutput_->Strip() == strip) selectedOutput_->Refresh();
    topBar_->RefreshTabLevel(strip);
    // Taking outputs to start at strip 18, as the layout header numbers them, strips 20 to 25 are
    // the outputs named on the side panel's buttons 3 to 8.
    if (strip >= 20 && strip <= 25) RefreshSideOutputs();
}

void MainWindow::RefreshAllStrips() {
    for (StripWidget* s : inputs_) s->Refresh();
    for (StripWidget* s : outputs_) s->Refresh();
    selectedInput_->Refresh();
    selectedOutput_->Refresh();
    // Every readout strip's small level on the page tabs is redrawn, along with the version, side
    // outputs, group buttons and status.
    for (int strip = 0; strip < kReadoutStripCount; ++strip) topBar_->RefreshTabLevel(strip);
    topBar_->RefreshVersion();
    RefreshSideOutputs();
    topBar_->RefreshGroupButtons();
    topBar_->RefreshStatus();
    // A view group's members may have changed with the state.
    if (viewGroup_ != 0 && overlay_ == kNoOverlay && viewMode_ == kStripsView) ShowViewGroup(viewGroup_);
}

void MainWindow::SetMetersStale(bool stale) {
    // The flag is stored so the next meter report knows to clear the grey state.
    metersStale_ = stale;
    for (StripWidget* s : inputs_) s->SetMetersStale(stale);
    for (StripWidget* s : outputs_) s->SetMetersStale(stale);
    selectedInput_->SetMetersStale(stale);
    selectedOutput_->SetMetersStale(stale);
    // The page tabs' small copies fall too; the next report fills them again.
    if (stale) topBar_->ClearTabMeters();
}

void MainWindow::RefreshMeters() {
    for (StripWidget* s : inputs_) {
        // Only visible strips are redrawn here; a hidden strip refreshes its meters when PlaceRow
        // or PlaceShownOutput shows it.
        if (s->isVisible()) s->RefreshMeters();
    }
    for (StripWidget* s : outputs_) {
        if (s->isVisible()) s->RefreshMeters();
    }
    if (selectedInput_->isVisible()) selectedInput_->RefreshMeters();
    if (selectedOutput_->isVisible()) selectedOutput_->RefreshMeters();
    topBar_->RefreshTabMeters();
}

void MainWindow::RefreshSideOutputs() {
    std::array<QString, 6> names;
    for (int shown = 3; shown <= 8; ++shown) {
        // ShownOutputStrip always has a value for 3 to 8, so the dereference holds. Shown button 3
        // is output 2, up to button 8 as output 7.
        const int output = *ShownOutputStrip(shown) - kFirstOutputStrip;
        names[static_cast<size_t>(shown - 3)] =
            QString::fromStdString(NameText(console_.State().outputs[static_cast<size_t>(output)].stripName));
    }
    sidePanel_->SetOutputNames(names);
}

void MainWindow::UpdateReadout() { topBar_->RefreshReadout(); }

// ---- The top bar's pieces ----

TextEntry* MainWindow::ValueBox() const { return topBar_->ValueBox(); }
// These accessors hand out the top bar's own widgets; the window holds no copies of them.
TextEntry* MainWindow::FrequencyBox() const { return topBar_->FrequencyBox(); }
ValueLabel* MainWindow::ReadoutName() const { return topBar_->ReadoutName(); }
ValueLabel* MainWindow::ReadoutLabel() const { return topBar_->ReadoutLabel(); }
ValueLabel* MainWindow::VersionLabel() const { return topBar_->VersionLabel(); }
PageTab* MainWindow::Tab(int page) const { return topBar_->Tab(page); }
SkinButton* MainWindow::OnlineLamp() const { return topBar_->OnlineLamp(); }
SkinButton* MainWindow::HomeButton() const { return topBar_->HomeButton(); }
SkinButton* MainWindow::MuteGroupButton(int group) const { return topBar_->MuteGroupButton(group); }
SkinButton* MainWindow::ControlGroupButton(int group) const { return topBar_->ControlGroupButton(group); }
ValueLabel* MainWindow::MuteGroupCaption() const { return topBar_->MuteGroupCaption(); }
ValueLabel* MainWindow::ControlGroupCaption() const { return topBar_->ControlGroupCaption(); }

// ---- Closing ----

void MainWindow::ApplyPeakHold() {
    // The stored setting is applied to every strip widget, the two editor copies included.
    const bool on = settings_.MeterPeakHold();
    for (StripWidget* s : inputs_) s->SetPeakHold(on);
    for (StripWidget* s : outputs_) s->SetPeakHold(on);
    selectedInput_->SetPeakHold(on);
    selectedOutput_->SetPeakHold(on);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Only once the link has reported it closed does a close get accepted.
    if (closeDone_) {
        event->accept();
        return;
    }
    // The meters are stopped and the socket released first; the window goes once that is done.
    event->ignore();
    // Repeated close requests while the link is shutting down do nothing more.
    if (closeStarted_) return;
    closeStarted_ = true;
    // The handler is connected before Close, so it is ready even if the link reports closed during
    // that call.
    connect(&console_.Link(), &DeviceLink::closed, this, [this] {
        closeDone_ = true;
        // Closes again, this time with closeDone_ set, so closeEvent accepts it.
        close();
    });
    console_.Close();
}

}  // namespace veldar::ui
