/*
 * Turns undo steps into readable change rows, keeps the newest kRowsKept in memory and appends new
 * rows to a tab-separated text file. DescribeStep handles three kinds of step: a whole-state step,
 * a step with only a name change, and a field change. A field change is labelled through a table
 * built once by probing every readout strip and codes 1 to 99 against a fresh MixerState. Append
 * queues rows for the file only while a path is set, and a zero-interval timer gathers them into
 * one Flush. SetFile and the destructor write any pending rows first.
 */
#include "console/change_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>
#include <unordered_map>

#include "console/control_codes.h"
#include "link/field_frames.h"

namespace veldar {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("veldar::ChangeLog", text); }

// Packs the kind into bit 24, the index into bits 16–23, the row into bits 8–15 and k into bits
// 0–7. For example, output 2, row 5, k 1 gives 0x01020501. Values above 255 would spill into the
// next field.
uint32_t Key(const StripRef& strip, int row, int k) {
    return (static_cast<uint32_t>(strip.kind == StripKind::Output) << 24) |
           (static_cast<uint32_t>(strip.index) << 16) | (static_cast<uint32_t>(row) << 8) |
           static_cast<uint32_t>(k);
}

// Field -> the lowest readout code that edits it, from the control-code table.
const std::unordered_map<uint32_t, int>& CodeTable() {
    // The table is built on first use only, and C++ guarantees the static is initialised once.
    static const std::unordered_map<uint32_t, int> table = [] {
        std::unordered_map<uint32_t, int> map;
        auto probe = std::make_unique<MixerState>();
        for (int strip = 0; strip < kReadoutStripCount; ++strip) {
            for (int code = 1; code <= 99; ++code) {
                const auto control = DescribeControl(*probe, strip, code);
                if (!control || !control->field) continue;
                const auto at = LocateField(*probe, control->field);
                if (!at) continue;
                // emplace leaves an existing key alone, so the first hit is kept: the lowest
                // strip, then the lowest code.
                map.emplace(Key(at->strip, at->row, at->k), code);
            }
        }
        return map;
    }();
    return table;
}

QString RowName(const FieldChange& change) {
    const char* name = nullptr;
    const char* sub = nullptr;
    int count = 1;
    if (change.strip.kind == StripKind::Output) {
        const auto& row = OutputFieldRows()[change.row];
        name = row.name, sub = row.sub, count = row.count;
    } else {
        const auto& row = InputFieldRows()[change.row];
        name = row.name, sub = row.sub, count = row.count;
    }
    QString text = QString::fromLatin1(name);
    // Multi-instance rows get the instance number, so a row "X" with count 4, k 2 and sub "Y"
    // reads "X.2.Y".
    if (count > 1) text += QStringLiteral(".%1").arg(change.k);
    if (sub) text += QStringLiteral(".") + QString::fromLatin1(sub);
    return text;
}

QString StripName(const MixerState& state, const StripRef& strip) {
    const FixedName& name = strip.kind == StripKind::Output
                                ? state.outputs[static_cast<std::size_t>(strip.index)].stripName
                                : state.inputs[static_cast<std::size_t>(strip.index)].stripName;
    return QString::fromStdString(NameText(name));
}

bool SameField(const FieldChange& a, const FieldChange& b) { return a.row == b.row && a.k == b.k; }

}  // namespace

int ControlCodeOf(const FieldChange& change) {
    const auto& table = CodeTable();
    const auto it = table.find(Key(change.strip, change.row, change.k));
    // A result of 0 means no readout code edits the field; DescribeStep then falls back to the raw
    // row name and plain numbers.
    return it == table.end() ? 0 : it->second;
}

QString ChangeRow::Line() const {
    return QStringList{time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), strip, parameter, values,
                       source}
        .join(u'\t');
}

