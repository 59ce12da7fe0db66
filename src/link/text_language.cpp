#include "link/text_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace veldar {

namespace {

struct Translators {
    QTranslator console;
    QTranslator qt;
    Language installed = Language::English;
    const QCoreApplication* app = nullptr;  // the application they were installed in
};

Translators& Installed() {
    // Never destroyed: a translator must not outlive the application's removal of it in a
    // random order at exit.
    static Translators* translators = new Translators;
    return *translators;
}

}  // namespace

bool InstallTextLanguage(Language language) {
    if (!QCoreApplication::instance()) return false;
    Translators& t = Installed();
    if (t.app != QCoreApplication::instance()) {
        t.app = QCoreApplication::instance();
        t.installed = Language::English;
    }
    if (language == t.installed) return true;
    QCoreApplication::removeTranslator(&t.console);
    QCoreApplication::removeTranslator(&t.qt);
    t.installed = Language::English;
    if (language != Language::Chinese) return true;
    if (!t.console.load(QStringLiteral(":/i18n/veldar_zh_CN.qm"))) return false;
    // Qt's own texts (message box buttons, parser errors) follow where Qt's translations exist.
    if (t.qt.load(QStringLiteral("qtbase_zh_CN"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&t.qt);
    }
    QCoreApplication::installTranslator(&t.console);
    t.installed = Language::Chinese;
    return true;
}

Language InstalledTextLanguage() {
    return Installed().installed;
}

}  // namespace veldar
