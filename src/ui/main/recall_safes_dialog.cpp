/*
 * Loads, edits and stores the recall safes as selectors: a bare strip such as inputs.3, or a strip
 * plus a block word. LoadRecallSafes rebuilds the console's set from the settings.
 * RecallSafesControls places a button and a summary label on a page. Its click runs
 * RecallSafesDialog modally; on OK it copies Chosen() into the console, saves the selectors and
 * notifies, and safesChanged then drives Refresh.
 */
#include "ui/main/recall_safes_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "console/console.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/skin.h"

namespace veldar::ui {

void LoadRecallSafes(Console& console, const Settings& settings) {
    RecallSafes safes;
    for (const QString& selector : settings.RecallSafes()) safes.Add(selector);
    // The console's set is replaced outright, so safes absent from settings are dropped; the
    // notify call follows so listeners see the new set.
    console.Safes() = safes;
    console.NotifySafesChanged();
}

RecallSafesDialog::RecallSafesDialog(const RecallSafes& safes, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recallSafesDialog"));
    setWindowTitle(MainTexts::tr("RECALL SAFES"));
    setPalette(DarkPalette());
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    const QString headers[kSafeBlockCount + 1] = {
        MainTexts::tr("ALL"),     MainTexts::tr("FADER/MUTE"), MainTexts::tr("EQ"),
        MainTexts::tr("DYNAMICS"), MainTexts::tr("SENDS"),     MainTexts::tr("EFFECTS"),
        MainTexts::tr("LIMITER"),  MainTexts::tr("GEQ"),       MainTexts::tr("NAME")};
    // Headers fill columns 1 onward, leaving column 0 for strip names; header c sits over box
    // column c.
    for (int c = 0; c <= kSafeBlockCount; ++c) grid->addWidget(new QLabel(headers[c], this), 0, c + 1, Qt::AlignCenter);
    int row = 1;
    const auto addRow = [&](bool output, int strip) {
        const bool whole = output ? safes.OutputSafe(strip) : safes.InputSafe(strip);
        const QString name = output ? MainTexts::tr("outputs.%1").arg(strip) : MainTexts::tr("inputs.%1").arg(strip);
        grid->addWidget(new QLabel(name, this), row, 0);
        std::array<QCheckBox*, kSafeBlockCount + 1> boxes{};
        for (int c = 0; c <= kSafeBlockCount; ++c) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("%1_%2_%3").arg(output ? "outputs" : "inputs").arg(strip).arg(c));
            if (c == 0) {
                box->setChecked(whole);
            } else {
                const auto block = static_cast<SafeBlock>(c - 1);
                // A strip that is safe as a whole shows only its ALL box ticked, with every block
                // box cleared.
                box->setChecked(!whole && (output ? safes.OutputSafe(strip, block) : safes.InputSafe(strip, block)));
            }
            grid->addWidget(box, row, c + 1, Qt::AlignCenter);
            boxes[static_cast<std::size_t>(c)] = box;
        }
        (output ? outputs_ : inputs_).push_back(boxes);
        ++row;
    };
    for (int i = 0; i < kInputStripCount; ++i) addRow(false, i);
    for (int o = 0; o < kOutputStripCount; ++o) addRow(true, o);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QCheckBox* RecallSafesDialog::Box(bool output, int strip, int column) const {
    const auto& rows = output ? outputs_ : inputs_;
    if (strip < 0 || strip >= static_cast<int>(rows.size()) || column < 0 || column > kSafeBlockCount) return nullptr;
    return rows[static_cast<std::size_t>(strip)][static_cast<std::size_t>(column)];
}

RecallSafes RecallSafesDialog::Chosen() const {
    RecallSafes safes;
    const auto take = [&](const char* kind, const auto& rows) {
        for (std::size_t s = 0; s < rows.size(); ++s) {
            const QString strip = QStringLiteral("%1.%2").arg(QLatin1String(kind)).arg(s);
            // A ticked ALL box adds the bare strip selector and skips that strip's block boxes, so
            // a row with ALL and EQ both ticked is saved as the strip alone.
            if (rows[s][0]->isChecked()) {
                safes.Add(strip);
                continue;
            }
            for (int c = 1; c <= kSafeBlockCount; ++c) {
                if (rows[s][static_cast<std::size_t>(c)]->isChecked()) {
                    // Column c maps to block c-1, and each ticked block adds the strip selector, a
                    // dot and that block's word.
                    safes.Add(strip + u'.' + QLatin1String(SafeBlockWord(static_cast<SafeBlock>(c - 1))));
                }
            }
        }
    };
    take("inputs", inputs_);
    take("outputs", outputs_);
    return safes;
}

RecallSafesControls::RecallSafesControls(Console& console, Settings& settings, QWidget* page, QRect button,
                                         QRect indicator)
    : QObject(page), console_(console), settings_(settings) {
    button_ = new SkinButton(QString(), page);
    button_->setObjectName(QStringLiteral("recallSafes"));
    button_->setGeometry(button);
    button_->SetAccent(CurrentSkin().accentSolo);
    // The filter is how a language change on the button reaches this QObject, which has no
    // changeEvent of its own.
    button_->installEventFilter(this);
    indicator_ = new ValueLabel(page);
    indicator_->setObjectName(QStringLiteral("recallSafesIndicator"));
    indicator_->setGeometry(indicator);
    indicator_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    indicator_->SetTextColour(CurrentSkin().accentSolo);
    connect(button_, &SkinButton::clicked, this, &RecallSafesControls::Choose);
    connect(&console_, &Console::safesChanged, this, &RecallSafesControls::Refresh);
    Refresh();
}

void RecallSafesControls::Refresh() {
    const bool any = !console_.Safes().Empty();
    button_->setText(MainTexts::tr("SAFES"));
    button_->SetLit(any);
    button_->setAccessibleName(MainTexts::tr("Recall safes"));
    // Captions are rebuilt here, so a language change and a safes change share one path; the
    // indicator shows only while some safe is set.
    indicator_->SetPlainText(any ? MainTexts::tr("SAFE: %1").arg(console_.Safes().Summary()) : QString());
    indicator_->setVisible(any);
    indicator_->setAccessibleName(indicator_->Text());
}

bool RecallSafesControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && event->type() == QEvent::LanguageChange) Refresh();
    return QObject::eventFilter(watched, event);
}

void RecallSafesControls::Choose() {
    RecallSafesDialog dialog(console_.Safes(), button_->window());
    // exec() runs a nested event loop; Cancel or closing the dialog leaves the console and
    // settings untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    console_.Safes() = dialog.Chosen();
    // The selectors are saved after the copy, so settings hold exactly what the console now holds.
    settings_.SetRecallSafes(console_.Safes().Selectors());
    console_.NotifySafesChanged();
}

}  // namespace veldar::ui
