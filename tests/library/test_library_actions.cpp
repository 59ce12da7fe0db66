// Recalls and the frames that follow them, against a virtual mixer over loopback.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "console/library_actions.h"
#include "library/presets.h"
#include "library/scenes.h"
#include "link/device_link.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/library/library_fixture.h"

#include <random>

#include "link/field_frames.h"

namespace veldar {
namespace {

// These are the four band commands for strip number n, G with a third value from 1 to 4.
std::vector<OutboundCommand> G(int n) {
    return {{'G', n, 1}, {'G', n, 2}, {'G', n, 3}, {'G', n, 4}};
}
// `a` is taken by value so the function can append to it and return it.
std::vector<OutboundCommand> Join(std::vector<OutboundCommand> a,
                                  const std::vector<OutboundCommand>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PresetRecallCommands, FollowTheFamilyTable) {
    struct Case {
        PresetFamily family;
        int strip;
        std::vector<OutboundCommand> sent;
    };
    // Command numbers are the strip index plus one: strip 2 gives 3 and strip 11 gives 12. An
    // empty list means the family sends nothing for that strip, as with noise on 12 and compressor
    // on 13. Limit and GEQ on strip 0 send numbers 1 and 2. PEQ on strips 16 and 17 sends only the
    // bands.
    const Case cases[] = {
        {PresetFamily::Rev, 3, Join({{'M'}}, G(14))},
        {PresetFamily::Delay, 3, {{'N'}}},
        {PresetFamily::Noise, 3, {{'B', 4}}},
        {PresetFamily::Noise, 12, {}},
        {PresetFamily::Compressor, 11, {{'C', 12}}},
        {PresetFamily::Compressor, 13, {}},
        {PresetFamily::Peq, 2, Join(G(3), {{'E', 3}, {'F', 3}})},
        {PresetFamily::Peq, 15, Join(G(16), {{'E', 16}, {'F', 16}})},
        {PresetFamily::Peq, 16, G(17)},
        {PresetFamily::Peq, 17, G(18)},
        {PresetFamily::Limit, 0, {{'D', 1}, {'D', 2}}},
        {PresetFamily::Limit, 4, {{'D', 5}}},
        {PresetFamily::Geq, 0, {{'H', 1}, {'H', 2}}},
        {PresetFamily::Geq, 9, {{'H', 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PresetRecallCommands(c.family, c.strip), c.sent)
            << InfoOf(c.family).table << " " << c.strip;
    }
}

// The link and the actions share the fixture's state, database and clock. PointAtMixer aims the
// link at the virtual mixer.
class LibraryActionsTest : public test::LibraryFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::LibraryFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(PointAtMixer(link));
    }

    // It returns false rather than asserting. It also waits for the link to have nothing left to
    // send, so no frame from the connection mixes with the recall's frames.
    bool ConnectAndWait() {
        link.Connect();
        if (!WaitUntil([&] { return link.Online() && mixer.StreamingMeters(); })) return false;
        return WaitUntil([&] { return link.SendingIdle(); });
    }
    // A silent mixer: the socket is up and frames would reach it, but the link is not online.
    void ConnectToSilentMixer() {
        sim::Faults faults;
        faults.silent = true;
        mixer.SetFaults(faults);
        link.Connect();
        // Waiting for one Z frame and an idle queue means that any frame received later was caused
        // by the test.
        ASSERT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('Z') == 1 && link.SendingIdle(); }));
        mixer.ClearReceived();
    }
    // Saves a preset holding `source`'s block of strip `from`, leaving the console as it was.
    QString SaveFrom(PresetFamily family, const MixerState& source, int from) {
        // Only inputs and outputs are swapped in, so link and other fields stay the console's
        // while the preset is saved.
        const auto inputs = state.inputs;
        const auto outputs = state.outputs;
        state.inputs = source.inputs;
        state.outputs = source.outputs;
        Result<LibraryRow> saved = SavePreset(db, family, state, from);
        state.inputs = inputs;
        state.outputs = outputs;
        EXPECT_TRUE(saved) << saved.error().toStdString();
        return saved ? saved.value().Text() : QString();
    }
    // The frames are built from the current state, so they carry the values after the recall.
    // Commands that yield an empty frame send nothing and are left out.
    std::vector<std::string> Frames(const std::vector<OutboundCommand>& commands) const {
        std::vector<std::string> frames;
        for (const auto& c : commands) {
            const std::string frame = BuildOutboundFrame(state, c);
            if (!frame.empty()) frames.push_back(frame);
        }
        return frames;
    }

    // The link is declared before the actions, which take it by reference, so it is constructed
    // first.
    DeviceLink link{state, clock};
    LibraryActions actions{state, link, db, &clock};
};

