/*
 * Builds the per-strip columns of the mixer. A base StripWidget holds name, pan, mute, solo, fader
 * and meter. InputStripWidget adds editor buttons, preamp controls and a small EQ curve;
 * OutputStripWidget adds limiter, graphic EQ, a pick-up choice and a second meter. Moving a
 * control writes straight to console_.Strips(). Refresh reads console_.State() back into every
 * control and tooltip, Relabel sets texts and accessible names, and LayoutControls places
 * everything for the current size. A widget serves one strip kind, and left-button drags on its
 * background are reported as row drags.
 */
#include "ui/main/strip_widgets.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "console/console.h"
#include "console/group_actions.h"
#include "model/response_curves.h"
#include "model/scales.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/main/name_dialog.h"
#include "ui/meters/bar_chart.h"
#include "ui/meters/meter_feed.h"
#include "ui/meters/response_graph_view.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {

constexpr int kMargin = 4;
constexpr int kRowHeight = 26;
constexpr int kGap = 4;
constexpr int kMeterWidth = 14;
constexpr int32_t kUnityLevel = 60;  // 0 dB on the level scale

QString Shown(Scale scale, int32_t raw) { return QString::fromStdString(FormatValue(scale, raw)); }

// Pan as a desk shows it beside the device's number: L30, C, R30.
QString PanText(int32_t raw) {
    // Raw pan runs 0-200 with 100 at centre, so 70 reads L30, 100 reads C and 130 reads R30, each
    // after the scale's own text.
    const int32_t centre = 100;
    const QString side = raw == centre ? QStringLiteral("C")
                         : raw < centre ? QStringLiteral("L%1").arg(centre - raw)
                                        : QStringLiteral("R%1").arg(raw - centre);
    return QStringLiteral("%1  %2").arg(Shown(Scale::Pan, raw), side);
}

// Drag travel of the small rotary controls: a pixel per pan step (200 px end to end) and
// four per dB of gain; Shift makes either five times finer.
constexpr double kPanPixelsPerStep = 1.0;
constexpr double kGainPixelsPerStep = 4.0;

// What a control is, its value and how to work it, in one tooltip.
void Tip(QWidget* control, const QString& value, const QString& hint) {
    // Builds "name: value" followed by the hint on a new line. An empty value or hint drops its
    // separator as well. The name is read as it is at call time, so Relabel must have run first,
    // as both constructors and changeEvent arrange.
    QString text = control->accessibleName();
    if (!value.isEmpty()) text += QStringLiteral(": ") + value;
    if (!hint.isEmpty()) text += QLatin1Char('\n') + hint;
    control->setToolTip(text);
}

QString OnOff(bool on) { return on ? MainTexts::tr("on") : MainTexts::tr("off"); }

StripRef RefOf(int strip) {
    // Strip numbers from kFirstOutputStrip up are outputs, counted from 0 at that point; lower
    // numbers are inputs under their own number.
    return IsOutputStrip(strip) ? StripRef{StripKind::Output, strip - kFirstOutputStrip}
                                : StripRef{StripKind::Input, strip};
}

BarChart* NewMeter(QWidget* parent, const QString& objectName) {
    auto* meter = new BarChart(parent);
    meter->setObjectName(objectName);
    meter->SetSeriesCount(1);
    // One series on a 0-60 range; with six divisions a mark falls every 10 units.
    meter->SetSeriesRange(0, 0, 60);
    meter->SetBackground(CurrentSkin().meterTrack);
    meter->SetMargins(1, 1);
    meter->SetDivisions(6);  // every 10 dB, level with the fader's marks
    return meter;
}

}  // namespace

QColor GroupHighlight(int group) {
    const auto& colours = CurrentSkin().groupHighlights;
    // Groups 1-4 take the skin's colour at index group - 1; any other group gives an invalid
    // QColor.
    return group >= 1 && group <= 4 ? colours[static_cast<size_t>(group - 1)] : QColor();
}

// ---- Common to both kinds ----

