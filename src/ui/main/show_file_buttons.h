// EXPORT SHOW and IMPORT SHOW on the SHOW page: the whole mixer to a show file and back. An
// import is checked in full first; a file with any bad field changes nothing, and a good one
// is loaded and pushed only after the operator saw what it changes and said OK.
#pragma once

#include <QWidget>

namespace veldar {
class Console;
}

namespace veldar::ui {

class SkinButton;

class ShowFileButtons : public QWidget {
    Q_OBJECT
public:
    ShowFileButtons(Console& console, QWidget* parent = nullptr);

    SkinButton* ExportButton() const { return export_; }
    SkinButton* ImportButton() const { return import_; }

    // What the buttons do once the file dialog gave a path.
    void ExportTo(const QString& path);
    void ImportFrom(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ChooseFile(bool save);
    void Relabel();

    Console& console_;
    SkinButton* export_ = nullptr;
    SkinButton* import_ = nullptr;
};

}  // namespace veldar::ui
