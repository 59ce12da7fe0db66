/*
 * Edits the firmware update address and gathers the two images a local update needs. The address
 * box feeds the console's maintenance actions, which accept or refuse it. An accepted address is
 * stored in the settings, so the constructor can hand it back to the console next time. StartLocal
 * either passes the request straight to maintenance or chains two non-blocking file dialogs
 * through AskImage. Each dialog carries the paths chosen so far, and the update starts only when
 * both are known.
 */
#include "ui/main/firmware_sources.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

#include "console/console.h"
#include "console/maintenance_actions.h"
#include "maintenance/firmware_protocol.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
const char* const kImageFolder = "firmwareImages";
}

FirmwareSources::FirmwareSources(Console& console, Settings& settings, QWidget* parent)
    : QWidget(parent), console_(console), settings_(settings) {
    setObjectName(QStringLiteral("firmwareSources"));
    caption_ = new ValueLabel(this);
    caption_->setObjectName(QStringLiteral("updateAddressCaption"));
    caption_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption_->SetTextColour(CurrentSkin().text);
    caption_->setGeometry(0, 0, 350, 24);
    addressBox_ = new TextEntry(this);
    addressBox_->setObjectName(QStringLiteral("updateAddress"));
    addressBox_->setGeometry(0, 28, 280, 28);
    addressOk_ = new SkinButton(QString(), this);
    addressOk_->setObjectName(QStringLiteral("updateAddressOk"));
    addressOk_->setGeometry(290, 28, 60, 28);
    connect(addressOk_, &SkinButton::clicked, this, &FirmwareSources::ConfirmAddress);
    connect(addressBox_, &TextEntry::enterPressed, this, &FirmwareSources::ConfirmAddress);

    const QString kept = settings_.UpdateAddress();
    // An empty stored address, or one the console refuses, leaves the box empty.
    if (!kept.isEmpty() && console_.Maintenance().SetUpdateAddress(kept)) addressBox_->setText(kept);
    Relabel();
}

void FirmwareSources::ConfirmAddress() {
    MaintenanceActions& maintenance = console_.Maintenance();
    // A refused address says why through the console's notice and keeps the one there was.
    if (maintenance.SetUpdateAddress(addressBox_->text())) {
        settings_.SetUpdateAddress(maintenance.UpdateAddress());
    }
    // The box is rewritten either way, so after a refusal it goes back to the address still in
    // force.
    addressBox_->setText(maintenance.UpdateAddress());
}

void FirmwareSources::StartLocal(const QString& typedAddress) {
    MaintenanceActions& maintenance = console_.Maintenance();
    // In both of these cases the call goes to maintenance with only the typed address, and no
    // dialog opens.
    if (maintenance.Busy() || maintenance.ShippedImagesFound()) {
        maintenance.StartLocalUpdate(typedAddress);
        return;
    }
    AskImage(typedAddress, {});
}

QFileDialog* FirmwareSources::ImageDialog() const {
    // A closed dialog lingers until its deferred delete.
    for (QFileDialog* dialog : findChildren<QFileDialog*>(QStringLiteral("firmwareImageDialog")))
        if (dialog->isVisible()) return dialog;
    return nullptr;
}

void FirmwareSources::AskImage(const QString& typedAddress, QStringList chosen) {
    // With nothing chosen yet the dialog asks for the first image; after one path it asks for the
    // second.
    const QString name = QString::fromLatin1(chosen.isEmpty() ? kFirstImageName : kSecondImageName);
    auto* dialog = new QFileDialog(this, MainTexts::tr("Firmware image for %1").arg(name),
                                   settings_.Folder(QLatin1String(kImageFolder)),
                                   MainTexts::tr("Firmware images (*.bin);;All files (*)"));
    dialog->setObjectName(QStringLiteral("firmwareImageDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // chosen is captured by value and made mutable, so each dialog appends to its own copy and
    // hands that copy on. The first selection gives size 1 and opens the second dialog with it;
    // the second gives size 2 and starts the update with both paths. Cancelling a dialog emits no
    // fileSelected, so the chain stops and no update starts.
    connect(dialog, &QFileDialog::fileSelected, this, [this, typedAddress, chosen](const QString& path) mutable {
        // The next dialog opens in the folder of the image picked last.
        settings_.SetFolder(QLatin1String(kImageFolder), QFileInfo(path).absolutePath());
        chosen << path;
        if (chosen.size() < 2) {
            AskImage(typedAddress, chosen);
        } else {
            console_.Maintenance().StartLocalUpdate(typedAddress, chosen[0], chosen[1]);
        }
    });
    // open() returns at once, so StartLocal does not wait for the choice.
    dialog->open();
}

void FirmwareSources::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void FirmwareSources::Relabel() {
    caption_->SetPlainText(MainTexts::tr("UPDATE ADDRESS (http:// or https://)"));
    addressBox_->setAccessibleName(MainTexts::tr("Update address"));
    addressOk_->setText(MainTexts::tr("OK"));
    addressOk_->setAccessibleName(MainTexts::tr("Confirm the update address"));
}

}  // namespace veldar::ui