StripWidget::StripWidget(Console& console, int strip, QWidget* parent)
    : QWidget(parent), console_(console), strip_(strip) {
    // Controls that clear to the window colour clear to the strip's.
    QPalette own = palette();
    // lighter(112) makes the output strip's colour 12% brighter than the panel colour inputs use.
    own.setColor(QPalette::Window, IsOutputStrip(strip) ? CurrentSkin().panel.lighter(112) : CurrentSkin().panel);
    setPalette(own);
}

StripWidget::~StripWidget() = default;

void StripWidget::SetStrip(int strip) {
    // Nothing to do for the same strip. A change of kind is refused, because each subclass built
    // only its own kind's controls.
    if (strip == strip_ || IsOutputStrip(strip) != IsOutputStrip(strip_)) return;
    strip_ = strip;
    // StripChanged runs first, so visibility and the gain range fit the new strip before Refresh
    // sets positions. Layout runs last because preamp rows may appear or vanish.
    StripChanged();
    Relabel();
    Refresh();
    LayoutControls();
}

void StripWidget::BuildCommonControls() {
    name_ = new SkinButton(QString(), this);
    name_->setObjectName(QStringLiteral("name"));
    connect(name_, &SkinButton::clicked, this, &StripWidget::ShowNameMenu);

    pan_ = new SkinSlider(Qt::Horizontal, this);
    pan_->setObjectName(QStringLiteral("pan"));
    pan_->SetKnob(true);
    // 0 to 200 matches PanText, where 100 is centre.
    pan_->SetRange(0, 200);
    pan_->SetPage(10);
    pan_->SetRelativeDrag(kPanPixelsPerStep);
    // Each drag step is sent at once, so the device follows the pointer.
    connect(pan_, &SkinSlider::moved, this, [this](int position) { console_.Strips().SetPan(strip_, position); });
    connect(pan_, &SkinSlider::released, this, [this](int position) {
        // A drag already stored every step; a key step has not.
        const auto& s = console_.State();
        // Reads the stored pan for this strip's kind; sending only on a mismatch avoids repeating
        // the last drag step.
        const int32_t held = IsOutputStrip(strip_) ? s.outputs[static_cast<size_t>(strip_ - kFirstOutputStrip)].pan
                                                   : s.inputs[static_cast<size_t>(strip_)].pan;
        if (position != held) console_.Strips().SetPan(strip_, position);
    });
    connect(pan_, &SkinSlider::doubleClicked, this, [this](int) { console_.Strips().CenterPan(strip_); });
    panValue_ = new ValueLabel(this);
    panValue_->setObjectName(QStringLiteral("panValue"));

    mute_ = new SkinButton(QString(), this);
    mute_->setObjectName(QStringLiteral("mute"));
    mute_->SetAccent(CurrentSkin().accentMute);
    connect(mute_, &SkinButton::clicked, this, [this] { console_.Strips().ToggleMute(strip_); });
    solo_ = new SkinButton(QString(), this);
    solo_->setObjectName(QStringLiteral("solo"));
    solo_->SetAccent(CurrentSkin().accentSolo);
    connect(solo_, &SkinButton::clicked, this, [this] { console_.Strips().ToggleSolo(strip_); });

    fader_ = new SkinSlider(Qt::Vertical, this);
    fader_->setObjectName(QStringLiteral("fader"));
    fader_->SetRange(0, 70);  // the top is +10 dB
    fader_->SetPage(5);
    // Drag positions and the final position go to separate console calls.
    connect(fader_, &SkinSlider::moved, this, [this](int position) { console_.Strips().MoveFader(strip_, position); });
    connect(fader_, &SkinSlider::released, this,
            [this](int position) { console_.Strips().ReleaseFader(strip_, position); });
    // A double click puts the fader at 0 dB, as on a desk.
    connect(fader_, &SkinSlider::doubleClicked, this, [this](int) {
        // Converts the 0 dB level to a fader position with the same conversion Refresh uses.
        console_.Strips().ReleaseFader(strip_, FaderPositionFromLevel(kUnityLevel));
    });
    // dB beside the groove; the meters beside it read on the same lines.
    QList<SkinSlider::ScaleMark> marks;
    // Makes eight marks, +10 down to -60 dB, at the fader positions of levels 70 down to 0; for
    // example, db -20 is level 40. Only positive values get a plus sign.
    for (int db = 10; db >= -60; db -= 10) {
        marks.push_back({FaderPositionFromLevel(kUnityLevel + db),
                         db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db)});
    }
    fader_->SetScaleMarks(marks);
    faderValue_ = new ValueLabel(this);
    faderValue_->setObjectName(QStringLiteral("faderValue"));
    meter_ = NewMeter(this, QStringLiteral("meter"));
}

