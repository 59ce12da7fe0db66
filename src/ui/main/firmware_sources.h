// The HELP page's firmware sources: the update address UPDATE reads (kept in the profile) and
// the two images LOCAL loads, taken from the program's folder when they are there under their
// fixed names and asked for otherwise.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QFileDialog;

namespace veldar {
class Console;
}

namespace veldar::ui {

class Settings;
class SkinButton;
class TextEntry;
class ValueLabel;

class FirmwareSources : public QWidget {
    Q_OBJECT
public:
    // Gives the console the address kept in the profile.
    FirmwareSources(Console& console, Settings& settings, QWidget* parent = nullptr);

    // LOCAL: the shipped images when found, else two file dialogs (that do not block) for
    // them, one after the other; the update starts once both are chosen.
    void StartLocal(const QString& typedAddress);

    TextEntry* AddressBox() const { return addressBox_; }
    SkinButton* AddressOk() const { return addressOk_; }
    // The image dialog open now, if any.
    QFileDialog* ImageDialog() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ConfirmAddress();
    void AskImage(const QString& typedAddress, QStringList chosen);
    void Relabel();

    Console& console_;
    Settings& settings_;
    ValueLabel* caption_ = nullptr;
    TextEntry* addressBox_ = nullptr;
    SkinButton* addressOk_ = nullptr;
};

}  // namespace veldar::ui
