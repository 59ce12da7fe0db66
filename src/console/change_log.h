// The change log: one row per operator step (time, strip, parameter, old -> new as shown on
// screen, source), kept for the panel and appended to a plain text file so that a show can
// be reviewed afterwards.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "console/undo_history.h"
#include "model/mixer_state.h"

namespace veldar {

struct ChangeRow {
    QDateTime time;
    QString strip;      // the strip's name, empty for a whole-state step or a note
    QString parameter;  // the control's label, or what the step was
    QString values;     // "-6dB -> -2dB"
    QString source;     // SourceText(), empty for a note
    int readoutStrip = -1;  // the control to select when the row is clicked, or -1
    int code = 0;

    // The tab-separated line of the log file.
    QString Line() const;
    // "CH 3 fader -6dB -> -2dB", as the UNDO button names the step.
    QString Summary() const;
};

// What a step changed, in words. `state` gives the current names and is only read;
// `backwards` tells the change as undo makes it (new -> old).
ChangeRow DescribeStep(const MixerState& state, const UndoStep& step, bool backwards = false);

// The readout control code that edits a change's field, or 0 when none shows it.
int ControlCodeOf(const FieldChange& change);

class ChangeLog {
public:
    static constexpr std::size_t kRowsKept = 2000;

    ChangeLog();
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    // The file the rows are appended to; empty keeps them in memory only.
    void SetFile(const QString& path);
    const QString& FilePath() const { return path_; }
    void Append(ChangeRow row);
    // A line that is no step ("History cleared: ...").
    void Note(const QString& text);
    const std::deque<ChangeRow>& Rows() const { return rows_; }
    // Writes the rows not yet in the file (done by itself once the current event is handled).
    void Flush();

private:
    QString path_;
    std::unique_ptr<QFile> file_;
    // Lines wait for the event loop: the operator's action is not held up by the disk.
    std::vector<ChangeRow> unwritten_;
    QTimer flushTimer_;
    std::deque<ChangeRow> rows_;
};

}  // namespace veldar
