/*
 * Holds the main window's one shortcut table and renders it as an HTML table for the HELP page.
 * Shortcuts() builds the list once and hands out the same vector on every call. ShortcutListHtml
 * walks that list in order, spells each portable key text the way the running platform names keys,
 * and translates each description at call time, so calling it again after a language change gives
 * the new language.
 */
#include "ui/main/shortcuts.h"

#include <QKeySequence>
#include <QStringList>

#include "ui/main/main_texts.h"

namespace veldar::ui {

const std::vector<ShortcutInfo>& Shortcuts() {
    // A function-local static is built on the first call, initialised once even if two threads
    // call first, and lives until exit, so callers may keep the reference. QT_TRANSLATE_NOOP only
    // marks the English for extraction, so the text stored here stays English.
    static const std::vector<ShortcutInfo> list = {
        {ShortcutId::PageInputs1To8, "Ctrl+1", QT_TRANSLATE_NOOP("MainTexts", "Page CH1-8")},
        {ShortcutId::PageInputs9To12, "Ctrl+2", QT_TRANSLATE_NOOP("MainTexts", "Page CH9-12")},
        {ShortcutId::PageAux, "Ctrl+3", QT_TRANSLATE_NOOP("MainTexts", "Page AUX")},
        {ShortcutId::Home, "Ctrl+H", QT_TRANSLATE_NOOP("MainTexts", "HOME: back to the strips")},
        {ShortcutId::ViewGroup1, "Alt+1", QT_TRANSLATE_NOOP("MainTexts", "View group 1 (again: back)")},
        {ShortcutId::ViewGroup2, "Alt+2", QT_TRANSLATE_NOOP("MainTexts", "View group 2 (again: back)")},
        {ShortcutId::ViewGroup3, "Alt+3", QT_TRANSLATE_NOOP("MainTexts", "View group 3 (again: back)")},
        {ShortcutId::ViewGroup4, "Alt+4", QT_TRANSLATE_NOOP("MainTexts", "View group 4 (again: back)")},
        {ShortcutId::MuteSelected, "Alt+M", QT_TRANSLATE_NOOP("MainTexts", "Mute or unmute the selected strip")},
        {ShortcutId::SoloSelected, "Alt+S", QT_TRANSLATE_NOOP("MainTexts", "Solo or unsolo the selected strip")},
        {ShortcutId::ClearMute, "Ctrl+Shift+M", QT_TRANSLATE_NOOP("MainTexts", "CLEAR MUTE")},
        {ShortcutId::ClearSolo, "Ctrl+Shift+S", QT_TRANSLATE_NOOP("MainTexts", "CLEAR SOLO")},
        {ShortcutId::NudgeUp, "Ctrl+Up", QT_TRANSLATE_NOOP("MainTexts", "Selected control one step up")},
        {ShortcutId::NudgeDown, "Ctrl+Down", QT_TRANSLATE_NOOP("MainTexts", "Selected control one step down")},
        {ShortcutId::NudgeUpPage, "Ctrl+PgUp", QT_TRANSLATE_NOOP("MainTexts", "Selected control a page up")},
        {ShortcutId::NudgeDownPage, "Ctrl+PgDown", QT_TRANSLATE_NOOP("MainTexts", "Selected control a page down")},
        // A text box keeps these for its own text.
        {ShortcutId::Undo, "Ctrl+Z", QT_TRANSLATE_NOOP("MainTexts", "UNDO")},
        {ShortcutId::Redo, "Ctrl+Shift+Z", QT_TRANSLATE_NOOP("MainTexts", "REDO")},
        {ShortcutId::RedoAlternative, "Ctrl+Y", QT_TRANSLATE_NOOP("MainTexts", "REDO")},
    };
    return list;
}

QString ShortcutListHtml() {
    QString html = QStringLiteral("<b>%1</b><table cellspacing='0' cellpadding='2'>").arg(MainTexts::tr("Keyboard shortcuts"));
    // The loop writes one row per entry in list order, so both REDO entries get a row of their
    // own. Keys and descriptions are HTML-escaped, so a translation holding < or & cannot break
    // the table.
    for (const ShortcutInfo& s : Shortcuts()) {
        // The key text is parsed from the portable form and printed in native form, so each row
        // shows the keys as this platform names them.
        const QString keys = QKeySequence(QString::fromLatin1(s.keys)).toString(QKeySequence::NativeText);
        html += QStringLiteral("<tr><td style='padding-right:14px'>%1</td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), MainTexts::tr(s.what).toHtmlEscaped());
    }
    // The closing notes are translated and escaped like the rows and come after the table.
    html += QStringLiteral("</table><p>%1<br>%2</p>")
                .arg(MainTexts::tr("On a fader or knob: the wheel moves one step, Shift-drag is fine, a double click "
                                   "goes home.").toHtmlEscaped(),
                     MainTexts::tr("A drop-down list changes only after a click.").toHtmlEscaped());
    return html;
}

}  // namespace veldar::ui