QString ChangeRow::Summary() const {
    QStringList parts;
    for (const QString& part : {strip, parameter, values}) {
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(u' ');
}

ChangeRow DescribeStep(const MixerState& state, const UndoStep& step, bool backwards) {
    ChangeRow row;
    // Stored in UTC and converted to local time only when Line formats it.
    row.time = QDateTime::fromMSecsSinceEpoch(step.wallMs, Qt::UTC);  // local on show
    row.source = SourceText(step.source);
    // A whole-state step reports only how many values it touched.
    if (step.Whole()) {
        row.parameter = step.source == ChangeSource::Reset ? Tr("RESET") : Tr("Scene recall");
        row.values = Tr("%1 values").arg(step.fields.size());
        return row;
    }
    if (step.fields.empty()) {
        if (step.names.empty()) return row;
        const NameChange& n = step.names.front();
        const FixedName& from = backwards ? n.after : n.before;
        const FixedName& to = backwards ? n.before : n.after;
        // The strip column always shows the name from before the change, whichever direction is
        // described.
        row.strip = QString::fromStdString(NameText(n.before));
        row.parameter = Tr("name");
        row.values = QStringLiteral("\"%1\" -> \"%2\"")
                         .arg(QString::fromStdString(NameText(from)), QString::fromStdString(NameText(to)));
        row.readoutStrip = ReadoutNumberOf(n.strip);
        return row;
    }
    const FieldChange& first = step.fields.front();
    // When the step is described for undo, before and after swap so the row reads in the direction
    // of travel.
    const int32_t from = backwards ? first.after : first.before;
    const int32_t to = backwards ? first.before : first.after;
    row.strip = StripName(state, first.strip);
    row.readoutStrip = ReadoutNumberOf(first.strip);
    row.code = ControlCodeOf(first);
    std::optional<ControlCode> control;
    if (row.code != 0) {
        // The control table hands out pointers into a mutable state; nothing is written.
        control = DescribeControl(const_cast<MixerState&>(state), row.readoutStrip, row.code);
    }
    if (control) {
        row.parameter = ControlLabel(*control);
        row.values = QStringLiteral("%1 -> %2").arg(QString::fromStdString(FormatValue(control->scale, from)),
                                                      QString::fromStdString(FormatValue(control->scale, to)));
    } else {
        row.parameter = RowName(first);
        row.values = QStringLiteral("%1 -> %2").arg(from).arg(to);
    }
    // The same field on other strips is the group (or MAIN's second side); anything else is more.
    int members = 0;
    int more = 0;
    // Output 0 is MAIN, and its partner output 1 is counted neither as a group member nor as an
    // extra value. For example, fields on output 0, output 1, input 3 with the same row/k, and
    // input 3 with another row give 1 member and 1 more.
    const bool mainPair = first.strip == StripRef{StripKind::Output, 0};
    for (std::size_t i = 1; i < step.fields.size(); ++i) {
        const FieldChange& f = step.fields[i];
        if (SameField(f, first) && !(f.strip == first.strip)) {
            if (!(mainPair && f.strip == StripRef{StripKind::Output, 1})) ++members;
        } else if (!(mainPair && f.strip == StripRef{StripKind::Output, 1})) {
            ++more;
        }
    }
    // Name changes in a field step count as extra values.
    more += static_cast<int>(step.names.size());
    if (members > 0) row.values += Tr(" (+%1 group members)").arg(members);
    if (more > 0) row.values += Tr(" (+%1 more values)").arg(more);
    return row;
}

ChangeLog::ChangeLog() {
    flushTimer_.setSingleShot(true);
    // With a zero interval the write happens on the next event-loop pass, so many Appends in one
    // pass become a single file write.
    flushTimer_.setInterval(0);
    QObject::connect(&flushTimer_, &QTimer::timeout, [this] { Flush(); });
}

ChangeLog::~ChangeLog() { Flush(); }

void ChangeLog::Append(ChangeRow row) {
    // Without a path, rows live only in memory.
    if (!path_.isEmpty()) {
        unwritten_.push_back(row);
        if (!flushTimer_.isActive()) flushTimer_.start();
    }
    rows_.push_back(std::move(row));
    while (rows_.size() > kRowsKept) rows_.pop_front();
}

void ChangeLog::Note(const QString& text) {
    ChangeRow row;
    row.time = QDateTime::currentDateTimeUtc();
    row.parameter = text;
    Append(std::move(row));
}

void ChangeLog::SetFile(const QString& path) {
    // Pending rows go to the old file, and resetting file_ makes the next Flush open the new path.
    Flush();
    file_.reset();
    path_ = path;
}

void ChangeLog::Flush() {
    if (unwritten_.empty() || path_.isEmpty()) return;
    if (!file_) {
        file_ = std::make_unique<QFile>(path_);
        // A log that cannot be written must not stop the show: the rows stay in memory.
        if (!file_->open(QIODevice::Append | QIODevice::Text)) {
            // The pending rows are discarded, and file_ stays empty so a later Flush tries to open
            // the file again.
            file_.reset();
            unwritten_.clear();
            return;
        }
    }
    QByteArray lines;
    for (const ChangeRow& row : unwritten_) lines += row.Line().toUtf8() + '\n';
    unwritten_.clear();
    // The file stays open between flushes; flush pushes each batch out at once.
    file_->write(lines);
    file_->flush();
}

}  // namespace veldar
