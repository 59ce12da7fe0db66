/*
 * Builds the NAME dialog: a caption and a text field on one row, with OK and Cancel right-aligned
 * under them. Ask makes a dialog that deletes itself on close, opens it without blocking and calls
 * the caller's function with the field's text only when the dialog is accepted; Enter in the field
 * accepts just as OK does. Every caption is set in Relabel, both at construction and on each
 * language change.
 */
#include "ui/main/name_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/main/main_texts.h"

namespace veldar::ui {

NameDialog::NameDialog(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("nameDialog"));
    caption_ = new QLabel(this);
    field_ = new TextEntry(this);
    field_->setObjectName(QStringLiteral("nameField"));
    field_->setText(current);
    // Selecting the whole current name means the first keystroke replaces it.
    field_->selectAll();
    ok_ = new SkinButton(QString(), this);
    ok_->setObjectName(QStringLiteral("nameOk"));
    cancel_ = new SkinButton(QString(), this);
    cancel_->setObjectName(QStringLiteral("nameCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(caption_);
    row->addWidget(field_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(ok_, &SkinButton::clicked, this, &QDialog::accept);
    connect(cancel_, &SkinButton::clicked, this, &QDialog::reject);
    connect(field_, &TextEntry::enterPressed, this, &QDialog::accept);
    // The buttons are made with empty text, so Relabel must run after every widget exists to give
    // them captions.
    Relabel();
    setMinimumWidth(320);
}

NameDialog* NameDialog::Ask(QWidget* parent, const QString& current,
                            std::function<void(const QString&)> onOk) {
    auto* dialog = new NameDialog(current, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, dialog,
            [dialog, onOk = std::move(onOk)] { onOk(dialog->field_->text()); });
    dialog->open();
    // Focus is set after open() so typing goes straight into the field without a click.
    dialog->field_->setFocus();
    return dialog;
}

void NameDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QDialog::changeEvent(event);
}

void NameDialog::Relabel() {
    setWindowTitle(MainTexts::tr("NAME"));
    caption_->setText(MainTexts::tr("NAME:"));
    field_->setAccessibleName(MainTexts::tr("NAME"));
    ok_->setText(MainTexts::tr("OK"));
    cancel_->setText(MainTexts::tr("Cancel"));
}

}  // namespace veldar::ui
