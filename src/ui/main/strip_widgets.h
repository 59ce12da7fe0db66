// The channel strip windows: one per input strip and one per output strip. A strip holds no
// parameter: each control calls the Console, and Refresh() redraws from MixerState.
#pragma once

#include <QColor>
#include <QWidget>
#include <memory>

#include "console/editor_kind.h"
#include "model/mixer_state.h"

namespace veldar {
class Console;
struct ResponseGraph;
}  // namespace veldar

namespace veldar::ui {

class BarChart;
class ResponseGraphView;
class SkinButton;
class SkinDropDown;
class SkinSlider;
class ValueLabel;

// Highlight of a linked strip's name, per control group 1-4.
QColor GroupHighlight(int group);

class StripWidget : public QWidget {
    Q_OBJECT
public:
    StripWidget(Console& console, int strip, QWidget* parent);
    ~StripWidget() override;

    // The strip as the readout numbers it: inputs 0-17, outputs 18-27.
    int Strip() const { return strip_; }
    // Shows another strip of the same kind (the selected strips beside an editor).
    void SetStrip(int strip);

    // Every control from MixerState, and the control-group marker.
    virtual void Refresh() = 0;
    // The strip's meters from MixerState, clamped to 0..70.
    virtual void RefreshMeters() = 0;
    // No meter report for a while: the meters show no level, greyed.
    virtual void SetMetersStale(bool stale);
    // Peak line and clip cap on the strip's meters (a setting; plain bars when off).
    void SetPeakHold(bool on);
    // Editor buttons are live once editors exist to open.
    virtual void SetEditorsAvailable(bool available) = 0;

    SkinSlider* Fader() const { return fader_; }
    SkinSlider* PanKnob() const { return pan_; }
    SkinButton* MuteButton() const { return mute_; }
    SkinButton* SoloButton() const { return solo_; }
    SkinButton* NameButton() const { return name_; }
    BarChart* Meter() const { return meter_; }

signals:
    // Pressing on the strip's background and moving scrolls the page's row.
    void rowDragStarted(int globalX);
    void rowDragged(int globalX);
    void rowDragReleased();
    // An editor button of the strip.
    void editorRequested(int strip, veldar::EditorKind kind);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    virtual void Relabel() = 0;
    virtual void LayoutControls() = 0;
    virtual void StripChanged() {}
    // The controls every strip has, wired to the Console.
    void BuildCommonControls();
    void RefreshCommon(const FixedName& name, int mute, int solo, int volume, int pan);
    void RefreshLinkMarker();
    void ShowNameMenu();
    // Lays the fader, its value and the meters out in the rectangle left below `top`.
    void LayoutFaderArea(int top, BarChart* secondMeter);

    Console& console_;
    int strip_;
    bool dragging_ = false;

    SkinButton* name_ = nullptr;
    SkinSlider* pan_ = nullptr;
    ValueLabel* panValue_ = nullptr;
    SkinButton* mute_ = nullptr;
    SkinButton* solo_ = nullptr;
    SkinSlider* fader_ = nullptr;
    ValueLabel* faderValue_ = nullptr;
    BarChart* meter_ = nullptr;
};

class InputStripWidget : public StripWidget {
    Q_OBJECT
public:
    // `input` 0-17.
    InputStripWidget(Console& console, int input, QWidget* parent = nullptr);
    ~InputStripWidget() override;

    int Input() const { return strip_; }
    void Refresh() override;
    void RefreshMeters() override;
    void SetEditorsAvailable(bool available) override;

    SkinSlider* GainSlider() const { return gain_; }
    SkinButton* PhantomButton() const { return phantom_; }
    SkinDropDown* SourceList() const { return source_; }
    ResponseGraphView* EqCurve() const { return curve_; }
    SkinButton* DynamicsButton() const { return dynamics_; }
    SkinButton* EffectButton() const { return effect_; }
    SkinButton* MatrixButton() const { return matrix_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Relabel() override;
    void LayoutControls() override;
    void StripChanged() override;

private:
    bool HasPreamp() const;

    SkinButton* dynamics_ = nullptr;
    ResponseGraphView* curve_ = nullptr;
    SkinButton* effect_ = nullptr;
    SkinButton* matrix_ = nullptr;
    SkinButton* phantom_ = nullptr;
    ValueLabel* sourceCaption_ = nullptr;
    SkinDropDown* source_ = nullptr;
    SkinSlider* gain_ = nullptr;
    ValueLabel* gainValue_ = nullptr;
    bool editorsAvailable_ = false;
    std::unique_ptr<ResponseGraph> graph_;
};

class OutputStripWidget : public StripWidget {
    Q_OBJECT
public:
    // `output` 0-9.
    OutputStripWidget(Console& console, int output, QWidget* parent = nullptr);

    int Output() const;
    void Refresh() override;
    void RefreshMeters() override;
    void SetEditorsAvailable(bool available) override;

    SkinDropDown* PickupList() const { return pickup_; }
    BarChart* RightMeter() const { return meterRight_; }
    void SetMetersStale(bool stale) override;
    SkinButton* LimiterButton() const { return limiter_; }
    SkinButton* GraphicEqButton() const { return graphicEq_; }

protected:
    void Relabel() override;
    void LayoutControls() override;
    void StripChanged() override;

private:
    SkinButton* limiter_ = nullptr;
    SkinButton* graphicEq_ = nullptr;
    SkinDropDown* pickup_ = nullptr;
    BarChart* meterRight_ = nullptr;
};

}  // namespace veldar::ui
