// Show files and state differences: scene bytes through JSON and back, a mixer's state through
// a file and into another mixer, every kind of bad field named by its path.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <random>

#include "console/console.h"
#include "console/show_file.h"
#include "console/state_differences.h"
#include "console/state_paths.h"
#include "library/name_encoding.h"
#include "link/field_frames.h"
#include "sim/device_codec.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

const QDateTime kTime = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// Through text, as a file would carry it.
QJsonObject ThroughText(const QJsonObject& show) {
    QString error;
    const auto back = ParseShowDocument(QJsonDocument(show).toJson(QJsonDocument::Indented), &error);
    EXPECT_TRUE(back) << error.toStdString();
    return back.value_or(QJsonObject());
}

TEST(ShowFile, ASceneImageComesBackByteForByte) {
    // A saved state with random reserved bytes and link area, checked as an import would.
    MixerState saved = sim::RandomDeviceState(3);
    ClampFields(saved);
    SetNameText(saved.inputs[1].stripName, "Gesang 2");
    SceneImage image = WriteSceneImage(saved);
    std::mt19937 random(3);
    for (std::size_t at = kLinkAreaOffset; at < kSceneImageSize; ++at) image[at] = static_cast<uint8_t>(random());
    for (std::size_t at = 9148; at < kOutputRecordOffset; ++at) image[at] = static_cast<uint8_t>(random());
    const ShowLoad checked = ReadShow(ThroughText(ShowFromSceneImage(image, "9.9", kTime)), MixerState{});
    ASSERT_TRUE(checked.ok()) << checked.problems.join('\n').toStdString();
    EXPECT_TRUE(checked.image == image);

    // Random bytes everywhere: names that are no UTF-8, values far out of range.
    for (unsigned seed : {1u, 2u}) {
        random.seed(seed);
        for (uint8_t& b : image) b = static_cast<uint8_t>(random());
        const ShowLoad back =
            ReadShow(ThroughText(ShowFromSceneImage(image, "9.9", kTime)), MixerState{}, ShowRanges::Keep);
        ASSERT_TRUE(back.ok()) << back.problems.join('\n').toStdString();
        EXPECT_TRUE(back.image == image) << "seed " << seed;
    }
}

// A scene file with a GBK name, as the Windows console writes it, reads as text in the show file
// and converts back to the same bytes.
TEST(ShowFile, SceneNamesAreReadInTheScenesEncoding) {
    MixerState state{};
    SetNameText(state.inputs[0].stripName, "主唱");
    const NameCodec gbk = SceneNameCodec(NameEncoding::Gbk);
    const SceneImage image = WriteSceneImage(state, &gbk);
    ASSERT_EQ(image[kInputRecordOffset + 488], 0xD6);
    const QJsonObject show = ThroughText(ShowFromSceneImage(image, "9.9", kTime, &gbk));
    const QJsonObject ch1 = show["inputs"].toArray()[0].toObject();
    EXPECT_EQ(ch1["stripName"].toString(), QString::fromUtf8("主唱"));
    EXPECT_FALSE(ch1.contains("stripNameHex"));
    const ShowLoad back = ReadShow(show, MixerState{}, ShowRanges::Keep, &gbk);
    ASSERT_TRUE(back.ok()) << back.problems.join('\n').toStdString();
    EXPECT_EQ(NameText(back.state.inputs[0].stripName), "主唱");
    EXPECT_TRUE(back.image == image);
}

