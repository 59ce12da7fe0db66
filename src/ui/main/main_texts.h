// One translation context for every label of the main window, its strips and its panels, so
// that a word is translated once. Where one English word reads differently in Chinese, the
// call gives a disambiguation ("side panel").
#pragma once

#include <QCoreApplication>

namespace veldar::ui {

class MainTexts {
    Q_DECLARE_TR_FUNCTIONS(MainTexts)
};

}  // namespace veldar::ui