void StripWidget::RefreshCommon(const FixedName& name, int mute, int solo, int volume, int pan) {
    name_->setText(QString::fromStdString(NameText(name)));
    mute_->SetLit(mute != 0);
    solo_->SetLit(solo != 0);
    fader_->SetPosition(FaderPositionFromLevel(volume));
    faderValue_->SetPlainText(Shown(Scale::Level, volume));
    pan_->SetPosition(pan);
    panValue_->SetPlainText(PanText(pan));
    RefreshLinkMarker();
    const QString level = Shown(Scale::Level, volume);
    Tip(name_, name_->text(), MainTexts::tr("Click to rename the strip"));
    Tip(fader_, level,
        MainTexts::tr("Drag, wheel or Ctrl+Up/Down for one step; double click for 0 dB"));
    Tip(faderValue_, level, QString());
    Tip(pan_, PanText(pan),
        MainTexts::tr("Drag up or right for R, down or left for L; Shift for fine steps; double click "
                      "to centre"));
    Tip(panValue_, PanText(pan), QString());
    Tip(mute_, OnOff(mute != 0), MainTexts::tr("Click to mute or unmute (Alt+M on the selected strip)"));
    Tip(solo_, OnOff(solo != 0), MainTexts::tr("Click to solo or unsolo (Alt+S on the selected strip)"));
    Tip(meter_, QString(), MainTexts::tr("Level meter: a mark every 10 dB, 0 dB at the top"));
}

void StripWidget::RefreshLinkMarker() {
    const StripLink& link = console_.Groups().LinkOf(RefOf(strip_));
    // Only a linked strip changes the accent; an unlinked strip is just unlit and keeps its last
    // accent.
    if (link.Linked()) name_->SetAccent(GroupHighlight(link.group));
    name_->SetLit(link.Linked());
}

void StripWidget::ShowNameMenu() {
    // Built on each click and deleted when it closes; popup does not block.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("nameMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* rename = menu->addAction(MainTexts::tr("NAME"));
    connect(rename, &QAction::triggered, this, [this] {
        // The dialog starts from the caption as shown, and its callback renames this strip in the
        // console.
        NameDialog::Ask(this, name_->text(), [this](const QString& text) { console_.Strips().RenameStrip(strip_, text); });
    });
    menu->popup(QCursor::pos());
}

void StripWidget::LayoutFaderArea(int top, BarChart* secondMeter) {
    const int w = width();
    const int valueHeight = 22;
    const int bottom = height() - kMargin;
    faderValue_->setGeometry(kMargin, top, w - 2 * kMargin, valueHeight);
    const int areaTop = top + valueHeight + kGap;
    // The fader area is at least 40 px high even in a strip too short for it.
    const int areaHeight = std::max(40, bottom - areaTop);
    const int meters = secondMeter ? 2 : 1;
    const int meterSpace = meters * (kMeterWidth + kGap);
    // At width 60, one meter takes 18 px and leaves 60 - 8 - 18 = 34 px for the fader; two meters
    // would leave 16, which is raised to 30.
    const int faderWidth = std::max(30, w - 2 * kMargin - meterSpace);
    fader_->setGeometry(kMargin, areaTop, faderWidth, areaHeight);
    const int meterX = kMargin + faderWidth + kGap;
    // The meter spans the fader's 0 dB to -60 dB marks (its bar has a pixel of margin).
    const int meterTop = areaTop + fader_->ThumbCentre(FaderPositionFromLevel(kUnityLevel)) - 1;
    const int meterBottom = areaTop + fader_->ThumbCentre(FaderPositionFromLevel(0)) + 1;
    // The +1 counts both end pixels, and a height under 20 is raised to 20.
    const int meterHeight = std::max(20, meterBottom - meterTop + 1);
    meter_->setGeometry(meterX, meterTop, kMeterWidth, meterHeight);
    if (secondMeter) secondMeter->setGeometry(meterX + kMeterWidth + kGap, meterTop, kMeterWidth, meterHeight);
}

void StripWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Relabel();
        Refresh();  // the tooltips carry translated values
    }
    QWidget::changeEvent(event);
}

void StripWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void StripWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Skin& skin = CurrentSkin();
    // Outputs a shade lighter, so the two kinds read apart at a glance.
    painter.fillRect(rect(), palette().window());
    painter.setPen(skin.border);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void StripWidget::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to QWidget; a left press starts a row drag at its global x.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    emit rowDragStarted(static_cast<int>(event->globalPosition().x()));
}

void StripWidget::mouseMoveEvent(QMouseEvent* event) {
    // A move counts only while this strip's own drag is on and the left button is still held.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        emit rowDragged(static_cast<int>(event->globalPosition().x()));
    }
}

void StripWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release ends the drag, so releasing another button mid-drag leaves it running.
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        emit rowDragReleased();
    }
}

// ---- Input strips ----

InputStripWidget::InputStripWidget(Console& console, int input, QWidget* parent)
    : StripWidget(console, input, parent), graph_(std::make_unique<ResponseGraph>()) {
    setObjectName(QStringLiteral("input%1").arg(input));
    // Common controls come first, because Relabel and Refresh below use them.
    BuildCommonControls();

    curve_ = new ResponseGraphView(this);
    curve_->setObjectName(QStringLiteral("eqCurve"));
    // The filter turns a press on the curve into an editor request; see eventFilter.
    curve_->installEventFilter(this);
    dynamics_ = new SkinButton(QString(), this);
    dynamics_->setObjectName(QStringLiteral("dynamics"));
    effect_ = new SkinButton(QString(), this);
    effect_->setObjectName(QStringLiteral("effect"));
    matrix_ = new SkinButton(QString(), this);
    matrix_->setObjectName(QStringLiteral("matrix"));
    connect(dynamics_, &SkinButton::clicked, this, [this] { emit editorRequested(strip_, EditorKind::Dynamics); });
    connect(effect_, &SkinButton::clicked, this, [this] { emit editorRequested(strip_, EditorKind::Effects); });
    connect(matrix_, &SkinButton::clicked, this, [this] { emit editorRequested(strip_, EditorKind::Sends); });

    phantom_ = new SkinButton(QString(), this);
    phantom_->setObjectName(QStringLiteral("phantom"));
    phantom_->SetAccent(CurrentSkin().accentPhantom);
    connect(phantom_, &SkinButton::clicked, this, [this] { console_.Strips().TogglePhantom(strip_); });
    sourceCaption_ = new ValueLabel(this);
    sourceCaption_->setObjectName(QStringLiteral("sourceCaption"));
    source_ = new SkinDropDown(this);
    source_->setObjectName(QStringLiteral("source"));
    // A refused Dante input is put back by the refresh that follows.
    connect(source_, &SkinDropDown::chosen, this, [this](int row) { console_.Strips().SelectSource(strip_, row); });

    gain_ = new SkinSlider(Qt::Vertical, this);
    gain_->setObjectName(QStringLiteral("gain"));
    gain_->SetKnob(true);
    gain_->SetPage(5);
    gain_->SetRelativeDrag(kGainPixelsPerStep);
    connect(gain_, &SkinSlider::moved, this,
            [this](int position) { console_.Strips().SetGainPosition(strip_, position); });
    connect(gain_, &SkinSlider::released, this, [this](int position) {
        const auto& in = console_.State().inputs[static_cast<size_t>(strip_)];
        // Compares with the stored gain turned back into a position under this strip's maximum, so
        // a release on an already stored value sends nothing.
        if (position != PreampPositionFromGain(in.inputGain, PreampGainMaximum(strip_))) {
            console_.Strips().SetGainPosition(strip_, position);
        }
    });
    gainValue_ = new ValueLabel(this);
    gainValue_->setObjectName(QStringLiteral("gainValue"));

    // Editors start disabled until the owner calls SetEditorsAvailable(true).
    SetEditorsAvailable(false);
    StripChanged();
    Relabel();
    Refresh();
}