TEST_F(LibraryActionsTest, AnOnlineRecallSendsTheBlockAndTheMixerEndsEqual) {
    ASSERT_TRUE(ConnectAndWait());
    const MixerState source = sim::RandomDeviceState(41);
    struct Case {
        PresetFamily family;
        int from;
        int to;
    };
    // For per-strip families, from and to differ, so the block is moved from one strip to another.
    const Case cases[] = {
        {PresetFamily::Rev, 0, 0},        {PresetFamily::Delay, 0, 0}, {PresetFamily::Noise, 2, 7},
        {PresetFamily::Compressor, 9, 0}, {PresetFamily::Peq, 3, 13},  {PresetFamily::Peq, 1, 5},
        {PresetFamily::Limit, 6, 0},      {PresetFamily::Geq, 4, 0},   {PresetFamily::Geq, 0, 8},
    };
    QSignalSpy recalled(&actions, &LibraryActions::presetRecalled);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(InfoOf(c.family).table) + " to " + std::to_string(c.to));
        const QString row = SaveFrom(c.family, source, c.from);
        mixer.ClearReceived();
        const Status done = actions.RecallPreset(c.family, c.to, row);
        EXPECT_TRUE(done) << done.error().toStdString();
        // The recalled block at strip `to` encodes the same as the saved block from strip `from`.
        EXPECT_EQ(EncodePreset(c.family, state, c.to), EncodePreset(c.family, source, c.from));

        const auto expected = Frames(PresetRecallCommands(c.family, c.to));
        // The wait only needs at least as many frames and an idle queue. The exact comparison that
        // follows makes any extra frame fail.
        EXPECT_TRUE(WaitUntil(
            [&] { return mixer.Received().size() >= expected.size() && link.SendingIdle(); }));
        EXPECT_EQ(mixer.Received(), expected);
        EXPECT_EQ(sim::DiffExchangedFields(state, mixer.State()), std::vector<std::string>{});
    }
    EXPECT_EQ(recalled.count(), static_cast<qsizetype>(std::size(cases)));

    // A row deleted meanwhile: the PEQ page still sends what it shows, the others stay quiet.
    mixer.ClearReceived();
    // Both calls succeed for a missing row. Limit sends nothing, while PEQ resends the commands
    // for strip 4 from the current state.
    ASSERT_TRUE(actions.RecallPreset(PresetFamily::Limit, 2, "99:gone"));
    ASSERT_TRUE(actions.RecallPreset(PresetFamily::Peq, 4, "99:gone"));
    const auto peqFrames = Frames(PresetRecallCommands(PresetFamily::Peq, 4));
    ASSERT_TRUE(WaitUntil(
        [&] { return mixer.Received().size() >= peqFrames.size() && link.SendingIdle(); }));
    EXPECT_EQ(mixer.Received(), peqFrames);
}

TEST_F(LibraryActionsTest, SeveralFramesWaitTheirTurnInThePacedQueue) {
    ASSERT_TRUE(ConnectAndWait());
    const QString row = SaveFrom(PresetFamily::Rev, sim::RandomDeviceState(2), 0);
    mixer.ClearReceived();
    ASSERT_TRUE(actions.RecallPreset(PresetFamily::Rev, 0, row));
    EXPECT_EQ(link.FramesWaiting(), 4u) << "M leaves at once, the four bands follow 20 ms apart";
    ASSERT_TRUE(WaitUntil([&] { return mixer.Received().size() == 5; }));
    // The M frame is first because it leaves at once, ahead of the paced band frames.
    EXPECT_EQ(mixer.Received().front().substr(0, 2), "%M");
}

