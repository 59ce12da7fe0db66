// veldarctl: the console without a window, for scripts, installers and support.
// Results go to stdout, the console's texts to stderr. Exit 0 on success, 1 when the device did
// not answer or an operation failed, 2 on a usage error.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <map>

#include "cli/commands.h"
#include "veldar/version.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veldar"));
    QCoreApplication::setOrganizationName(QStringLiteral("veldar"));
    QCoreApplication::setApplicationVersion(QLatin1String(veldar::kProgramVersion));
    return veldar::cli::Run(QCoreApplication::arguments());
}