InputStripWidget::~InputStripWidget() = default;

// Only strips below kChannelCount have phantom, source and gain controls.
bool InputStripWidget::HasPreamp() const { return strip_ >= 0 && strip_ < kChannelCount; }

void InputStripWidget::StripChanged() {
    setWindowTitle(QStringLiteral("Input  %1").arg(strip_ + 1));
    const bool preamp = HasPreamp();
    // The controls are hidden rather than deleted, so a later SetStrip to a preamp strip can show
    // them again.
    for (QWidget* w : std::initializer_list<QWidget*>{phantom_, sourceCaption_, source_, gain_, gainValue_}) {
        w->setVisible(preamp);
    }
    // The gain range depends on the strip, so it is reset on every strip change.
    if (preamp) gain_->SetRange(0, PreampGainMaximum(strip_));
}

void InputStripWidget::SetEditorsAvailable(bool available) {
    editorsAvailable_ = available;
    // The flag is kept as well as the enabled state because eventFilter checks it before opening
    // the EQ editor.
    for (SkinButton* b : {dynamics_, effect_, matrix_}) b->setEnabled(available);
    curve_->setEnabled(available);
}

bool InputStripWidget::eventFilter(QObject* watched, QEvent* event) {
    // The small curve opens the parametric EQ editor.
    if (watched == curve_ && event->type() == QEvent::MouseButtonPress && editorsAvailable_) {
        // Returning true consumes the press, so the curve view does not handle it as well.
        emit editorRequested(strip_, EditorKind::Peq);
        return true;
    }
    return StripWidget::eventFilter(watched, event);
}

void InputStripWidget::Relabel() {
    const QString strip = QString::number(strip_ + 1);
    mute_->setText(MainTexts::tr("MUTE"));
    solo_->setText(MainTexts::tr("SOLO"));
    phantom_->setText(MainTexts::tr("48V"));
    dynamics_->setText(MainTexts::tr("DYN"));
    effect_->setText(MainTexts::tr("EFFECT", "strip"));
    matrix_->setText(MainTexts::tr("MATRIX"));
    sourceCaption_->SetPlainText(MainTexts::tr("SOURCE"));
    // Five rows: row 0 is analog and rows 1-4 are D1-D4. The list is rebuilt here so the first row
    // follows the language.
    source_->SetItems({MainTexts::tr("ANALOG"), QStringLiteral("D1"), QStringLiteral("D2"),
                       QStringLiteral("D3"), QStringLiteral("D4")});
    const auto& in = console_.State().inputs[static_cast<size_t>(strip_)];
    // A stored source outside 0-4 shows as the nearest row, so 7 shows as D4.
    source_->SetCurrentIndex(std::clamp<int32_t>(in.source, 0, 4));
    // Accessible names say which strip a control belongs to.
    const QString of = MainTexts::tr("input %1").arg(strip);
    name_->setAccessibleName(MainTexts::tr("Name of %1").arg(of));
    fader_->setAccessibleName(MainTexts::tr("Fader of %1").arg(of));
    pan_->setAccessibleName(MainTexts::tr("Pan of %1").arg(of));
    mute_->setAccessibleName(MainTexts::tr("Mute of %1").arg(of));
    solo_->setAccessibleName(MainTexts::tr("Solo of %1").arg(of));
    meter_->setAccessibleName(MainTexts::tr("Meter of %1").arg(of));
    faderValue_->setAccessibleName(MainTexts::tr("Level of %1").arg(of));
    panValue_->setAccessibleName(MainTexts::tr("Pan value of %1").arg(of));
    phantom_->setAccessibleName(MainTexts::tr("48 V of %1").arg(of));
    source_->setAccessibleName(MainTexts::tr("Source of %1").arg(of));
    sourceCaption_->setAccessibleName(MainTexts::tr("SOURCE"));
    gain_->setAccessibleName(MainTexts::tr("Gain of %1").arg(of));
    gainValue_->setAccessibleName(MainTexts::tr("Gain value of %1").arg(of));
    curve_->setAccessibleName(MainTexts::tr("Equaliser of %1").arg(of));
    dynamics_->setAccessibleName(MainTexts::tr("Dynamics of %1").arg(of));
    effect_->setAccessibleName(MainTexts::tr("Effects of %1").arg(of));
    matrix_->setAccessibleName(MainTexts::tr("Sends of %1").arg(of));
}