TEST_F(LibraryActionsTest, OfflineRecallsChangeTheStateAndSendNothing) {
    ConnectToSilentMixer();
    MixerState source = sim::RandomDeviceState(13);
    source.deviceVersionText = state.deviceVersionText;  // the device's, not the scene's
    const QString rev = SaveFrom(PresetFamily::Rev, source, 0);
    MixerState sceneState = source;
    // The scene keeps the console's link, so connection status is not compared.
    sceneState.link = state.link;
    ASSERT_TRUE(SaveScene(db, sceneState).value());

    QSignalSpy recalled(&actions, &LibraryActions::presetRecalled);
    QSignalSpy sceneRecalled(&actions, &LibraryActions::sceneRecalled);
    ASSERT_TRUE(actions.RecallPreset(PresetFamily::Rev, 0, rev));
    ASSERT_EQ(recalled.count(), 1);
    // The second signal argument is the strip. Rev reports kReverbStrip even though the call
    // passed 0.
    EXPECT_EQ(recalled.at(0).at(1).toInt(), kReverbStrip);
    EXPECT_EQ(EncodePreset(PresetFamily::Rev, state, 0),
              EncodePreset(PresetFamily::Rev, source, 0));
    ASSERT_TRUE(actions.RecallScene("1:SAVE1"));
    EXPECT_EQ(sim::DiffExchangedFields(state, source), std::vector<std::string>{});
    // A scene recall emits sceneRecalled only, never presetRecalled.
    EXPECT_EQ(recalled.count(), 1);
    EXPECT_EQ(sceneRecalled.count(), 1);
    EXPECT_FALSE(state.link.online);
    // Pumping gives any queued frame time to leave, and none may.
    Pump(100);
    EXPECT_EQ(mixer.Received(), std::vector<std::string>{});
}

TEST_F(LibraryActionsTest, AnOnlineSceneRecallPushesTheWholeStateAndStaysOnline) {
    ASSERT_TRUE(ConnectAndWait());
    // Saved on a console that was offline, with times of its own.
    MixerState saved = sim::RandomDeviceState(29);
    saved.link.online = false;
    saved.link.lastHeardTime = {2020, 2, 0, 3, 4, 5, 6, 7};
    // The push carries effect sends for the twelve channels only.
    for (int i : {kDelayStrip, kReverbStrip}) {
        saved.inputs[i].sendDelay = mixer.State().inputs[i].sendDelay;
        saved.inputs[i].sendReverb = mixer.State().inputs[i].sendReverb;
    }
    ASSERT_TRUE(SaveScene(db, saved).value());
    clock.Advance(5000);
    mixer.ClearReceived();

    QSignalSpy failed(&actions, &LibraryActions::failed);
    ASSERT_TRUE(actions.RecallScene("1:SAVE1"));
    EXPECT_TRUE(state.link.online);
    EXPECT_EQ(state.link.lastHeardTime, clock.WallNow());
    // A full push is 237 frames, waited for with a longer limit. It begins and ends with the same
    // frame.
    ASSERT_TRUE(WaitUntil([&] { return mixer.Received().size() == 237u; }, 15000));
    EXPECT_EQ(mixer.Received().front(), "%Q,01,00,25E0#");
    EXPECT_EQ(mixer.Received().back(), "%Q,01,00,25E0#");
    EXPECT_EQ(sim::DiffExchangedFields(state, mixer.State()), std::vector<std::string>{});
    EXPECT_EQ(link.Status(), LinkStatus::Online);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(LibraryActionsTest, AFailedRecallReportsAndSendsNothing) {
    ASSERT_TRUE(ConnectAndWait());
    // The data text fails as a LIMIT preset, so the recall is refused.
    ASSERT_TRUE(db.Run("INSERT INTO \"LIMIT\" VALUES (1, 'broken', '011E28')"));
    // The FILENAME points to a path that does not exist.
    ASSERT_TRUE(db.Run("INSERT INTO DeviceDATA VALUES (1, 'lost', ?)", {TmpPath("nowhere.dat")}));
    mixer.ClearReceived();
    const SceneImage before = WriteSceneImage(state);
    QSignalSpy failed(&actions, &LibraryActions::failed);
    QSignalSpy recalled(&actions, &LibraryActions::presetRecalled);

    EXPECT_FALSE(actions.RecallPreset(PresetFamily::Limit, 0, "1:broken"));
    EXPECT_FALSE(actions.RecallScene("1:lost"));
    ASSERT_EQ(failed.count(), 2);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("LIMIT preset 1"));
    // The row's FILENAME only names a file that is not there; the scene's own file is looked
    // for in the data folder.
    EXPECT_TRUE(failed.at(1).at(0).toString().contains("SAVE1.dat")) << failed.at(1).at(0).toString().toStdString();
    EXPECT_EQ(recalled.count(), 0);
    // Comparing scene images shows that no field of the state changed.
    EXPECT_EQ(WriteSceneImage(state), before);
    Pump(60);
    EXPECT_EQ(mixer.Received(), std::vector<std::string>{});
}

