// groups.json as someone else may have left it: the input is written to a temporary data
// folder and loaded. A loaded file saves and loads back to the same tables; a broken one is
// set aside with a reason and leaves the tables as they were.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/group_store.h"
#include "model/mixer_state.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_group_store: %s\n", what);
    std::abort();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail("cannot read back a saved file");
    return file.readAll();
}

// The tables as the file the console would write for them.
QByteArray Saved(const QString& dir, const veldar::MixerState& state) {
    if (!veldar::SaveGroupTables(dir, state)) Fail("saving the tables failed");
    return ReadAll(QDir(dir).filePath("groups.json"));
}

veldar::MixerState ResetState() {
    veldar::MixerState s;
    veldar::ResetMixerState(s, veldar::Language::English);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static QTemporaryDir input;
    static QTemporaryDir output;
    static const veldar::MixerState reset = ResetState();
    static const QByteArray resetFile = Saved(output.path(), reset);
    if (!input.isValid() || !output.isValid()) Fail("no temporary folder");

    const QString path = QDir(input.path()).filePath("groups.json");
    QFile::remove(path + ".bad");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write the input");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    veldar::MixerState state = reset;
    QString problem;
    const veldar::GroupFile result = veldar::LoadGroupTables(input.path(), state, &problem);
    if (result == veldar::GroupFile::Missing) Fail("an existing file read as missing");
    if (result == veldar::GroupFile::Broken) {
        if (problem.isEmpty()) Fail("broken without a reason");
        if (QFile::exists(path) || !QFile::exists(path + ".bad")) Fail("broken file not set aside");
        if (Saved(output.path(), state) != resetFile) Fail("a broken file changed the tables");
        return 0;
    }
    const QByteArray once = Saved(output.path(), state);
    veldar::MixerState again = reset;
    if (veldar::LoadGroupTables(output.path(), again, &problem) != veldar::GroupFile::Loaded) {
        Fail("the console's own file does not load");
    }
    if (Saved(output.path(), again) != once) Fail("save/load/save changed the tables");
    return 0;
}