TEST(ShowFile, ItCarriesHeaderRawStepsAndShownValues) {
    MixerState state = sim::RandomDeviceState(4);
    state.inputs[2].volume = 54;
    state.inputs[2].peqBands[1].gain = 165;
    state.inputs[2].sendAux[3] = 40;
    state.outputs[0].limiterRatio = 25;
    SetNameText(state.inputs[2].stripName, "Kick");
    const QJsonObject show = ShowFromState(state, "1.3", kTime);
    EXPECT_EQ(show["schema"].toInt(), kShowSchemaVersion);
    EXPECT_EQ(show["programVersion"].toString(), "1.3");
    EXPECT_EQ(show["time"].toString(), "2027-01-15T08:00:00Z");
    const QJsonObject ch3 = show["inputs"].toArray()[2].toObject();
    EXPECT_EQ(ch3["volume"].toInt(), 54);
    EXPECT_EQ(ch3["volumeDb"].toDouble(), -6.0);
    EXPECT_EQ(ch3["peqBands"].toArray()[1].toObject()["gainDb"].toDouble(), 1.5);
    EXPECT_EQ(ch3["sendAuxDb"].toArray()[3].toDouble(), -20.0);
    EXPECT_EQ(ch3["stripName"].toString(), "Kick");
    EXPECT_FALSE(ch3.contains("stripNameHex")) << "a plain name needs no bytes beside it";
    EXPECT_EQ(show["outputs"].toArray()[0].toObject()["limiterRatioValue"].toDouble(), 2.5);
    // The same field names as dump.
    const QJsonObject dump = StateToJson(state);
    for (const QString& key : dump["inputs"].toArray()[2].toObject().keys()) EXPECT_TRUE(ch3.contains(key)) << key.toStdString();
}

TEST(ShowFile, AFileWithSomeFieldsChangesOnlyThose) {
    MixerState base{};
    ResetMixerState(base, Language::English);
    QJsonObject show{{"schema", kShowSchemaVersion}};
    QJsonArray inputs;
    for (int i = 0; i < kInputStripCount; ++i) inputs.append(QJsonObject());
    inputs[4] = QJsonObject{{"volume", 33}, {"volumeDb", -27}, {"stripName", "Snare"}};
    show.insert("inputs", inputs);
    QJsonArray outputs;
    for (int o = 0; o < kOutputStripCount; ++o) outputs.append(QJsonObject());
    outputs[0] = QJsonObject{{"volume", 44}};
    show.insert("outputs", outputs);
    const ShowLoad load = ReadShow(show, base);
    ASSERT_TRUE(load.ok()) << load.problems.join('\n').toStdString();
    MixerState wanted = base;
    wanted.inputs[4].volume = 33;
    wanted.outputs[0].volume = 44;  // a file is taken as it is: MAIN's second side stays
    SetNameText(wanted.inputs[4].stripName, "Snare");
    EXPECT_TRUE(StateDifferences(load.state, wanted).empty());
}

// Each bad field is named by its path, and nothing of the file is taken.
TEST(ShowFile, EveryBadFieldIsNamedAndNothingIsTaken) {
    MixerState base{};
    ResetMixerState(base, Language::English);
    const QJsonObject good = ShowFromState(base, "1.3", kTime);
    struct Case {
        const char* path;  // where the bad value goes; "" replaces the whole top-level key
        QJsonValue value;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"inputs.2.volume", 71, "inputs.2.volume: 71 is outside 0..70"},
        {"inputs.2.volume", "loud", "inputs.2.volume: must be a whole number"},
        {"inputs.2.volume", 6.5, "inputs.2.volume: must be a whole number"},
        {"inputs.2.volume", QJsonArray{1}, "inputs.2.volume: must be a whole number"},
        {"inputs.2.volumeDb", -3, "inputs.2.volumeDb: -3 does not match the raw value"},
        {"inputs.2.colour", 1, "inputs.2.colour: unknown field"},
        {"inputs.2.sendAux.4", 1, "inputs.2.sendAux.4: unknown field"},
        {"outputs.0.geqBands.3.gainDb", "flat", "outputs.0.geqBands.3.gainDb: must be a number"},
        {"outputs.9.pickupPoint", 0, "outputs.9.pickupPoint: 0 is outside 1..3"},
        {"inputs.0.stripName", "sixteen letters!", "inputs.0.stripName: must be at most 15 bytes"},
        {"schema", 2, "schema: must be 1"},
        {"reserved", "abc", "reserved: must be"},
        {"inputs", QJsonArray{}, "inputs: must be a list of 18 strips"},
        {"encore", true, "encore: unknown field"},
    };
    for (const Case& c : cases) {
        QJsonObject bad = good;
        InsertAtPath(bad, QString::fromLatin1(c.path), c.value);
        const ShowLoad load = ReadShow(ThroughText(bad), base);
        ASSERT_EQ(load.problems.size(), 1) << c.path << ": " << load.problems.join('\n').toStdString();
        EXPECT_TRUE(load.problems[0].startsWith(QLatin1String(c.problem))) << load.problems[0].toStdString();
    }
}

