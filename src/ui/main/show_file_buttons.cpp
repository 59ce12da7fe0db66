/*
 * Gives the SHOW page two buttons that move the whole console state to a JSON show file and back.
 * Each button opens the same file dialog, in save or open mode, and the chosen path goes to
 * ExportTo or ImportFrom. ExportTo writes the state together with the program version and the UTC
 * time. ImportFrom reads and checks the file, lists how it differs from the live state, and
 * replaces the state only after OK. Both report trouble through ShowMessage, and Relabel re-sets
 * the button texts on each language change.
 */
#include "ui/main/show_file_buttons.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QJsonDocument>

#include "console/console.h"
#include "console/show_file.h"
#include "library/name_encoding.h"
#include "console/state_differences.h"
#include "ui/controls/skin_button.h"
#include "ui/main/message_box.h"
#include "veldar/version.h"

namespace veldar::ui {

namespace {

// 16 MiB, that is 16,777,216 bytes; a larger file is turned away before any of it is read into
// memory.
constexpr qint64 kMaxShowFileBytes = 16 * 1024 * 1024;
// Lines a message lists before it says how many more there are.
constexpr qsizetype kListedLines = 12;

}  // namespace

ShowFileButtons::ShowFileButtons(Console& console, QWidget* parent) : QWidget(parent), console_(console) {
    setObjectName(QStringLiteral("showFiles"));
    export_ = new SkinButton(QString(), this);
    export_->setObjectName(QStringLiteral("exportShow"));
    export_->setGeometry(0, 0, 180, 36);
    import_ = new SkinButton(QString(), this);
    import_->setObjectName(QStringLiteral("importShow"));
    // Both buttons are 180 by 36. Import starts at y 46, which leaves a 10 px gap under export.
    import_->setGeometry(0, 46, 180, 36);
    connect(export_, &SkinButton::clicked, this, [this] { ChooseFile(true); });
    connect(import_, &SkinButton::clicked, this, [this] { ChooseFile(false); });
    Relabel();
}

// A dialog that leaves the event loop running: meters and frames go on while it is open.
void ShowFileButtons::ChooseFile(bool save) {
    auto* dialog = new QFileDialog(this, save ? tr("Export show") : tr("Import show"), console_.DataDir(),
                                   tr("Show files (*.json)"));
    // open() returns at once and the dialog deletes itself on close, so nothing here keeps or
    // frees it. Cancelling emits no fileSelected, so nothing happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets .json, so "march" becomes "march.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    connect(dialog, &QFileDialog::fileSelected, this, [this, save](const QString& path) {
        if (save) {
            ExportTo(path);
        } else {
            ImportFrom(path);
        }
    });
    dialog->open();
}

void ShowFileButtons::ExportTo(const QString& path) {
    const QByteArray text =
        QJsonDocument(ShowFromState(console_.State(), QLatin1String(kProgramVersion), QDateTime::currentDateTimeUtc()))
            .toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    // The test stops at the first failure. A short write makes the byte counts differ. Because
    // QSaveFile writes aside and replaces the target only on commit, any existing file stays as it
    // was when a step fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowMessage(this, tr("The show file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
    }
}

void ShowFileButtons::ImportFrom(const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    // isFile turns away a missing path or a directory, and the size test bounds what readAll can
    // load below.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxShowFileBytes || !file.open(QIODevice::ReadOnly)) {
        ShowMessage(this, tr("The show file %1 could not be read.").arg(name));
        return;
    }
    QString error;
    const auto show = ParseShowDocument(file.readAll(), &error);
    if (!show) {
        ShowMessage(this, tr("%1 is no show file: %2").arg(name, error));
        return;
    }
    // Caps a list at kListedLines. For example, 20 lines become the first 12 plus "... and 8
    // more"; a list of 12 or fewer passes whole.
    const auto listed = [](QStringList lines) {
        const qsizetype more = lines.size() - kListedLines;
        if (more > 0) {
            lines = lines.mid(0, kListedLines);
            lines << tr("... and %n more", nullptr, static_cast<int>(more));
        }
        return lines.join(u'\n');
    };
    const NameCodec codec = SceneNameCodec(console_.CurrentNameEncoding());
    // Any problem ReadShow reports makes ok() false, and the import then stops before the console
    // is touched.
    const ShowLoad load = ReadShow(*show, console_.State(), ShowRanges::Check, &codec);
    if (!load.ok()) {
        ShowMessage(this, tr("The show file %1 was not loaded; nothing was changed.\n\n%2").arg(name, listed(load.problems)));
        return;
    }
    QStringList changes;
    // Gives one line per differing field across all strips; their count also drives the %n plural
    // in the question.
    for (const StripDifferences& strip : StateDifferences(console_.State(), load.state)) {
        for (const FieldDifference& field : strip.fields) changes << DifferenceLine(strip, field);
    }
    if (changes.isEmpty()) {
        ShowMessage(this, tr("The show file %1 holds the settings the console has now.").arg(name));
        return;
    }
    // Copied so the callback owns it, because show goes out of scope with this function while the
    // question is still open.
    const QJsonObject document = *show;
    AskOkCancel(this,
                tr("Load %n setting(s) from %1 and send them to the mixer?", nullptr, static_cast<int>(changes.size()))
                        .arg(name) +
                    QStringLiteral("\n\n") + listed(changes),
                [this, document](bool ok) {
                    if (!ok) return;
                    // Laid over the state as it is now: what changed while the box was open and
                    // the file does not name stays.
                    const NameCodec names = SceneNameCodec(console_.CurrentNameEncoding());
                    const ShowLoad now = ReadShow(document, console_.State(), ShowRanges::Check, &names);
                    // The state is replaced only if this second read passes; otherwise the OK
                    // changes nothing.
                    if (now.ok()) console_.ReplaceState(now.state);
                });
}

void ShowFileButtons::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void ShowFileButtons::Relabel() {
    export_->setText(tr("EXPORT SHOW"));
    export_->setAccessibleName(tr("Export the whole mixer to a show file"));
    import_->setText(tr("IMPORT SHOW"));
    import_->setAccessibleName(tr("Import a show file and send it to the mixer"));
}

}  // namespace veldar::ui