void InputStripWidget::Refresh() {
    const auto& in = console_.State().inputs[static_cast<size_t>(strip_)];
    RefreshCommon(in.stripName, in.mute, in.solo, in.volume, in.pan);
    // The preamp controls are hidden on other strips, so they are refreshed only here; the curve
    // and editor tips are refreshed for every strip.
    if (HasPreamp()) {
        const int32_t maximum = PreampGainMaximum(strip_);
        phantom_->SetLit(in.phantom != 0);
        source_->SetCurrentIndex(std::clamp<int32_t>(in.source, 0, 4));
        gain_->SetPosition(PreampPositionFromGain(in.inputGain, maximum));
        gainValue_->SetPlainText(Shown(Scale::PreampGain, in.inputGain) + QStringLiteral(" dB"));
        Tip(phantom_, OnOff(in.phantom != 0), MainTexts::tr("Click to switch 48 V phantom power"));
        Tip(source_, source_->CurrentText(),
            MainTexts::tr("Click, then choose; the wheel changes it only after a click"));
        Tip(gain_, gainValue_->Text(),
            MainTexts::tr("Drag up or down, 4 px per dB; Shift for fine steps; wheel 1 dB"));
        Tip(gainValue_, gainValue_->Text(), QString());
        sourceCaption_->setToolTip(source_->toolTip());
    }
    const QString opens = MainTexts::tr("Click to open the editor");
    Tip(curve_, QString(), opens);
    Tip(dynamics_, QString(), opens);
    Tip(effect_, QString(), opens);
    Tip(matrix_, QString(), opens);
    // The mini curve is rebuilt from this input's state on every Refresh, with axes off, and
    // recomputed before the view takes it.
    LoadInputEqGraph(*graph_, in, strip_);
    graph_->axes.showAxes = false;
    Recompute(*graph_);
    curve_->SetGraph(*graph_);
}

void StripWidget::SetMetersStale(bool stale) { meter_->SetStale(stale); }

void StripWidget::SetPeakHold(bool on) {
    meter_->SetPeakHold(on);
    // An output strip also has a right meter. On an input strip the cast fails and only the one
    // meter changes.
    if (auto* out = qobject_cast<OutputStripWidget*>(this)) out->RightMeter()->SetPeakHold(on);
}

void OutputStripWidget::SetMetersStale(bool stale) {
    meter_->SetStale(stale);
    meterRight_->SetStale(stale);
}

void InputStripWidget::RefreshMeters() {
    meter_->SetLevel(0, MeterStep(console_.State().inputs[static_cast<size_t>(strip_)].meter));
}

