// Undo and redo on the console against a virtual mixer: what the console stores, what the
// mixer ends up with, and the history's bounds.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/group_actions.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "library/presets.h"
#include "library/preset_database.h"
#include "library/scenes.h"
#include "link/outbound.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

// How many operator fields and names differ between two states.
std::size_t Differences(const MixerState& a, const MixerState& b) {
    // Callers only compare this count with zero or with a threshold, so which fields differ is not
    // kept.
    std::vector<FieldChange> fields;
    std::vector<NameChange> names;
    DiffStates(a, b, fields, names);
    return fields.size() + names.size();
}

// Each test gets a fresh console bound to the fixture's clock and temporary data directory. Tests
// that never call GoOnline still record and undo steps against the console's own state.
class UndoTest : public test::LoopbackFixture {
protected:
    // Options() reads clock and tmpDir from the fixture base. Base members are built before
    // derived members, so both exist when the console is constructed here.
    UndoTest() : console(Options()) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.localPort = 0;
        o.clock = &clock;
        // The change log that AStateDumpClearsTheHistoryWithALogLine reads back is the changes.log
        // file under this directory.
        o.dataDir = tmpDir.path();
        return o;
    }

    // ASSERT in a void helper only returns from the helper. Callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE so that a failed connection also stops the test.
    void GoOnline() {
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        // Online alone is not enough: the test also waits for meters to stream, so the connection
        // exchange is over before anything is measured.
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters(); }));
        // This drops the frames of the connection, so later frame checks see only what the test
        // itself caused.
        mixer.ClearReceived();
    }

    // Until the mixer holds every exchanged field as the console does.
    void ExpectMixerMatches() {
        // The link must have no frames left to send as well as no field differences. Otherwise a
        // frame still queued could change the mixer after the check passes. On timeout the
        // remaining differences are printed.
        EXPECT_TRUE(WaitUntil([&] {
            return console.Link().SendingIdle() &&
                   sim::DiffExchangedFields(console.State(), mixer.State()).empty();
        }, 15000)) << ::testing::PrintToString(sim::DiffExchangedFields(console.State(), mixer.State()));
    }

    Console console;
};

TEST_F(UndoTest, AFaderDragIsOneStepUndoneAndRedoneOnConsoleAndMixer) {
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    Pump(50);  // meters stream in: they are no step
    // Committing with no change must add no step. The empty history therefore shows that incoming
    // meter traffic never counts as an operator change.
    console.CommitStep();
    ASSERT_EQ(console.History().Size(), 0u);
    const MixerState before = console.State();

    // The step stays open across four moves and a release. All five calls become one history
    // entry, not five.
    console.BeginStep();
    for (int position : {20, 15, 10, 4}) console.Strips().MoveFader(2, position);
    console.Strips().ReleaseFader(2, 4);
    console.EndStep();
    const MixerState after = console.State();
    ASSERT_NE(after.inputs[2].volume, before.inputs[2].volume);
    ASSERT_EQ(console.History().Size(), 1u);
    // The undo label names the strip by its name as it was before the drag.
    EXPECT_TRUE(console.UndoText().startsWith("Undo " + QString::fromStdString(NameText(before.inputs[2].stripName))))
        << console.UndoText().toStdString();
    ExpectMixerMatches();

    // Clearing here lets the next check see exactly the frames that the undo sent.
    mixer.ClearReceived();
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), before), 0u);
    // Exactly the frame that carries the fader.
    EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{BuildOutboundFrame(console.State(), {'A', 3})});
    ExpectMixerMatches();
    EXPECT_FALSE(console.History().CanUndo());
    // With the only step undone, another Undo returns false and changes nothing.
    EXPECT_FALSE(console.Undo());

    ASSERT_TRUE(console.Redo());
    EXPECT_EQ(Differences(console.State(), after), 0u);
    ExpectMixerMatches();
    EXPECT_FALSE(console.Redo());
    // Undo and redo are logged, and are no steps themselves.
    EXPECT_EQ(console.History().Size(), 1u);
    // At least the drag, the undo and the redo each leave a row in the change log, and the last
    // one comes from the redo.
    ASSERT_GE(console.Changes().Rows().size(), 3u);
    EXPECT_EQ(console.Changes().Rows().back().source, "redo");
}

