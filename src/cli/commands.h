// veldarctl's commands, callable in-process so tests can run them against a virtual mixer.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace veldar::cli {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

// Runs one command line (arguments[0] is the program name). Output and error streams can be
// given for tests; by default stdout and stderr.
int Run(const QStringList& arguments, QTextStream* out = nullptr, QTextStream* err = nullptr);

}  // namespace veldar::cli