// A scene file of random bytes: every field is put into its range before anything is stored or
// pushed, and the operator is told which.
TEST_F(LibraryActionsTest, ARandomSceneFileIsPutIntoRangeBeforeThePush) {
    ASSERT_TRUE(ConnectAndWait());
    // A fixed byte count and seed make the random file the same on every run.
    QByteArray noise(19668, '\0');
    std::mt19937 rng(99);
    for (char& c : noise) c = static_cast<char>(rng() & 0xFF);
    ASSERT_TRUE(WriteAll(QDir(DataDir()).filePath("SAVE1.dat"), noise));
    ASSERT_TRUE(db.Run("INSERT INTO DeviceDATA VALUES (1, 'noise', 'SAVE1.dat')"));
    mixer.ClearReceived();
    QSignalSpy notices(&actions, &LibraryActions::notice);
    // The recall succeeds: out-of-range fields are clamped, not refused.
    EXPECT_TRUE(actions.RecallScene("1:noise"));
    MixerState copy = state;
    // Clamping a copy reports nothing, so every field in the state is already in range.
    EXPECT_EQ(ClampFields(copy), std::vector<std::string>{}) << "every field already in range";
    ASSERT_GE(notices.count(), 1);
    EXPECT_TRUE(notices.last().at(0).toString().contains("outside their ranges"));
    ASSERT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('N') >= 1 && link.SendingIdle(); }, 10000));
    // These upper bounds are checked on the mixer, which shows that the pushed values were the
    // clamped ones.
    EXPECT_LE(mixer.State().outputs[0].volume, 70) << "no fader pushed past its top";
    EXPECT_LE(mixer.State().inputs[0].compRatio, 100);
}

// A damaged preset row (a value no editor can set) is put into range before it is stored or
// sent.
TEST_F(LibraryActionsTest, APresetOutsideItsRangesIsPutIntoThem) {
    MixerState damaged = state;
    damaged.inputs[3].gateThreshold = 0xFF;
    damaged.inputs[3].gateRelease = 1;
    const QString row = SaveFrom(PresetFamily::Noise, damaged, 3);
    QSignalSpy notices(&actions, &LibraryActions::notice);
    EXPECT_TRUE(actions.RecallPreset(PresetFamily::Noise, 0, row));
    // The threshold of 0xFF becomes 60 and the release of 1 becomes 20. The single notice names
    // the gate.
    EXPECT_EQ(state.inputs[0].gateThreshold, 60);
    EXPECT_EQ(state.inputs[0].gateRelease, 20);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.front().front().toString().contains("gate")) << notices.front().front().toString().toStdString();
}

TEST_F(LibraryActionsTest, ListChangesAreSignalled) {
    QSignalSpy saved(&actions, &LibraryActions::presetSaved);
    QSignalSpy listChanged(&actions, &LibraryActions::presetListChanged);
    QSignalSpy scenes(&actions, &LibraryActions::scenesChanged);
    ASSERT_TRUE(actions.SavePreset(PresetFamily::Geq, 3));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(1).toString(), "1:SAVE1");
    ASSERT_TRUE(actions.RenamePreset(PresetFamily::Geq, "1:SAVE1", "Hall"));
    ASSERT_TRUE(actions.DeletePreset(PresetFamily::Geq, "1:Hall"));
    // Rename and delete each emit presetListChanged once. Save emits presetSaved instead, so the
    // count is 2.
    EXPECT_EQ(listChanged.count(), 2);
    // With no presets left, the list holds only the SAVE PRESET entry.
    EXPECT_EQ(actions.PresetList(PresetFamily::Geq).value(), QStringList{"SAVE PRESET"});

    ASSERT_TRUE(actions.SaveScene());
    ASSERT_TRUE(actions.RenameScene("1:SAVE1", "Show"));
    EXPECT_EQ(actions.SceneButtons().value(), QStringList{"1:Show"});
    ASSERT_TRUE(actions.DeleteScene("1:Show"));
    // Saving, renaming and deleting a scene each emit scenesChanged once.
    EXPECT_EQ(scenes.count(), 3);
}

}  // namespace
}  // namespace veldar
