// Message boxes that never block the event loop: meters, frames and timers keep running
// while one is open, and a test can read and close it.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace veldar::ui {

// An information box with an OK button; an empty caption leaves the program's name.
QMessageBox* ShowMessage(QWidget* parent, const QString& text, const QString& caption = QString());

// An OK / Cancel question; `answer` gets true for OK. Closing the box counts as Cancel.
QMessageBox* AskOkCancel(QWidget* parent, const QString& text, std::function<void(bool)> answer);

}  // namespace veldar::ui
