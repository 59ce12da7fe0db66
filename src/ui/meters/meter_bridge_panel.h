// The main window's meter bridge: every input-side strip's level and every bus output's level
// side by side, each row captioned. Fed from one meter report at a time.
#pragma once

#include <QWidget>

#include "model/mixer_state.h"

class QLabel;

namespace veldar::ui {

class MeterBridge;

class MeterBridgePanel : public QWidget {
    Q_OBJECT

public:
    // Meters on the input bridge: the twelve channels and the two effect strips.
    static constexpr int kInputMeters = kExchangedInputs;
    // Meters on the output bridge: AUX 1-4 and DANTE 1-4 (MAIN has its own strip meters).
    static constexpr int kOutputMeters = kOutputStripCount - 2;

    explicit MeterBridgePanel(QWidget* parent = nullptr);

    // Names under the meters, from the strips' names.
    void SetNames(const MixerState& state);
    // Levels of one meter report; repaints both bridges once.
    void Feed(const MixerState& state);

    MeterBridge* Inputs() const { return inputs_; }
    MeterBridge* Outputs() const { return outputs_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relabel();

    QLabel* inputCaption_;
    QLabel* outputCaption_;
    MeterBridge* inputs_;
    MeterBridge* outputs_;
};

}  // namespace veldar::ui
