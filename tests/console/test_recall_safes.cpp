// Recall safes: the selector syntax, and scene recalls that keep the safe fields on the
// console and on a virtual mixer.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/library_actions.h"
#include "console/recall_safes.h"
#include "library/preset_database.h"
#include "library/scenes.h"
#include "link/outbound.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

TEST(RecallSafesTest, SelectorsParseAndNormalise) {
    struct Case {
        QStringList selectors;
        // An empty list marks a refused set. Otherwise it lists the stored selectors: block order
        // within a strip is fader before eq, and a full range 0-17 becomes "*".
        QStringList normalised;  // empty: refused
    };
    const std::vector<Case> cases = {
        {{"inputs.0-3"}, {"inputs.0-3"}},
        {{"inputs.2"}, {"inputs.2"}},
        {{"outputs.*.geq"}, {"outputs.*.geq"}},
        {{"inputs.1.eq", "inputs.1.fader", "inputs.2.eq"}, {"inputs.1.fader", "inputs.1.eq", "inputs.2.eq"}},
        {{"inputs.5.name", "inputs.5"}, {"inputs.5"}},  // a whole strip takes in its blocks
        {{"inputs.0-17"}, {"inputs.*"}},
        {{"inputs.18"}, {}},
        {{"outputs.10"}, {}},
        {{"inputs.3-1"}, {}},
        {{"inputs.-1"}, {}},
        {{"inputs.a"}, {}},
        {{"inputs"}, {}},
        {{"inputs.0.fader.x"}, {}},
        {{"inputs.0.volume"}, {}},
        {{"strips.0"}, {}},
        {{"inputs.1", "outputs.99"}, {}},  // all or nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectors.join(' ').toStdString());
        RecallSafes safes;
        QString error;
        const bool added = safes.AddAll(c.selectors, &error);
        EXPECT_EQ(added, !c.normalised.isEmpty());
        EXPECT_EQ(safes.Selectors(), c.normalised);
        // An error text is given exactly when the set is refused.
        EXPECT_EQ(error.isEmpty(), added);
        // The profile keeps the normalised selectors: they must read back the same.
        RecallSafes again;
        // Normalised selectors must parse again and normalise to themselves.
        ASSERT_TRUE(again.AddAll(safes.Selectors()));
        EXPECT_EQ(again.Selectors(), safes.Selectors());
    }
}

class RecallSafesOnMixer : public test::LoopbackFixture {
protected:
    // Options() reads the base fixture's clock and temporary directory, which exist before this
    // member is built.
    RecallSafesOnMixer() : console(Options()) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.localPort = 0;
        o.clock = &clock;
        // A temporary data directory gives each test its own scene database.
        o.dataDir = tmpDir.path();
        return o;
    }

    void SetUp() override {
        LoopbackFixture::SetUp();
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters(); }));
        scene = sim::RandomDeviceState(11);
        // The link area and version text come from the console, so only strip settings differ
        // between the console and the scene.
        scene.link = console.State().link;
        scene.deviceVersionText = console.State().deviceVersionText;
        // The full push carries effect sends for the twelve channels only.
        for (int i : {kDelayStrip, kReverbStrip}) {
            scene.inputs[i].sendDelay = mixer.State().inputs[i].sendDelay;
            scene.inputs[i].sendReverb = mixer.State().inputs[i].sendReverb;
        }
        ASSERT_TRUE(SaveScene(console.Database(), scene).value());
        // Drops the connection traffic so that only the recall's frames are collected.
        mixer.ClearReceived();
    }

    std::vector<std::string> RecallAndCollect() {
        EXPECT_TRUE(console.Library().RecallScene("1:SAVE1"));
        // A full recall is expected to send 237 frames.
        return FramesOnceArrived(237);
    }

    Console console;
    MixerState scene;
};

TEST_F(RecallSafesOnMixer, SafeStripsAndBlocksKeepTheirFieldsOnConsoleAndMixer) {
    const MixerState before = console.State();
    // CH 1 to CH 4 keep all their fields. Every output keeps only its GEQ, while its volume and
    // limiter come from the scene.
    ASSERT_TRUE(console.Safes().AddAll({"inputs.0-3", "outputs.*.geq"}));
    const auto frames = RecallAndCollect();
    EXPECT_EQ(frames.size(), 237u);
    const MixerState& now = console.State();
    for (int i = 0; i < kInputStripCount; ++i) {
        SCOPED_TRACE(i);
        const auto& expected = i < 4 ? before.inputs[i] : scene.inputs[i];
        EXPECT_EQ(now.inputs[i].volume, expected.volume);
        EXPECT_EQ(now.inputs[i].peqBands[2].gain, expected.peqBands[2].gain);
        EXPECT_EQ(now.inputs[i].compThreshold, expected.compThreshold);
        EXPECT_EQ(now.inputs[i].stripName, expected.stripName);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        SCOPED_TRACE(o);
        EXPECT_EQ(now.outputs[o].geqBands[7].gain, before.outputs[o].geqBands[7].gain);
        EXPECT_EQ(now.outputs[o].geqOn, before.outputs[o].geqOn);
        EXPECT_EQ(now.outputs[o].volume, scene.outputs[o].volume);
        EXPECT_EQ(now.outputs[o].limiterThreshold, scene.outputs[o].limiterThreshold);
    }
    // The mixer got the merged state, field for field.
    EXPECT_EQ(sim::DiffExchangedFields(now, mixer.State()), std::vector<std::string>{});

    // Undo gives back the state before the recall.
    ASSERT_TRUE(console.Undo());
    // Undo restores the pre-recall state, safe and unsafe fields alike.
    EXPECT_EQ(sim::DiffExchangedFields(console.State(), before), std::vector<std::string>{});
}

TEST_F(RecallSafesOnMixer, WithoutSafesTheRecallSendsTheSceneAsItIs) {
    // A set that was used and cleared is no set at all.
    ASSERT_TRUE(console.Safes().Add("inputs.*"));
    // A cleared set behaves like no set.
    console.Safes().Clear();
    const auto frames = RecallAndCollect();
    std::vector<std::string> expected;
    // The expected frames are the full push sequence built from the scene, in order.
    for (const OutboundCommand& c : FullStateSequence()) expected.push_back(BuildOutboundFrame(scene, c));
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(sim::DiffExchangedFields(console.State(), scene), std::vector<std::string>{});
}

}  // namespace
}  // namespace veldar