TEST_F(UndoTest, AControlGroupFaderMoveIsUndoneForEveryMemberInOneStep) {
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    // The group is set up directly in the state: channels 0, 1 and 5 are members and the volume
    // switch is on. The later assertions depend on group number 1 being controlGroups[0].
    ControlGroup& g = console.State().controlGroups[0];
    g.channels[0] = g.channels[1] = g.channels[5] = 1;
    g.switches[kSwitchVol] = 1;
    console.EngageControlGroup(1, true);
    // Committing here keeps the group setup out of the step under test. `steps` counts whatever
    // was already there, so only the fader move is measured.
    console.CommitStep();
    const std::size_t steps = console.History().Size();
    const MixerState before = console.State();

    console.Strips().ReleaseFader(1, 2);  // a member in the middle of the group
    console.CommitStep();
    for (int i : {0, 1, 5}) ASSERT_NE(console.State().inputs[i].volume, before.inputs[i].volume) << i;
    // This is one step, not three: the moved fader and both followers share a single history
    // entry.
    ASSERT_EQ(console.History().Size(), steps + 1);
    EXPECT_EQ(console.History().NextUndo()->source, ChangeSource::Group);
    // Strip index 1 is labelled CH 2, and the two other members are counted in the suffix rather
    // than listed.
    EXPECT_TRUE(console.UndoText().startsWith("Undo CH 2 ")) << "named after the fader moved";
    EXPECT_TRUE(console.UndoText().endsWith("(+2 group members)")) << console.UndoText().toStdString();
    ExpectMixerMatches();

    ASSERT_TRUE(console.Undo());
    // Each member is back at its own earlier volume, not at a common value.
    for (int i : {0, 1, 5}) EXPECT_EQ(console.State().inputs[i].volume, before.inputs[i].volume) << i;
    EXPECT_EQ(Differences(console.State(), before), 0u);
    ExpectMixerMatches();
}

TEST_F(UndoTest, ASceneRecallUndoneGivesTheMixerItsPreviousStateFieldForField) {
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    // Seed 7 gives a reproducible scene that differs from the console in many fields. The link
    // part is copied from the console so that connection status is no part of the difference.
    MixerState scene = sim::RandomDeviceState(7);
    scene.link = console.State().link;
    // The full push carries effect sends for the twelve channels only.
    for (int i : {kDelayStrip, kReverbStrip}) {
        scene.inputs[i].sendDelay = mixer.State().inputs[i].sendDelay;
        scene.inputs[i].sendReverb = mixer.State().inputs[i].sendReverb;
    }
    // In an empty table the first scene saved gets row 1 named SAVE1, which is the key recalled
    // below.
    ASSERT_TRUE(SaveScene(console.Database(), scene).value());
    const MixerState original = console.State();
    // Both desk edits are left uncommitted. The recall must close them into their own step before
    // it adds its own.
    console.Strips().ReleaseFader(3, 12);
    console.Peq().SetGain(3, 2, 200);  // a desk step just before the recall
    const MixerState before = console.State();

    ASSERT_TRUE(console.Library().RecallScene("1:SAVE1"));
    ExpectMixerMatches();
    // More than 100 differences shows that the recall changed far more than the two desk edits.
    ASSERT_GT(Differences(console.State(), before), 100u);
    // Whole() marks a step that holds full before and after states rather than single field
    // changes. The byte-bound test below shows why such steps are costly.
    ASSERT_TRUE(console.History().NextUndo()->Whole());

    mixer.ClearReceived();
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), before), 0u);
    EXPECT_EQ(console.State().controlGroups[0].channels, before.controlGroups[0].channels);
    // The undo of a whole step sends all 237 frames, the same count that an online scene recall
    // pushes.
    EXPECT_EQ(FramesOnceArrived(237).size(), 237u) << "undo of a recall is a full push";
    ExpectMixerMatches();
    // The mixer, not only the console, must end equal to the state from before the recall.
    EXPECT_EQ(sim::DiffExchangedFields(mixer.State(), before), std::vector<std::string>{});

    // The desk step before the recall is still there to undo, by itself.
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), original), 0u);
    // The two desk edits formed one step, so nothing is left after undoing it.
    EXPECT_FALSE(console.History().CanUndo());
}

// Recalls and RESET close the step before them and are steps of their own.
TEST_F(UndoTest, APresetRecallAndRESETAreStepsOfTheirOwn) {
    MixerState source = sim::RandomDeviceState(5);
    const Result<LibraryRow> saved = SavePreset(console.Database(), PresetFamily::Compressor, source, 2);
    ASSERT_TRUE(saved);
    const MixerState original = console.State();
    console.Strips().ReleaseFader(7, 30);  // no commit: the recall must keep it apart
    const MixerState beforePreset = console.State();
    ASSERT_TRUE(console.Library().RecallPreset(PresetFamily::Compressor, 7, saved.value().Text()));
    ASSERT_EQ(console.State().inputs[7].compThreshold, source.inputs[2].compThreshold);
    // There are two steps: the fader release closed by the recall, and the recall itself.
    ASSERT_EQ(console.History().Size(), 2u);
    EXPECT_EQ(console.History().NextUndo()->source, ChangeSource::Preset);

    console.Strips().ToggleMute(1);
    const MixerState beforeReset = console.State();
    // The uncommitted mute becomes step 3 and the reset becomes step 4.
    console.Maintenance().ResetDevice();
    ASSERT_EQ(console.History().Size(), 4u);
    EXPECT_TRUE(console.History().NextUndo()->Whole());
    EXPECT_EQ(console.History().NextUndo()->source, ChangeSource::Reset);

    // Undo order is reset, mute, preset, fader. After the third undo the state equals
    // beforePreset, and after the fourth it equals original.
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), beforeReset), 0u);
    ASSERT_TRUE(console.Undo());
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), beforePreset), 0u);
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(Differences(console.State(), original), 0u);
}