void InputStripWidget::LayoutControls() {
    const int w = width() - 2 * kMargin;
    int y = kMargin;
    name_->setGeometry(kMargin, y, w, kRowHeight);
    y += kRowHeight + kGap;
    curve_->setGeometry(kMargin, y, w, 48);
    y += 48 + kGap;
    // Three buttons with the last taking the rest: at w 93, third is (93 - 8) / 3 = 28 and MATRIX
    // gets 93 - 64 = 29.
    const int third = (w - 2 * kGap) / 3;
    dynamics_->setGeometry(kMargin, y, third, kRowHeight);
    effect_->setGeometry(kMargin + third + kGap, y, third, kRowHeight);
    matrix_->setGeometry(kMargin + 2 * (third + kGap), y, w - 2 * (third + kGap), kRowHeight);
    y += kRowHeight + kGap;
    if (HasPreamp()) {
        const int half = (w - kGap) / 2;
        phantom_->setGeometry(kMargin, y, half, kRowHeight);
        sourceCaption_->setGeometry(kMargin + half + kGap, y, w - half - kGap, kRowHeight);
        y += kRowHeight + kGap;
        source_->setGeometry(kMargin, y, w, kRowHeight);
        // The popup is sized for five rows of 24 px plus 4.
        source_->SetPopupSize(w, 5 * 24 + 4);
        y += kRowHeight + kGap;
        gain_->setGeometry(kMargin, y, 44, 44);
        gainValue_->setGeometry(kMargin + 48, y + 10, w - 48, 24);
        y += 44 + kGap;
    }
    pan_->setGeometry(kMargin + (w - 48) / 2, y, 48, 48);
    y += 48;
    panValue_->setGeometry(kMargin, y, w, 20);
    y += 20 + kGap;
    const int half = (w - kGap) / 2;
    // MUTE and SOLO are 4 px taller than the other rows.
    mute_->setGeometry(kMargin, y, half, kRowHeight + 4);
    solo_->setGeometry(kMargin + half + kGap, y, w - half - kGap, kRowHeight + 4);
    y += kRowHeight + 4 + kGap;
    // An input strip has no second meter.
    LayoutFaderArea(y, nullptr);
}

// ---- Output strips ----

OutputStripWidget::OutputStripWidget(Console& console, int output, QWidget* parent)
    : StripWidget(console, kFirstOutputStrip + output, parent) {
    setObjectName(QStringLiteral("output%1").arg(output));
    BuildCommonControls();
    // The second meter is made after the common controls and stands to the right of meter_.
    meterRight_ = NewMeter(this, QStringLiteral("meterRight"));

    limiter_ = new SkinButton(QString(), this);
    limiter_->setObjectName(QStringLiteral("limiter"));
    graphicEq_ = new SkinButton(QString(), this);
    graphicEq_->setObjectName(QStringLiteral("graphicEq"));
    connect(limiter_, &SkinButton::clicked, this, [this] { emit editorRequested(strip_, EditorKind::Limiter); });
    connect(graphicEq_, &SkinButton::clicked, this, [this] { emit editorRequested(strip_, EditorKind::GraphicEq); });

    pickup_ = new SkinDropDown(this);
    pickup_->setObjectName(QStringLiteral("pickup"));
    // The row number goes to the console as chosen; Refresh maps pickupPoint 1-3 back onto rows
    // 0-2.
    connect(pickup_, &SkinDropDown::chosen, this, [this](int row) { console_.Strips().SelectPickup(Output(), row); });

    SetEditorsAvailable(false);
    StripChanged();
    Relabel();
    Refresh();
}

// The output index counts from 0; strip numbers are offset by kFirstOutputStrip.
int OutputStripWidget::Output() const { return strip_ - kFirstOutputStrip; }

void OutputStripWidget::StripChanged() {
    setWindowTitle(QStringLiteral("Output  %1").arg(Output() + 1));
}

void OutputStripWidget::SetEditorsAvailable(bool available) {
    limiter_->setEnabled(available);
    graphicEq_->setEnabled(available);
}

