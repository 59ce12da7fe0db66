// The main window's keyboard shortcuts, listed once: the window binds them and the HELP page
// shows them. Every one carries a modifier, so a key typed into the value box or a stray key
// press during a show cannot mute a channel.
#pragma once

#include <QString>
#include <vector>

namespace veldar::ui {

enum class ShortcutId {
    PageInputs1To8,
    PageInputs9To12,
    PageAux,
    Home,
    ViewGroup1,
    ViewGroup2,
    ViewGroup3,
    ViewGroup4,
    MuteSelected,
    SoloSelected,
    ClearMute,
    ClearSolo,
    NudgeUp,
    NudgeDown,
    NudgeUpPage,
    NudgeDownPage,
    Undo,
    Redo,
    RedoAlternative,
};

struct ShortcutInfo {
    ShortcutId id;
    const char* keys;  // portable text for QKeySequence
    const char* what;  // English; translated in the MainTexts context
};

const std::vector<ShortcutInfo>& Shortcuts();

// The list as a table in the current language, for the HELP page.
QString ShortcutListHtml();

}  // namespace veldar::ui
