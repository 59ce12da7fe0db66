// A preset database in the loopback fixture's temporary data folder, with the XDG data folder
// (where the trash lives) inside that folder too and not yet created.
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include "library/preset_database.h"
#include "model/mixer_state.h"
#include "model/scene_image.h"
#include "tests/support/loopback_fixture.h"

#include <ostream>

// Readable failures for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace veldar::test {

class LibraryFixture : public LoopbackFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopbackFixture::SetUp());
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        oldXdg_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(XdgDataHome()));
        ResetMixerState(state, Language::English);
        const Status opened = db.Open();
        ASSERT_TRUE(opened) << opened.error().toStdString();
    }
    void TearDown() override {
        if (hadXdg_) {
            qputenv("XDG_DATA_HOME", oldXdg_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

    QString XdgDataHome() const { return TmpPath(QStringLiteral("xdg-data")); }

    // One column of a statement's rows, as text.
    QStringList Column(const QString& sql) {
        QStringList values;
        Result<QSqlQuery> q = db.Run(sql);
        EXPECT_TRUE(q) << q.error().toStdString();
        if (!q) return values;
        while (q.value().next()) values << q.value().value(0).toString();
        return values;
    }

    QStringList Tables() const {
        return QSqlDatabase::database(db.ConnectionName(), false).tables();
    }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    static QByteArray Bytes(const SceneImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()),
                          static_cast<qsizetype>(image.size()));
    }
    static bool WriteAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    bool hadXdg_ = false;
    QByteArray oldXdg_;
    PresetDatabase db{DataDir()};
    MixerState state;
};

}  // namespace veldar::test