void OutputStripWidget::Relabel() {
    mute_->setText(MainTexts::tr("MUTE"));
    solo_->setText(MainTexts::tr("SOLO"));
    limiter_->setText(MainTexts::tr("LIMIT"));
    graphicEq_->setText(MainTexts::tr("GEQ"));
    pickup_->SetItems({MainTexts::tr("PRE FADER"), MainTexts::tr("POST FADER"), MainTexts::tr("PRE DSP")});
    const auto& out = console_.State().outputs[static_cast<size_t>(Output())];
    // pickupPoint 1 shows PRE FADER, 2 POST FADER and 3 PRE DSP; a value outside 1-3 shows the
    // nearest row.
    pickup_->SetCurrentIndex(std::clamp<int32_t>(out.pickupPoint - 1, 0, 2));
    const QString of = MainTexts::tr("output %1").arg(Output() + 1);
    name_->setAccessibleName(MainTexts::tr("Name of %1").arg(of));
    fader_->setAccessibleName(MainTexts::tr("Fader of %1").arg(of));
    pan_->setAccessibleName(MainTexts::tr("Pan of %1").arg(of));
    mute_->setAccessibleName(MainTexts::tr("Mute of %1").arg(of));
    solo_->setAccessibleName(MainTexts::tr("Solo of %1").arg(of));
    meter_->setAccessibleName(MainTexts::tr("Meter of %1").arg(of));
    meterRight_->setAccessibleName(MainTexts::tr("Right meter of %1").arg(of));
    faderValue_->setAccessibleName(MainTexts::tr("Level of %1").arg(of));
    panValue_->setAccessibleName(MainTexts::tr("Pan value of %1").arg(of));
    pickup_->setAccessibleName(MainTexts::tr("Pick-up point of %1").arg(of));
    limiter_->setAccessibleName(MainTexts::tr("Limiter of %1").arg(of));
    graphicEq_->setAccessibleName(MainTexts::tr("Graphic EQ of %1").arg(of));
}

void OutputStripWidget::Refresh() {
    const auto& out = console_.State().outputs[static_cast<size_t>(Output())];
    RefreshCommon(out.stripName, out.mute, out.solo, out.volume, out.pan);
    // Set again on each refresh, so a change made elsewhere shows.
    pickup_->SetCurrentIndex(std::clamp<int32_t>(out.pickupPoint - 1, 0, 2));
    Tip(pickup_, pickup_->CurrentText(), MainTexts::tr("Where the bus takes its signal; click, then choose"));
    Tip(meterRight_, QString(), MainTexts::tr("Level meter: a mark every 10 dB, 0 dB at the top"));
    const QString opens = MainTexts::tr("Click to open the editor");
    Tip(limiter_, QString(), opens);
    Tip(graphicEq_, QString(), opens);
}

void OutputStripWidget::RefreshMeters() {
    // Every output strip has two meters: MAIN its two sides, a mono bus its one level twice.
    const OutputMeterPair pair = OutputMeters(console_.State(), Output());
    meter_->SetLevel(0, pair.left);
    meterRight_->SetLevel(0, pair.right);
}

void OutputStripWidget::LayoutControls() {
    const int w = width() - 2 * kMargin;
    int y = kMargin;
    name_->setGeometry(kMargin, y, w, kRowHeight);
    y += kRowHeight + kGap;
    const int half = (w - kGap) / 2;
    limiter_->setGeometry(kMargin, y, half, kRowHeight);
    graphicEq_->setGeometry(kMargin + half + kGap, y, w - half - kGap, kRowHeight);
    y += kRowHeight + kGap;
    pickup_->setGeometry(kMargin, y, w, kRowHeight);
    // The popup is sized for three rows of 24 px plus 4.
    pickup_->SetPopupSize(w, 3 * 24 + 4);
    y += kRowHeight + kGap;
    pan_->setGeometry(kMargin + (w - 48) / 2, y, 48, 48);
    y += 48;
    panValue_->setGeometry(kMargin, y, w, 20);
    y += 20 + kGap;
    mute_->setGeometry(kMargin, y, half, kRowHeight + 4);
    solo_->setGeometry(kMargin + half + kGap, y, w - half - kGap, kRowHeight + 4);
    y += kRowHeight + 4 + kGap;
    // The right meter goes beside meter_, both spanning the fader's 0 to -60 dB marks.
    LayoutFaderArea(y, meterRight_);
}

}  // namespace veldar::ui
