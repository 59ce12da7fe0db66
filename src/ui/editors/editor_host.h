// The six editor pages of the main window and which one is shown where.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

#include "console/console.h"

class QWidget;

namespace veldar::ui {

class EditorPage;


// "peq:3", "limiter:1": an editor and the channel (1-14) or output (1-10, 1 being MAIN) it
// opens on, as `veldar --open` takes it. nullopt, with the reason in `error`, when malformed.
struct EditorTarget {
    EditorKind kind;
    int index;  // input or output index
};
std::optional<EditorTarget> ParseEditorTarget(const QString& text, QString* error = nullptr);

class EditorHost : public QObject {
    Q_OBJECT
public:
    EditorHost(Console& console, QWidget* parent);

    EditorPage* Page(EditorKind kind) const { return pages_[static_cast<size_t>(kind)]; }
    // The page shown, or null.
    EditorPage* Current() const { return current_; }
    // Shows one page on a strip in the area; hides the others.
    void Show(EditorKind kind, int index, const QRect& area);
    void HideAll();

private:
    std::array<EditorPage*, 6> pages_{};
    EditorPage* current_ = nullptr;
};

}  // namespace veldar::ui
