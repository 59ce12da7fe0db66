// RESET: the reset defaults, and what reaches the mixer offline and online.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "maintenance/device_reset.h"
#include "sim/device_codec.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace veldar {
namespace {

using Notices = std::vector<std::string>;

// A state with every field and every group in use.
MixerState BusyState() {
    // The random state from seed 17 is then filled with nonzero values, so any field a reset
    // leaves alone is still visible.
    MixerState s = sim::RandomDeviceState(17);
    for (auto& in : s.inputs) {
        in.effectParams.fill(9);
        in.gateKept = 3;
        in.reservedAfterGate = {4, 4};
        SetNameText(in.stripName, "Kick");
    }
    for (int g = 0; g < kGroupCount; ++g) {
        auto& mute = s.muteGroups[static_cast<size_t>(g)];
        mute.inputs.fill(1);
        mute.outputs.fill(1);
        SetNameText(mute.name, "Drums");
        auto& control = s.controlGroups[static_cast<size_t>(g)];
        control.channels.fill(1);
        control.outputs.fill(1);
        control.memberCount = 20;
        control.switches.fill(1);
        auto& view = s.viewGroups[static_cast<size_t>(g)];
        view.members.fill(1);
        view.memberCount = 8;
    }
    // A mute group is engaged and every control group is engaged, so the test can check that the
    // reset releases them.
    s.engagedMuteGroup = 2;
    s.controlGroupEngaged.fill(1);
    return s;
}

TEST(DeviceReset, WritesTheResetDefaultsAndReleasesEveryGroup) {
    MixerState s = BusyState();
    const MixerState before = s;
    // The reset stamps this time as the link's last-heard time, which the final check compares.
    const SystemTime now{2026, 3, 2, 4, 5, 6, 7, 8};
    ApplyDeviceReset(s, Language::Chinese, now);

    for (int i = 0; i < kExchangedInputs; ++i) {
        SCOPED_TRACE(i);
        const InputStrip& in = s.inputs[static_cast<size_t>(i)];
        const InputStrip& was = before.inputs[static_cast<size_t>(i)];
        // The first four bands get fixed frequencies, while the fifth keeps its old one. Every
        // band gets gain 150 and q 20.
        const std::array<int32_t, 5> frequencies = {200, 500, 1000, 5000, was.peqBands[4].frequency};
        for (size_t b = 0; b < 5; ++b) {
            const PeqBand& band = in.peqBands[b];
            EXPECT_EQ((std::array{band.frequency, band.gain, band.q, band.type, band.reserved[0], band.reserved[1]}),
                      (std::array{frequencies[b], 150, 20, 0, 0, 0}));
        }
        EXPECT_EQ((std::array{in.peqOn, in.hpfOn, in.hpfFrequency, in.hpfType, in.hpfSlope, in.lpfOn,
                              in.lpfFrequency, in.lpfType, in.lpfSlope}),
                  (std::array{1, 0, 20, 2, 2, 0, 20000, 2, 2}));
        EXPECT_EQ((std::array{in.sendMain, in.sendAux[3], in.sendDante[0], in.sendDelay, in.sendReverb}),
                  (std::array{0, 0, 0, 0, 0}));
        // The delay and reverb strips reset to volume 0; every other exchanged strip resets to 60.
        const int32_t volume = (i == kDelayStrip || i == kReverbStrip) ? 0 : 60;
        EXPECT_EQ((std::array{in.volume, in.mute, in.outMute, in.outVolume, in.pan, in.solo, in.phantom,
                              in.polarity, in.source, in.inputGain}),
                  (std::array{volume, 0, 0, 0, 100, 0, 0, 0, 0, 0}));
        EXPECT_EQ((std::array{in.compOn, in.compThreshold, in.compAttack, in.compRelease, in.compGain, in.compRatio}),
                  (std::array{0, 30, 100, 100, 0, 10}));
        // The gateKept value of 3 set by BusyState becomes 20, and the reserved field's 4 becomes
        // 0.
        EXPECT_EQ((std::array{in.gateOn, in.gateThreshold, in.gateKept, in.gateAttack, in.gateRelease,
                              in.reservedAfterGate[0]}),
                  (std::array{0, 0, 20, 100, 100, 0}));
        // The nines written into every effect parameter are replaced by the reset's own fixed
        // list.
        EXPECT_EQ(in.effectParams, (std::array<int32_t, kEffectParamCount>{133, 232, 38, 20000, 9, 61, 48, 47,
                                                                            50, 3, 20000}));
        EXPECT_EQ(in.stripIndex, i);
        EXPECT_EQ(NameText(in.stripName), DefaultInputName(i, Language::Chinese));
    }
    // Strips past kExchangedInputs are left alone: the name stays "Kick" rather than becoming a
    // default name, and the volume stays unchanged.
    for (int i = kExchangedInputs; i < kInputStripCount; ++i) {
        EXPECT_EQ(NameText(s.inputs[static_cast<size_t>(i)].stripName), "Kick");  // not the device's
        EXPECT_EQ(s.inputs[static_cast<size_t>(i)].volume, before.inputs[static_cast<size_t>(i)].volume);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        SCOPED_TRACE(o);
        const OutputStrip& out = s.outputs[static_cast<size_t>(o)];
        for (size_t b = 0; b < kGeqBandCount; ++b) {
            const PeqBand& band = out.geqBands[b];
            EXPECT_EQ((std::array{band.frequency, band.gain, band.q, band.type}),
                      (std::array{kGeqFrequencies[b], 150, 25, 0}));
        }
        EXPECT_EQ((std::array{out.geqOn, out.mute, out.pan, out.volume, out.solo, out.pickupPoint}),
                  (std::array{1, 0, 100, 0, 0, 1}));
        EXPECT_EQ((std::array{out.limiterOn, out.limiterThreshold, out.limiterAttack, out.limiterRelease,
                              out.limiterGain, out.limiterRatio}),
                  (std::array{0, 30, 100, 100, 0, 10}));
        EXPECT_EQ(out.stripIndex, o);
        EXPECT_EQ(NameText(out.stripName), DefaultOutputName(o, Language::Chinese));
    }
    EXPECT_EQ(s.engagedMuteGroup, 0);
    EXPECT_EQ(s.controlGroupEngaged, (std::array<int32_t, kGroupCount>{}));
    for (int g = 0; g < kGroupCount; ++g) {
        const auto& mute = s.muteGroups[static_cast<size_t>(g)];
        const auto& control = s.controlGroups[static_cast<size_t>(g)];
        const auto& view = s.viewGroups[static_cast<size_t>(g)];
        EXPECT_TRUE(std::all_of(mute.inputs.begin(), mute.inputs.end(), [](int32_t v) { return v == 0; }));
        EXPECT_TRUE(std::all_of(mute.outputs.begin(), mute.outputs.end(), [](int32_t v) { return v == 0; }));
        EXPECT_TRUE(std::all_of(control.channels.begin(), control.channels.end(), [](int32_t v) { return v == 0; }));
        EXPECT_TRUE(std::all_of(control.switches.begin(), control.switches.end(), [](int32_t v) { return v == 0; }));
        EXPECT_EQ(control.memberCount, 0);
        EXPECT_TRUE(std::all_of(view.members.begin(), view.members.end(), [](int32_t v) { return v == 0; }));
        EXPECT_EQ(view.memberCount, 0);
        // Releasing the groups clears their members but keeps their names.
        EXPECT_EQ(NameText(mute.name), "Drums");
    }
    EXPECT_EQ(s.link.lastHeardTime, now);
}

class ResetTest : public test::MaintenanceFixture {};

// Without ConnectLink the link is not online, so the reset changes the console state and sends
// nothing.
TEST_F(ResetTest, OfflineResetChangesTheStateOnly) {
    console = BusyState();
    console.link.deviceAddress = "127.0.0.1";
    console.link.devicePort = mixer.Port();
    console.link.localPort = 0;
    actions.ResetDevice();
    Pump(100);
    EXPECT_EQ(notices, Notices{"Reset successfully."});
    EXPECT_FALSE(actions.Busy());
    EXPECT_EQ(console.inputs[0].volume, 60);
    // Nothing reached the mixer, even though it was reachable at the configured address and port.
    EXPECT_TRUE(mixer.Received().empty());
}

TEST_F(ResetTest, OnlineResetPushesUntilTheMixerHoldsTheResetValues) {
    // Seed 23 gives the mixer a state unlike the reset defaults, so the push has to change its
    // fields.
    mixer.RandomizeState(23);
    // The push carries no effect sends of the effect strips themselves.
    for (const int strip : {kDelayStrip, kReverbStrip}) {
        mixer.State().inputs[static_cast<size_t>(strip)].sendDelay = 0;
        mixer.State().inputs[static_cast<size_t>(strip)].sendReverb = 0;
    }
    ASSERT_TRUE(ConnectLink());
    // Connecting sends datagrams of its own, so these are cleared and only the reset push is
    // counted.
    mixer.ClearReceived();
    QSignalSpy resets(&actions, &MaintenanceActions::stateReset);
    actions.ResetDevice();
    // stateReset fires once, right away, while the push is still running.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(actions.Busy());
    // A second call while busy starts nothing: the notices show one reset only.
    actions.ResetDevice();
    ASSERT_TRUE(WaitUntil([&] { return !actions.Busy(); }, 15000));
    EXPECT_EQ(notices, (Notices{"Reseting device.......", "Reset successfully."}));
    Pump(50);
    // The mixer receives exactly as many datagrams as FullStateSequence holds, one full state
    // push.
    EXPECT_EQ(mixer.Received().size(), FullStateSequence().size());
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()), std::vector<std::string>{});
    EXPECT_EQ(mixer.State().inputs[0].volume, 60);
    // The reverb strip follows the reset rule for effect strips and ends at volume 0.
    EXPECT_EQ(mixer.State().inputs[kReverbStrip].volume, 0);
    EXPECT_EQ(mixer.State().outputs[2].limiterThreshold, 30);
    EXPECT_TRUE(link.Online());
}

}  // namespace
}  // namespace veldar