// Pushing a step while a redo is pending drops the redo side. Two steps remain (fader and pan),
// and the undone mute stays off.
TEST_F(UndoTest, ANewActionAfterUndoDropsRedo) {
    console.Strips().ReleaseFader(1, 30);
    console.CommitStep();
    console.Strips().ToggleMute(1);
    console.CommitStep();
    ASSERT_TRUE(console.Undo());
    ASSERT_TRUE(console.History().CanRedo());
    console.Strips().SetPan(1, 40);
    console.CommitStep();
    EXPECT_FALSE(console.History().CanRedo());
    EXPECT_FALSE(console.Redo());
    EXPECT_EQ(console.History().Size(), 2u);
    EXPECT_EQ(console.State().inputs[1].mute, 0);
}

TEST_F(UndoTest, TypedEntryAndNamesAreStepsWithTheirSource) {
    const int32_t volume = console.State().inputs[4].volume;
    // TypeEntry makes its own step without CommitStep. Its label carries the typed value with its
    // unit.
    ASSERT_TRUE(console.TypeEntry(4, kCodeVolume, "-2"));
    EXPECT_EQ(console.History().NextUndo()->source, ChangeSource::Typed);
    EXPECT_TRUE(console.History().NextUndo()->label.contains("-2dB")) << console.UndoText().toStdString();
    // Text that is no value is no step.
    EXPECT_FALSE(console.TypeEntry(4, kCodeVolume, "loud"));
    // The rejected text added nothing, so there is still one step.
    EXPECT_EQ(console.History().Size(), 1u);

    const std::string name = NameText(console.State().inputs[4].stripName);
    ASSERT_TRUE(console.Strips().RenameStrip(4, "Kick"));
    console.CommitStep();
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(NameText(console.State().inputs[4].stripName), name);
    // Two undos walk back the rename and then the typed volume.
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(console.State().inputs[4].volume, volume);
}

TEST_F(UndoTest, AStateDumpClearsTheHistoryWithALogLine) {
    console.Strips().ReleaseFader(1, 30);
    console.CommitStep();
    ASSERT_EQ(console.History().Size(), 1u);
    // The spy is attached before GoOnline because the history is cleared during the connection,
    // when the mixer's state arrives.
    QSignalSpy changed(&console, &Console::historyChanged);
    ASSERT_NO_FATAL_FAILURE(GoOnline());
    // The test requires that connecting, with its state dump, leaves no step from before.
    EXPECT_EQ(console.History().Size(), 0u);
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(console.Changes().Rows().back().parameter.startsWith("History cleared"));

    // Both rows reach the file in the data directory once the event is handled.
    Pump(5);
    QFile file(tmpDir.filePath("changes.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The first row is the fader release. Its last tab-separated column is the source, here desk.
    EXPECT_TRUE(lines[0].endsWith("\tdesk")) << lines[0].toStdString();
}

// The step has one field change on input strip 0, from n to n + 1. It is labelled n so that tests
// can tell which steps survived trimming.
UndoStep SmallStep(int n) {
    UndoStep step;
    step.label = QString::number(n);
    step.fields.push_back({{StripKind::Input, 0}, 0, 0, n, n + 1});
    return step;
}

TEST(UndoHistoryTest, KeepsTheNewestStepsWithinItsBounds) {
    UndoHistory history;
    // Six hundred pushes keep only the newest kDefaultMaxSteps. The assertions show that these are
    // labels 100 to 599: the front is the oldest kept and NextUndo is the newest.
    for (int n = 0; n < 600; ++n) history.Push(SmallStep(n));
    EXPECT_EQ(history.Size(), UndoHistory::kDefaultMaxSteps);
    EXPECT_EQ(history.Steps().front().label, "100");
    EXPECT_EQ(history.NextUndo()->label, "599");

    // Whole-state steps are large: the byte bound drops the oldest first.
    UndoHistory whole;
    // The limit allows 500 steps but only five MixerState sizes of bytes. Each step's before and
    // after share one state, and after five pushes only labels 3 and 4 remain.
    whole.SetLimits(500, 5 * sizeof(MixerState));
    for (int n = 0; n < 5; ++n) {
        UndoStep step = SmallStep(n);
        step.before = std::make_shared<const MixerState>();
        step.after = step.before;
        whole.Push(std::move(step));
    }
    EXPECT_EQ(whole.Size(), 2u);
    EXPECT_LE(whole.Bytes(), 5 * sizeof(MixerState));
    EXPECT_EQ(whole.Steps().front().label, "3");

    // Dropping the oldest while some steps are undone keeps the cursor on the same step.
    UndoHistory undone;
    // The limit is 3 with three steps, and one step is undone. Shrinking to 2 drops step 0, and
    // the cursor still sees 1 to undo and 2 to redo.
    undone.SetLimits(3, UndoHistory::kDefaultMaxBytes);
    for (int n = 0; n < 3; ++n) undone.Push(SmallStep(n));
    undone.TakeUndo();
    undone.SetLimits(2, UndoHistory::kDefaultMaxBytes);
    EXPECT_EQ(undone.NextUndo()->label, "1");
    EXPECT_EQ(undone.NextRedo()->label, "2");
}

}  // namespace
}  // namespace veldar
