// One processing editor page, shown in the strip area beside the selected strips. The same page
// serves every strip of its kind: opening it on a strip makes that the current strip. It holds
// no parameter: controls call the console's actions and the page refreshes from MixerState
// whenever its strip changes (a dump, a recall, a reset, a group step, typed entry).
#pragma once

#include <QWidget>
#include <memory>

#include "console/console.h"

namespace veldar::ui {

class EditorPage : public QWidget {
    Q_OBJECT
public:
    EditorPage(Console& console, EditorKind kind, QWidget* parent = nullptr);

    EditorKind Kind() const { return kind_; }
    bool ForOutputs() const { return kind_ == EditorKind::Limiter || kind_ == EditorKind::GraphicEq; }
    // Input index 0-17, or output index 0-9 for the output editors.
    int Index() const { return index_; }
    // Shows the page on a strip: preset lists filled, every control loaded, the timer running.
    void Open(int index);
    void Close();
    // Loads every control from MixerState.
    virtual void Refresh() = 0;
    // Sets every fixed text in the current language.
    virtual void Relabel() = 0;

protected:
    // Called every 50 ms of the console's clock while the page is open.
    virtual void Tick() {}
    // Whether a change of readout strip `strip` concerns this page.
    virtual bool Concerns(int strip) const;
    virtual void Opened() {}
    // Called as the page hides, before its timer stops.
    virtual void Closing() {}
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The readout number of the page's strip.
    int Strip() const { return ForOutputs() ? kFirstOutputStrip + index_ : index_; }

    Console& console_;

private:
    EditorKind kind_;
    int index_ = 0;
    // On the console's clock, so tests step it; one-shot, restarted at each tick.
    std::unique_ptr<ClockTimer> timer_;
};

}  // namespace veldar::ui