TEST(StateDifferences, AKnownPairInShownUnitsGroupedByStrip) {
    MixerState a{};
    ResetMixerState(a, Language::English);
    a.inputs[2].peqBands[1].gain = 120;
    MixerState b = a;
    b.inputs[2].peqBands[1].gain = 165;
    b.inputs[2].mute = 1;
    b.inputs[0].hpfFrequency = 120;
    SetNameText(b.inputs[0].stripName, "Vox");
    b.inputs[kReverbStrip].effectParams[kRevTime] = 25;
    b.outputs[3].limiterRatio = 40;
    b.inputs[5].meter = 99;  // meters are no setting
    QStringList lines;
    for (const StripDifferences& strip : StateDifferences(a, b)) {
        for (const FieldDifference& f : strip.fields) lines << DifferenceLine(strip, f);
        lines << "--";
    }
    EXPECT_EQ(lines.join('\n').toStdString(), QStringList({
                         "CH 1 high-pass frequency: 20 Hz -> 120 Hz",
                         "CH 1 name: \"CH 1\" -> \"Vox\"",
                         "--",
                         "CH 3 EQ band 2 gain: -3.0 dB -> +1.5 dB",
                         "CH 3 mute: off -> on",
                         "--",
                         "Reverb reverb time: 0.1 s -> 2.5 s",
                         "--",
                         "AUX 2 limiter ratio: 1:1.0 -> 1:4.0",
                         "--",
                     }).join('\n').toStdString());
    EXPECT_TRUE(StateDifferences(b, b).empty());
}

// Export what the console read from a mixer, put the mixer back to its defaults, import: the
// mixer ends with every value the file holds.
class ShowRoundTrip : public test::LoopbackFixture {
protected:
    ConsoleOptions Options() {
        ConsoleOptions o;
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }
};

TEST_F(ShowRoundTrip, ExportThenImportLeavesTheMixerFieldForField) {
    mixer.RandomizeState(5);
    Console console(Options());
    ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
    console.Connect();
    ASSERT_TRUE(WaitUntil([&] { return console.Online() && console.Link().SendingIdle(); }));
    const QByteArray file = QJsonDocument(ShowFromState(console.State(), "1.3", kTime)).toJson();
    MixerState exported = console.State();

    // Both sides back to the defaults, so that only the file can bring the values back.
    mixer.State() = MixerState{};
    ResetMixerState(mixer.State(), Language::English);
    console.State().inputs = MixerState{}.inputs;
    console.State().outputs = MixerState{}.outputs;
    ResetMixerState(console.State(), Language::English);
    const auto show = ParseShowDocument(file, nullptr);
    ASSERT_TRUE(show);
    const ShowLoad load = ReadShow(*show, console.State());
    ASSERT_TRUE(load.ok()) << load.problems.join('\n').toStdString();
    console.ReplaceState(load.state);
    ASSERT_TRUE(WaitUntil([&] { return console.Link().SendingIdle(); }, 30000));
    Pump(50);

    int compared = 0;
    const std::vector<FieldInfo> want = ListFields(exported);
    const std::vector<FieldInfo> got = ListFields(mixer.State());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i].frames.empty()) continue;  // the device keeps only what frames carry
        EXPECT_EQ(*got[i].value, *want[i].value) << want[i].path;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace veldar
