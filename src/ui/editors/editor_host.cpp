/*
 * Maps a target text such as "peq:3" onto an editor kind and a zero-based strip index, and keeps
 * one instance of each editor page. Show closes every other page before opening the chosen one, so
 * Current() names the page shown last until HideAll clears it.
 */
#include "ui/editors/editor_host.h"

#include <QCoreApplication>

#include "ui/editors/dynamics_editor.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/geq_editor.h"
#include "ui/editors/limiter_editor.h"
#include "ui/editors/peq_editor.h"
#include "ui/editors/sends_editor.h"

namespace veldar::ui {

std::optional<EditorTarget> ParseEditorTarget(const QString& text, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<EditorTarget> {
        if (error) *error = why;
        return std::nullopt;
    };
    static const std::pair<const char*, EditorKind> kNames[] = {
        {"peq", EditorKind::Peq},         {"dyn", EditorKind::Dynamics},
        {"fx", EditorKind::Effects},      {"sends", EditorKind::Sends},
        {"limiter", EditorKind::Limiter}, {"geq", EditorKind::GraphicEq}};
    // Case and surrounding space are ignored: " PEQ:3 " becomes "peq:3", split into "peq" and "3";
    // "peq:3:1" has three parts and fails.
    const QStringList parts = text.trimmed().toLower().split(u':');
    if (parts.size() != 2) {
        return fail(QCoreApplication::translate("EditorHost", "Give EDITOR:N, e.g. peq:3."));
    }
    std::optional<EditorKind> kind;
    for (const auto& [name, k] : kNames) {
        if (parts[0] == QLatin1String(name)) kind = k;
    }
    if (!kind) {
        return fail(QCoreApplication::translate("EditorHost", "No editor %1: peq, dyn, fx, sends, limiter or geq.")
                        .arg(parts[0]));
    }
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    // The upper bound depends on the kind: output editors take 1 to kOutputStripCount, the rest 1
    // to kExchangedInputs. A part that is not an integer, or is out of range, fails with that
    // range in the message.
    const int last = IsOutputEditor(*kind) ? kOutputStripCount : kExchangedInputs;
    if (!ok || n < 1 || n > last) {
        return fail(QCoreApplication::translate("EditorHost", "%1 takes a number from 1 to %2.")
                        .arg(parts[0])
                        .arg(last));
    }
    // The user counts from 1 and the pages from 0, so "peq:3" opens input index 2.
    return EditorTarget{*kind, n - 1};
}

// The pages are children of the given widget, not of this host, so their lifetime follows that
// widget; each sits in the slot of its kind's integer value.
EditorHost::EditorHost(Console& console, QWidget* parent) : QObject(parent) {
    pages_[static_cast<size_t>(EditorKind::Dynamics)] = new DynamicsEditor(console, parent);
    pages_[static_cast<size_t>(EditorKind::Peq)] = new PeqEditor(console, parent);
    pages_[static_cast<size_t>(EditorKind::Effects)] = new EffectsEditor(console, parent);
    pages_[static_cast<size_t>(EditorKind::Sends)] = new SendsEditor(console, parent);
    pages_[static_cast<size_t>(EditorKind::Limiter)] = new LimiterEditor(console, parent);
    pages_[static_cast<size_t>(EditorKind::GraphicEq)] = new GeqEditor(console, parent);
}

void EditorHost::Show(EditorKind kind, int index, const QRect& area) {
    EditorPage* page = Page(kind);
    for (EditorPage* p : pages_) {
        if (p != page) p->Close();
    }
    // The geometry is set before Open shows the page, so the page appears at the area directly.
    page->setGeometry(area);
    page->Open(index);
    current_ = page;
}

void EditorHost::HideAll() {
    for (EditorPage* p : pages_) p->Close();
    current_ = nullptr;
}

}  // namespace veldar::ui
