/*
 * Builds the settings-differences dialog and passes the user's answer to the console. The
 * constructor lays out a heading, a summary, a hidden detail list and three buttons, then calls
 * Show, which reads the console's current difference list and clears the answered flag. Relabel
 * chooses the texts for the case held in why_. Answer marks that a choice was made before it calls
 * the console, so the finished handler keeps the mixer's settings only when the dialog closes
 * without a button being pressed.
 */
#include "ui/main/difference_notice.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "console/state_differences.h"
#include "ui/controls/skin_button.h"
#include "ui/skin.h"

namespace veldar::ui {

DifferenceNotice::DifferenceNotice(Console& console, DifferenceCase why, QWidget* parent)
    : QDialog(parent), console_(console), why_(why) {
    setObjectName(QStringLiteral("differenceNotice"));
    setModal(false);
    // A closed notice deletes itself, so the close() in Answer ends the object's life once the
    // console call is done.
    setAttribute(Qt::WA_DeleteOnClose);
    const Skin& skin = CurrentSkin();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, skin.window);
    pal.setColor(QPalette::WindowText, skin.text);
    pal.setColor(QPalette::Base, skin.panel);
    pal.setColor(QPalette::Text, skin.text);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setWordWrap(true);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    details_ = new QListWidget(this);
    details_->setObjectName(QStringLiteral("details"));
    // The list gets the same skinned palette, so its Base and Text colours match the dialog.
    details_->setPalette(pal);
    details_->hide();
    layout->addWidget(heading_);
    layout->addWidget(summary_);
    layout->addWidget(details_, 1);

    auto* buttons = new QHBoxLayout;
    detailsButton_ = new SkinButton(QString(), this);
    detailsButton_->setObjectName(QStringLiteral("detailsButton"));
    sendOwn_ = new SkinButton(QString(), this);
    sendOwn_->setObjectName(QStringLiteral("sendOwn"));
    keep_ = new SkinButton(QString(), this);
    keep_->setObjectName(QStringLiteral("keepMixer"));
    for (SkinButton* b : {detailsButton_, sendOwn_, keep_}) b->setMinimumHeight(32);
    sendOwn_->setMinimumWidth(260);
    buttons->addWidget(detailsButton_);
    buttons->addStretch(1);
    buttons->addWidget(sendOwn_);
    buttons->addWidget(keep_);
    layout->addLayout(buttons);

    connect(detailsButton_, &SkinButton::clicked, this, [this] {
        // The visibility changes first, because Relabel reads it to choose between "Details" and
        // "Hide details". adjustSize then grows or shrinks the dialog to fit the list.
        details_->setVisible(!details_->isVisible());
        Relabel();
        adjustSize();
    });
    connect(sendOwn_, &SkinButton::clicked, this, [this] { Answer(true); });
    connect(keep_, &SkinButton::clicked, this, [this] { Answer(false); });
    // Closing the notice keeps the mixer's settings, the default answer.
    connect(this, &QDialog::finished, this, [this] {
        if (!answered_) console_.KeepMixerSettings();
    });
    details_->setMinimumHeight(200);
    setMinimumWidth(560);
    Show(why);
    adjustSize();
}

void DifferenceNotice::Show(DifferenceCase why) {
    why_ = why;
    // Clearing the flag lets a reused notice fall back to keeping the mixer's settings again if it
    // is closed without an answer.
    answered_ = false;
    const std::vector<StripDifferences>& differences = console_.MixerDifferences();
    summary_->setText(DifferenceSummary(differences));
    details_->clear();
    details_->addItems(DifferenceLines(differences));
    // When the console cannot send its own settings, the send button is hidden and only the keep
    // button remains.
    sendOwn_->setVisible(console_.CanSendOwnSettings());
    Relabel();
}

void DifferenceNotice::Relabel() {
    setWindowTitle(tr("Mixer settings differ"));
    switch (why_) {
        case DifferenceCase::Returned:
            heading_->setText(tr("The mixer came back with other settings. The console now shows the mixer's."));
            break;
        case DifferenceCase::ConnectTook:
            heading_->setText(tr("Settings changed while not connected differ from the mixer's. The console now shows the mixer's."));
            break;
        case DifferenceCase::ConnectSent:
            heading_->setText(tr("Settings changed while not connected differ from the mixer's. The console's were sent."));
            break;
        case DifferenceCase::ConnectAsking:
            heading_->setText(tr("Settings changed while not connected differ from the mixer's. Take the mixer's settings or send the console's?"));
            break;
    }
    detailsButton_->setText(details_->isVisible() ? tr("Hide details") : tr("Details"));
    sendOwn_->setText(tr("Send this console's settings instead"));
    // Only ConnectAsking poses a question. In the other cases the same button reads OK but still
    // answers false.
    keep_->setText(why_ == DifferenceCase::ConnectAsking ? tr("Take the mixer's settings") : tr("OK"));
}

void DifferenceNotice::Answer(bool sendOwn) {
    // This is set before close(), so the finished handler does not call KeepMixerSettings a second
    // time.
    answered_ = true;
    if (sendOwn) {
        console_.SendOwnSettings();
    } else {
        console_.KeepMixerSettings();
    }
    close();
}

}  // namespace veldar::ui
