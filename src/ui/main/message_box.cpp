/*
 * Builds information and OK/Cancel boxes that delete themselves on close and are opened with
 * open() rather than exec(), so each function returns the live box at once and the answer arrives
 * later through the callback.
 */
#include "ui/main/message_box.h"

#include <QMessageBox>

namespace veldar::ui {

QMessageBox* ShowMessage(QWidget* parent, const QString& text, const QString& caption) {
    auto* box = new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("messageBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

QMessageBox* AskOkCancel(QWidget* parent, const QString& text, std::function<void(bool)> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, QString(), text,
                                QMessageBox::Ok | QMessageBox::Cancel, parent);
    box->setObjectName(QStringLiteral("questionBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes once, for a button or for closing the box.
    QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(answer)](int) {
        answer(box->clickedButton() == box->button(QMessageBox::Ok));
    });
    box->open();
    return box;
}

}  // namespace veldar::ui
