/*
 * Shows the console's change history in its own top-level window as a read-only table with
 * single-row selection. Each entry fills one row with time, strip, parameter, change and source
 * columns. Refresh is wired to the console's historyChanged signal and rewrites the whole table
 * from Changes().Rows(), reusing cell items it already made. A row click asks the console to
 * select the control behind that entry. The window title and column headers come from Relabel, run
 * at construction and on each language change.
 */
#include "ui/main/change_log_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "console/console.h"
#include "ui/main/main_texts.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
constexpr int kColumns = 5;
}  // namespace

ChangeLogPanel::ChangeLogPanel(Console& console, QWidget* parent)
    : QWidget(parent, Qt::Window), console_(console) {
    setObjectName(QStringLiteral("changeLogPanel"));
    setPalette(DarkPalette());
    setAutoFillBackground(true);
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName(QStringLiteral("changeLogTable"));
    table_->setPalette(DarkPalette());
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setFont(CurrentSkin().UiFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(table_);
    // A row index outside the current log is ignored. A row with a negative readoutStrip selects
    // nothing. A zero code moves to the row's strip but keeps the console's currently selected
    // code.
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
        const auto& rows = console_.Changes().Rows();
        if (row < 0 || row >= static_cast<int>(rows.size())) return;
        const ChangeRow& r = rows[static_cast<std::size_t>(row)];
        if (r.readoutStrip >= 0) console_.Select(r.readoutStrip, r.code != 0 ? r.code : console_.SelectedCode());
    });
    connect(&console_, &Console::historyChanged, this, &ChangeLogPanel::Refresh);
    Relabel();
    Refresh();
    resize(760, 420);
}

void ChangeLogPanel::Refresh() {
    const auto& rows = console_.Changes().Rows();
    // setRowCount drops surplus rows when the log shrank and adds empty ones when it grew; cells
    // missing in the new rows are created below, while existing items only get new text.
    table_->setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const ChangeRow& row : rows) {
        // Times are shown in local time to the second, so two entries within the same second read
        // alike.
        const QString cells[kColumns] = {row.time.toLocalTime().toString(QStringLiteral("HH:mm:ss")), row.strip, row.parameter,
                                         row.values, row.source};
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                table_->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
        ++r;
    }
    table_->resizeColumnsToContents();
    // After each rewrite the view jumps to the last row, the latest entry.
    table_->scrollToBottom();
}

void ChangeLogPanel::changeEvent(QEvent* event) {
    // Qt sends LanguageChange when the installed translator changes; relabelling here keeps the
    // title and headers in the new language.
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void ChangeLogPanel::Relabel() {
    setWindowTitle(MainTexts::tr("CHANGE LOG"));
    table_->setHorizontalHeaderLabels({MainTexts::tr("Time"), MainTexts::tr("Strip"), MainTexts::tr("Parameter"),
                                       MainTexts::tr("Change"), MainTexts::tr("Source")});
}

}  // namespace veldar::ui
