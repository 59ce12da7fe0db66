/*
 * Builds an input bridge and an output bridge side by side, each under its own caption, and passes
 * strip names and meter reports to them. The constructor builds both columns with one lambda and
 * then calls Relabel. Relabel sets the translatable captions and accessible names, and changeEvent
 * calls it again when the language changes. SetNames reads names from a MixerState, and Feed hands
 * a whole report to FeedBridges.
 */
#include "ui/meters/meter_bridge_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/meters/meter_bridge.h"
#include "ui/meters/meter_feed.h"
#include "ui/skin.h"

namespace veldar::ui {

MeterBridgePanel::MeterBridgePanel(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect, so Qt does not need to erase the panel first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(8);
    // Each column gets a layout stretch equal to its meter count, so the width is split in
    // proportion to the meters. With 14 inputs and 8 outputs, the split is 14:8 and the meters
    // come out about equally wide.
    const auto column = [this, layout](QLabel*& caption, MeterBridge*& bridge, int count, int stretch) {
        auto* box = new QVBoxLayout;
        box->setSpacing(1);
        caption = new QLabel(this);
        caption->setAlignment(Qt::AlignCenter);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, CurrentSkin().meterBridgeText);
        caption->setPalette(p);
        QFont font = CurrentSkin().UiFont();
        // The caption is two pixels smaller than the UI font, but never smaller than 8 px.
        font.setPixelSize(std::max(8, CurrentSkin().uiFontPixels - 2));
        caption->setFont(font);
        bridge = new MeterBridge(this);
        bridge->SetCount(count);
        box->addWidget(caption);
        // Stretch 1 gives the bridge the spare height of the column, while the caption keeps its
        // own height.
        box->addWidget(bridge, 1);
        layout->addLayout(box, stretch);
    };
    column(inputCaption_, inputs_, kInputMeters, kInputMeters);
    column(outputCaption_, outputs_, kOutputMeters, kOutputMeters);
    // This runs after both columns exist, because Relabel uses all four widgets.
    Relabel();
}

void MeterBridgePanel::SetNames(const MixerState& state) {
    QStringList in;
    for (int i = 0; i < kInputMeters; ++i) {
        in << QString::fromStdString(NameText(state.inputs[static_cast<size_t>(i)].stripName));
    }
    QStringList out;
    for (int o = 0; o < kOutputMeters; ++o) {
        // The first two output strips are skipped; OutputMeters reads them as MAIN's left and
        // right sides.
        out << QString::fromStdString(NameText(state.outputs[static_cast<size_t>(o + 2)].stripName));
    }
    inputs_->SetLabels(in);
    outputs_->SetLabels(out);
    inputs_->setToolTip(in.join(QStringLiteral(", ")));
    outputs_->setToolTip(out.join(QStringLiteral(", ")));
}

void MeterBridgePanel::Feed(const MixerState& state) { FeedBridges(state, inputs_, outputs_); }

void MeterBridgePanel::Relabel() {
    inputCaption_->setText(tr("INPUTS"));
    outputCaption_->setText(tr("OUTPUTS"));
    inputs_->setAccessibleName(tr("Input meter bridge"));
    outputs_->setAccessibleName(tr("Output meter bridge"));
}

void MeterBridgePanel::changeEvent(QEvent* event) {
    // The captions are retranslated before the event goes on to QWidget.
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void MeterBridgePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CurrentSkin().meterBridgeBackground);
}

}  // namespace veldar::ui
