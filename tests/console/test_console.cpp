// The console's actions: what they store, and the frames a virtual mixer receives.
#include <QSignalSpy>
#include <cstring>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "console/checks.h"
#include "console/console.h"
#include "link/field_frames.h"
#include "link/outbound.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

// Builds the frame the console would send for command `c` from state `s`, so tests compare the
// kind and order of frames against the state that was actually stored rather than against
// hand-written bytes.
std::string Frame(const MixerState& s, OutboundCommand c) { return BuildOutboundFrame(s, c); }

// Fixture pairing one Console with the loopback fixture's test clock and virtual mixer; every test
// gets a fresh console and mixer.
class ConsoleTest : public test::LoopbackFixture {
protected:
    // The base fixture is constructed before this member, so Options() can already take the
    // address of the fixture's `clock`.
    ConsoleTest() : console(Options()) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.localPort = 0;
        // The console reads time from the fixture's clock, so tests advance it by hand with
        // clock.Advance for throttling and drag timeouts.
        o.clock = &clock;
        // No data directory for these tests; the scene test in the device-return file sets one
        // when it needs a database.
        o.dataDir = QString();
        return o;
    }

    // An ASSERT failure here only leaves this helper, not the calling test, so a failed connect
    // shows up as a failure followed by further failing expectations.
    void GoOnline() {
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        // Waiting for meter streaming as well as Online makes sure the connect handshake is over
        // before the received list is cleared.
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters(); }));
        // Drops the connect traffic so each test sees only the frames its own actions cause.
        mixer.ClearReceived();
    }

    // The frames the mixer got, once `count` have arrived.
    std::vector<std::string> Received(std::size_t count) { return FramesOnceArrived(count); }

    Console console;
};

// Typing into a strip's code stores clamped raw steps. Volume and sends keep 0 dB at 60, one step
// per dB ("-6" gives 54, "25" clamps to 70). Pan stores 100 + 100 × value ("0.25" gives 125). EQ
// gains keep 150 as flat at 10 steps per dB ("3.3" gives 183, "-3" gives 120).
TEST_F(ConsoleTest, TypedEntryStoresClampedRawSteps) {
    struct Case {
        int strip;
        int code;
        const char* text;
        const char* path;  // what to read back
        int32_t raw;
    };
    // A reference rather than a copy, so each read below sees the entry just typed.
    const auto& s = console.State();
    // Maps a short path to the raw field it checks. Two paths pack both MAIN sides into one
    // number: "mainMute" 11 means outputs 0 and 1 both muted, and "mainVol" 6060 means both at 60.
    const auto field = [&](const char* path) -> int32_t {
        const std::string p = path;
        const auto& in2 = s.inputs[2];
        if (p == "mute") return in2.mute;
        if (p == "solo") return in2.solo;
        if (p == "volume") return in2.volume;
        if (p == "pan") return in2.pan;
        if (p == "b1gain") return in2.peqBands[0].gain;
        if (p == "b2fre") return in2.peqBands[1].frequency;
        if (p == "b5q") return in2.peqBands[4].q;
        if (p == "hpf") return in2.hpfFrequency;
        if (p == "lpf") return in2.lpfFrequency;
        if (p == "b3point") return in2.peqBands[2].gain;
        if (p == "phantom") return in2.phantom;
        if (p == "gain") return in2.inputGain;
        // Strip 8 has a smaller preamp range than strip 2 (0-20 against 0-60 in the range test),
        // so the same "45" stores 20 here.
        if (p == "gain8") return s.inputs[8].inputGain;
        if (p == "aux2") return in2.sendAux[1];
        if (p == "reverbSend") return in2.sendReverb;
        if (p == "gateThr") return in2.gateThreshold;
        if (p == "gateRel") return in2.gateRelease;
        if (p == "ratio") return in2.compRatio;
        if (p == "compGain") return in2.compGain;
        // Effect parameter codes typed on strip 5 are read back from the reverb or delay strip's
        // fields, not from strip 5.
        if (p == "delayOut") return s.inputs[kDelayStrip].outVolume;
        if (p == "revDelay3") return s.inputs[kReverbStrip].effectParams[kRevDelay3];
        if (p == "revTime") return s.inputs[kReverbStrip].effectParams[kRevTime];
        if (p == "preDelay2") return s.inputs[kDelayStrip].effectParams[kPreDelay2];
        if (p == "feedback") return s.inputs[kDelayStrip].effectParams[kFeedback];
        if (p == "mainMute") return s.outputs[0].mute + 10 * s.outputs[1].mute;
        if (p == "mainVol") return s.outputs[0].volume + 100 * s.outputs[1].volume;
        if (p == "auxSolo") return s.outputs[3].solo;
        if (p == "auxPan") return s.outputs[3].pan;
        if (p == "geq31") return s.outputs[4].geqBands[30].gain;
        if (p == "limRel") return s.outputs[4].limiterRelease;
        if (p == "limRatio") return s.outputs[4].limiterRatio;
        // An unknown path fails the test and returns -1, which cannot match any expected raw value
        // in the table.
        ADD_FAILURE() << "unknown path " << p;
        return -1;
    };
    // Rows run in order, so later rows see the state earlier rows left. Codes 20 and 27 both write
    // the high-pass frequency: "15" clamps up to 20, then "150" stores 150. "open"/"close" match
    // without regard to case.
    const Case cases[] = {
        {2, 1, "OPEN", "mute", 1},          {2, 1, "close", "mute", 0},
        {2, 2, "Open", "solo", 1},          {2, 3, "25", "volume", 70},
        {2, 3, "-75", "volume", 0},         {2, 3, "-6", "volume", 54},
        {2, 4, "-0.5", "pan", 50},          {2, 4, "3", "pan", 200},
        {2, 5, "-0.05", "b1gain", 149},     {2, 9, "25000", "b2fre", 20000},
        {2, 19, "2.0", "b5q", 20},          {2, 20, "15", "hpf", 20},
        {2, 27, "150", "hpf", 150},         {2, 21, "9000", "lpf", 9000},
        {2, 24, "3.3", "b3point", 183},     {2, 35, "OPEN", "phantom", 1},
        {2, 36, "45", "gain", 45},          {8, 36, "45", "gain8", 20},
        {2, 42, "-10", "aux2", 50},         {2, 50, "11", "reverbSend", 70},
        {2, 51, "5", "gateThr", 60},        {2, 53, "5", "gateRel", 20},
        {2, 55, "10.5", "ratio", 100},      {2, 58, "4.2", "compGain", 42},
        {12, 61, "-20", "delayOut", 40},    {5, 64, "10", "revDelay3", 30},
        {5, 66, "5", "revTime", 50},        {5, 66, "0", "revTime", 1},
        {5, 69, "2000", "preDelay2", 1000}, {5, 70, "55", "feedback", 55},
        {18, 1, "open", "mainMute", 11},    {18, 3, "0", "mainVol", 6060},
        {21, 2, "OPEN", "auxSolo", 1},      {21, 4, "0.25", "auxPan", 125},
        {22, 35, "-3", "geq31", 120},       {22, 44, "0", "limRel", 1},
        {22, 42, "30", "limRatio", 100},
    };
    // Every entry must be accepted; the stored value is then checked against the row's expected
    // raw step.
    for (const Case& c : cases) {
        EXPECT_TRUE(console.TypeEntry(c.strip, c.code, c.text)) << c.strip << "/" << c.code;
        EXPECT_EQ(field(c.path), c.raw) << c.strip << "/" << c.code << " '" << c.text << "'";
    }
    // Codes a strip does not have are refused.
    EXPECT_FALSE(console.TypeEntry(12, 36, "10")) << "effect strips have no preamp";
    // Code 61 (OUT VOL) is accepted only on effect strips, as row {12, 61} above shows.
    EXPECT_FALSE(console.TypeEntry(2, 61, "0")) << "only effect strips have OUT VOL";
    // Strip 18 is the MAIN output in the table above, and outputs have no code 50.
    EXPECT_FALSE(console.TypeEntry(18, 50, "0"));
    // Strip 28 is one past the last readout strip.
    EXPECT_FALSE(console.TypeEntry(28, 1, "0"));
}

// A typo is refused with a message and changes nothing, on the device least of all.
TEST_F(ConsoleTest, TypedTextThatIsNoValueChangesNothing) {
    // Online, so the test can also check that a refused entry sends nothing.
    GoOnline();
    // Fader position p stores volume 70 - p, so position 20 gives 50; the loop below checks that
    // this value survives every typo.
    console.Strips().MoveFader(2, 20);
    // Lets the fader frame reach the mixer before the received list is cleared.
    Pump(50);
    mixer.ClearReceived();
    QSignalSpy messages(&console, &Console::message);
    // An empty string, an overflowing exponent, trailing words, and "open" (a switch word, not a
    // level) must all be refused.
    for (const char* typo : {"abc", "", "1e999", "-6 apples", "open"}) {
        SCOPED_TRACE(typo);
        EXPECT_FALSE(console.TypeEntry(2, kCodeVolume, QString::fromUtf8(typo)));
        EXPECT_EQ(console.State().inputs[2].volume, 50);
    }
    // One message is sent for each refused entry.
    EXPECT_EQ(messages.count(), 5);
    // The message names the control's label.
    EXPECT_TRUE(messages.front().front().toString().contains("VOL"));
    // The trailing `true` selects the frequency box, which refuses a dB unit.
    EXPECT_FALSE(console.TypeEntry(2, 22, "1kdB", true)) << "the frequency box takes Hz";
    Pump(60);
    // No frame at all may have left for the five typos or for the "1kdB" entry.
    EXPECT_TRUE(mixer.Received().empty());
    // A "k" suffix multiplies by 1000, so "1.2k" stores 1200 Hz.
    EXPECT_TRUE(console.TypeEntry(2, 22, "1.2k", true));
    EXPECT_EQ(console.State().inputs[2].peqBands[0].frequency, 1200);
}

TEST_F(ConsoleTest, ReadoutFollowsTheSelectedControl) {
    // Typing also selects the strip and code, so the readout follows it: strip index 2 is shown as
    // "CH 3".
    console.TypeEntry(2, 3, "-6");
    EXPECT_EQ(console.CurrentReadout().name, "CH 3");
    EXPECT_EQ(console.CurrentReadout().label, "VOL");
    EXPECT_EQ(console.CurrentReadout().value, "-6dB");
    // Code 23 is band 2's gain; the readout adds the band's frequency, here 500 Hz before anything
    // changes it.
    console.TypeEntry(0, 23, "2.5");
    EXPECT_EQ(console.CurrentReadout().label, "BAND2");
    EXPECT_EQ(console.CurrentReadout().value, "2.5dB");
    EXPECT_EQ(console.CurrentReadout().frequency, "500");
    // TypeValue writes to the current selection; with the frequency flag it sets band 2's
    // frequency, and the readout follows.
    console.TypeValue("800", true);
    EXPECT_EQ(console.State().inputs[0].peqBands[1].frequency, 800);
    EXPECT_EQ(console.CurrentReadout().frequency, "800");
    // The language changes labels and strip names for the next selection.
    console.SetLanguage(Language::Chinese);
    console.Select(0, 1);
    EXPECT_EQ(console.CurrentReadout().label, "静音");
    EXPECT_EQ(console.CurrentReadout().name, "通道 1");
}

// The device address is set but Connect is never called, so actions are stored locally only.
TEST_F(ConsoleTest, OfflineActionsStoreButSendNothing) {
    console.SetDeviceAddress(MixerAddress());
    console.Strips().MoveFader(2, 10);
    console.Strips().ToggleMute(kFirstOutputStrip);
    console.TypeEntry(2, 4, "0.5");
    Pump(50);
    // Fader position 10 gives 70 - 10 = 60.
    EXPECT_EQ(console.State().inputs[2].volume, 60);
    // Muting MAIN sets both output sides; output 1 is checked here.
    EXPECT_EQ(console.State().outputs[1].mute, 1);
    EXPECT_TRUE(mixer.Received().empty());
}

TEST_F(ConsoleTest, StripActionsSendTheirFrames) {
    GoOnline();
    const MixerState& s = console.State();

    // Position 10 gives raw 60, which is 0 dB.
    console.Strips().MoveFader(2, 10);  // CH 3 to 0 dB
    EXPECT_EQ(s.inputs[2].volume, 60);
    // The release sends the strip's frame again, so the list holds two A 3 frames.
    console.Strips().ReleaseFader(2, 10);
    console.Strips().ToggleMute(kFirstOutputStrip);  // MAIN: 13, then 14
    // Centring stores pan 100 and sends L 1.
    console.Strips().CenterPan(0);
    console.Strips().ToggleSolo(kFirstOutputStrip + 2);  // AUX 1
    console.Strips().SelectPickup(3, 2);                // AUX 2: PRE DSP
    // Seven frames: two for the fader, two for MAIN's sides, then pan, solo and pick-up.
    const auto got = Received(7);
    const std::vector<std::string> expected = {
        Frame(s, {'A', 3}), Frame(s, {'A', 3}), Frame(s, {'A', 13}), Frame(s, {'A', 14}),
        Frame(s, {'L', 1}), Frame(s, {'K', 1}), Frame(s, {'P', 4}),
    };
    EXPECT_EQ(got, expected);
    // The byte form of the first frame: 3C is 60 in hex, the stored volume.
    EXPECT_EQ(got[0], "%A,01,03,00,3C,E487#");
    EXPECT_EQ(s.outputs[0].mute, 1);
    EXPECT_EQ(s.outputs[1].mute, 1);
    EXPECT_EQ(s.inputs[0].pan, 100);
    // After the exchange, no exchanged field differs between console and mixer.
    EXPECT_EQ(sim::DiffExchangedFields(s, mixer.State()), std::vector<std::string>{});
}

TEST_F(ConsoleTest, ADanteInputServesOneChannel) {
    GoOnline();
    QSignalSpy messages(&console, &Console::message);
    // Source row 2 gives CH 2 the Dante input D2.
    EXPECT_TRUE(console.Strips().SelectSource(1, 2));  // CH 2 takes D2
    // D2 already serves CH 2, so CH 5 is refused with a message and nothing is stored or sent.
    EXPECT_FALSE(console.Strips().SelectSource(4, 2));  // CH 5 may not
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), "已经设了Dante输入源");
    EXPECT_EQ(console.State().inputs[4].source, 0);
    // Returning every channel to row 0 is always accepted and sends one O frame each.
    for (int ch = 0; ch < kChannelCount; ++ch) EXPECT_TRUE(console.Strips().SelectSource(ch, 0)) << ch;
    EXPECT_EQ(messages.count(), 1);
    Received(1 + kChannelCount);
    // One O frame for CH 2's choice plus one per channel reset; the refused choice adds none.
    EXPECT_EQ(mixer.ReceivedCount('O'), 1 + kChannelCount) << "the refused choice sends nothing";
}

TEST_F(ConsoleTest, PeqResetAndBypass) {
    GoOnline();
    MixerState& s = console.State();
    // Band 5 and the filter type are given non-default values to show that Reset leaves them as
    // they are.
    s.inputs[0].peqBands[4] = {7000, 200, 30, {}, 2};
    s.inputs[0].peqBands[0].type = 1;
    s.inputs[0].hpfType = 1;
    // Reset restores bands 1-4 to their defaults (band 3 to 1000 Hz, Q 20, type 0) and sends G 1 1
    // to G 1 4, then E 1 and F 1.
    console.Peq().Reset(0);
    EXPECT_EQ(s.inputs[0].peqBands[4].frequency, 7000) << "band 5 is left alone";
    EXPECT_EQ(s.inputs[0].peqBands[4].gain, 200);
    EXPECT_EQ(s.inputs[0].hpfType, 1);
    EXPECT_EQ(s.inputs[0].peqBands[2].frequency, 1000);
    EXPECT_EQ(s.inputs[0].peqBands[0].type, 0);
    EXPECT_EQ(s.inputs[0].peqBands[0].q, 20);
    auto got = Received(6);
    EXPECT_EQ(got, (std::vector<std::string>{Frame(s, {'G', 1, 1}), Frame(s, {'G', 1, 2}), Frame(s, {'G', 1, 3}),
                                             Frame(s, {'G', 1, 4}), Frame(s, {'E', 1}), Frame(s, {'F', 1})}));

    // Each strip keeps its own bypass store: releasing CH 2 gives back CH 2's EQ, never CH 1's.
    console.Peq().SetGain(0, 2, 222);
    // Input 0 now has band 2 at 222 and its filter switched on; input 1 has band 2 at 111 and its
    // filter off.
    console.Peq().ToggleFilter(0, true);
    console.Peq().SetGain(1, 2, 111);
    // Bypassing flattens each strip's bands to 150 and turns its filter off, keeping the old
    // values per strip.
    console.Peq().ToggleBypass(0);
    console.Peq().ToggleBypass(1);
    EXPECT_EQ(s.inputs[0].peqBands[1].gain, 150);
    EXPECT_EQ(s.inputs[0].hpfOn, 0);
    EXPECT_EQ(s.inputs[1].peqBands[1].gain, 150);
    // Releasing input 1 gives back 111 with its filter still off, not input 0's values.
    console.Peq().ToggleBypass(1);
    EXPECT_EQ(s.inputs[1].peqBands[1].gain, 111);
    EXPECT_EQ(s.inputs[1].hpfOn, 0);
    EXPECT_TRUE(console.Peq().BypassOn(0));
    EXPECT_FALSE(console.Peq().BypassOn(1));
    // Releasing input 0 restores both its gain of 222 and its filter being on.
    console.Peq().ToggleBypass(0);
    EXPECT_EQ(s.inputs[0].peqBands[1].gain, 222);
    EXPECT_EQ(s.inputs[0].hpfOn, 1);
    EXPECT_FALSE(console.Peq().BypassOn(0));
}

TEST_F(ConsoleTest, EditorLimitsAndMainPairs) {
    GoOnline();
    MixerState& s = console.State();
    console.Dynamics().SetValue(13, 51, 30);  // gate on the Reverb strip: stored, not sent
    EXPECT_EQ(s.inputs[13].gateThreshold, 30);
    console.Limiter().SetValue(0, 41, 25);  // MAIN limiter: both sides, D 1 then D 2
    EXPECT_EQ(s.outputs[1].limiterThreshold, 25);
    auto got = Received(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Frame(s, {'D', 1}));
    EXPECT_EQ(got[1], Frame(s, {'D', 2}));
    // Same values behind the strip number: "%D,01,0n," then the fields, then the checksum.
    EXPECT_EQ(got[0].substr(9, got[0].size() - 14), got[1].substr(9, got[1].size() - 14));
    // The mixer ends with the same threshold on both MAIN sides.
    EXPECT_EQ(mixer.State().outputs[0].limiterThreshold, mixer.State().outputs[1].limiterThreshold);

    mixer.ClearReceived();
    // The reverb reset sends M and the delay reset sends N. The delay fader sends the frame for
    // strip number 26; position 20 stores 70 - 20 = 50.
    console.Effects().ResetReverb();
    console.Effects().ResetDelay();
    console.Effects().MoveFader(kDelayStrip, true, 20);
    got = Received(3);
    EXPECT_EQ(got, (std::vector<std::string>{Frame(s, {'M'}), Frame(s, {'N'}), Frame(s, {'A', 26})}));
    // Reset defaults checked after the two resets.
    EXPECT_EQ(s.inputs[kReverbStrip].effectParams[kRevDelay2], 42);
    EXPECT_EQ(s.inputs[kDelayStrip].effectParams[kPreDelay2], 232);
    EXPECT_EQ(s.inputs[kDelayStrip].outVolume, 50);
}

TEST_F(ConsoleTest, DrawModeThrottlesGraphicEqFrames) {
    GoOnline();
    // The throttle span is 100 ms.
    console.SetSpanTime("100");
    console.Geq().SetDrawMode(true);
    // The first band of a drag is sent at once and starts the span.
    console.Geq().SetBand(4, 10, 3.0);  // sent
    clock.Advance(50);
    console.Geq().SetBand(4, 11, 4.0);  // within the span: stored only
    clock.Advance(51);
    // 101 ms after the last send, past the 100 ms span, so this band is sent.
    console.Geq().SetBand(4, 12, 5.0);  // sent
    auto got = Received(2);
    EXPECT_EQ(got.size(), 2u);
    // 4.0 dB stores 150 + 40 = 190, even though its frame was held back.
    EXPECT_EQ(console.State().outputs[4].geqBands[11].gain, 190);
    // The sweep's end sends output 4 again, so the held band 11 reaches the mixer as the third
    // frame.
    console.Geq().EndDrag(4);  // the end of a sweep always leaves
    got = Received(3);
    EXPECT_EQ(mixer.State().outputs[4].geqBands[11].gain, 190);

    console.Geq().SetDrawMode(false);
    mixer.ClearReceived();
    // Outside draw mode the band is sent at once; -1.0 dB stores 140 on both MAIN sides.
    console.Geq().SetBand(0, 0, -1.0);  // MAIN: stored in both sides, H 1 then H 2
    got = Received(2);
    EXPECT_EQ(console.State().outputs[1].geqBands[0].gain, 140);
    EXPECT_EQ(got[0], Frame(console.State(), {'H', 1}));
    EXPECT_EQ(got[1], Frame(console.State(), {'H', 2}));
}

TEST_F(ConsoleTest, PeqDragWaitsUntilThePointRests) {
    GoOnline();
    // Point 2 drives band 2 (peqBands[1]). 1234.9 Hz stores 1234, and 2.35 dB stores 150 + 23 =
    // 173; the drag also selects code 23.
    console.Peq().DragPoint(3, 2, 1234.9, 2.35);
    EXPECT_EQ(console.State().inputs[3].peqBands[1].frequency, 1234);
    EXPECT_EQ(console.State().inputs[3].peqBands[1].gain, 173);
    EXPECT_EQ(console.SelectedCode(), 23);
    // 200 ms after the drag is still too soon: nothing is sent.
    clock.Advance(200);
    console.Peq().TimerTick();
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
    // At 201 ms the point counts as resting and G 4 2 (input 3 is number 4) is sent; the second
    // tick must not add another frame.
    clock.Advance(1);
    console.Peq().TimerTick();
    console.Peq().TimerTick();
    const auto got = Received(1);
    EXPECT_EQ(got, (std::vector<std::string>{Frame(console.State(), {'G', 4, 2})}));
}

TEST_F(ConsoleTest, ClearMuteAndSoloInOrder) {
    GoOnline();
    // Everything is muted and soloed, so the clears must send frames for every strip they handle.
    for (auto& in : console.State().inputs) in.mute = in.solo = 1;
    for (auto& out : console.State().outputs) out.mute = out.solo = 1;
    console.Strips().ClearMute();
    console.Strips().ClearSolo();
    // 24 mute frames and 22 solo frames are expected.
    const auto got = Received(24 + 22);
    std::vector<int> muteNumbers, soloNumbers;
    for (const std::string& f : got) {
        // Characters 6 and 7 of "%A,01,03,..." hold the strip number in hex. A frames are mutes;
        // every other letter is counted as a solo.
        const int n = std::stoi(f.substr(6, 2), nullptr, 16);
        (f[1] == 'A' ? muteNumbers : soloNumbers).push_back(n);
    }
    // Mutes go to strips 1-12, then 25 and 27, then 13-22 in that order.
    std::vector<int> expectedMute = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 25, 27};
    for (int n = 13; n <= 22; ++n) expectedMute.push_back(n);
    std::vector<int> expectedSolo;
    // Solos go to 9-22 first, then 1-8.
    for (int n = 9; n <= 22; ++n) expectedSolo.push_back(n);
    for (int n = 1; n <= 8; ++n) expectedSolo.push_back(n);
    EXPECT_EQ(muteNumbers, expectedMute);
    EXPECT_EQ(soloNumbers, expectedSolo);
    EXPECT_EQ(console.State().inputs[16].mute, 1) << "display-only strips are not touched";
    EXPECT_EQ(console.State().outputs[0].solo, 1) << "MAIN has no solo";
}

TEST_F(ConsoleTest, SendsPageMuteKeepsTheFaderLevel) {
    GoOnline();
    // CH 2's AUX 2 send fader is set to 55.
    console.Sends().MoveFader(1, 2, 55);  // AUX 2 send of CH 2
    console.Sends().ToggleMute(1, 2);
    // Mute stores a send of 0 but remembers the fader at 55.
    EXPECT_EQ(console.State().inputs[1].sendAux[1], 0);
    EXPECT_EQ(console.Sends().FaderLevel(1, 2), 55);
    // A move while muted only changes the remembered level; the stored send stays 0.
    console.Sends().MoveFader(1, 2, 40);
    EXPECT_EQ(console.State().inputs[1].sendAux[1], 0);
    // Unmuting stores the remembered level, 40.
    console.Sends().ToggleMute(1, 2);
    EXPECT_EQ(console.State().inputs[1].sendAux[1], 40);
    // Four frames: move, mute, muted move, unmute; the mixer ends at 40.
    Received(4);
    EXPECT_EQ(mixer.State().inputs[1].sendAux[1], 40);
}

TEST_F(ConsoleTest, RenameKeepsFifteenCharacters) {
    // Latin text keeps its first 15 characters.
    console.Strips().RenameStrip(0, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(NameText(console.State().inputs[0].stripName), "ABCDEFGHIJKLMNO");
    console.Strips().RenameStrip(kFirstOutputStrip + 2, QStringLiteral("Wedges"));
    EXPECT_EQ(NameText(console.State().outputs[2].stripName), "Wedges");
}

TEST_F(ConsoleTest, RenameFitsTheNameEncodingAndRefusesWhatItCannotHold) {
    QStringList messages;
    QObject::connect(&console, &Console::message, [&](const QString& text, const QString&) { messages << text; });
    // GBK is the encoding a new console uses.
    EXPECT_EQ(console.CurrentNameEncoding(), NameEncoding::Gbk);
    // Seven GBK characters take 14 bytes; the eighth would need 16.
    EXPECT_TRUE(console.Strips().RenameStrip(1, QString::fromUtf8("一二三四五六七八")));
    EXPECT_EQ(NameText(console.State().inputs[1].stripName), "一二三四五六七");
    // The emoji cannot be written in GBK, so the whole rename is refused with one message and the
    // old name stays.
    EXPECT_FALSE(console.Strips().RenameStrip(1, QString::fromUtf8("Vox 😀")));
    EXPECT_EQ(NameText(console.State().inputs[1].stripName), "一二三四五六七") << "unchanged";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("GBK"));

    // In CP1252 Chinese cannot be written but "é" can.
    console.SetNameEncoding(NameEncoding::Cp1252);
    EXPECT_FALSE(console.Strips().RenameStrip(1, QString::fromUtf8("主唱")));
    EXPECT_TRUE(console.Strips().RenameStrip(1, QString::fromUtf8("Café")));
    EXPECT_EQ(NameText(console.State().inputs[1].stripName), "Café");
}


TEST_F(ConsoleTest, AGroupFollowsAFaderOnReleaseOnly) {
    GoOnline();
    ControlGroup& group = console.State().controlGroups[0];
    // CH 1 and CH 2 form group 1, linked on volume.
    group.channels[0] = group.channels[1] = 1;
    group.memberCount = 2;
    group.switches[kSwitchVol] = 1;
    // Groups are numbered from 1; engaging group 0 is refused in the misuse test.
    console.EngageControlGroup(1, true);

    // Positions 30 then 20 store 40 then 50 on CH 1.
    console.Strips().MoveFader(0, 30);
    console.Strips().MoveFader(0, 20);
    // During the drag, members change on screen only.
    EXPECT_EQ(console.State().inputs[1].volume, 50) << "members follow on screen during the drag";
    Pump(60);
    // Only CH 1's own two frames were sent during the drag.
    EXPECT_EQ(mixer.ReceivedCount('A'), 2);
    console.Strips().ReleaseFader(0, 20);
    const auto got = Received(4);
    const MixerState& s = console.State();
    ASSERT_EQ(got.size(), 4u);
    // 0x28 is 40, the value stored for position 30.
    EXPECT_EQ(got[0], "%A,01,01,00,28,0D75#") << "every move sends the strip's own frame";
    EXPECT_EQ(got[1], Frame(s, {'A', 1}));
    EXPECT_EQ(got[2], Frame(s, {'A', 1})) << "the release sends it once more";
    // The release sends the member's frame after the strip's own repeat, and the mixer then holds
    // 50.
    EXPECT_EQ(got[3], Frame(s, {'A', 2})) << "then the members";
    EXPECT_EQ(mixer.State().inputs[1].volume, 50);
}


// Each row lists codes that clamp into [min, max] on the strip: typing -99999 must store min and
// 99999.5 must store max.
TEST_F(ConsoleTest, EveryReadoutCodeClampsIntoItsOwnRange) {
    struct Range {
        int strip;
        std::vector<int> codes;
        int32_t min;
        int32_t max;
    };
    const Range ranges[] = {
        {2, {3, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50}, 0, 70},
        {2, {4}, 0, 200},
        {2, {5, 8, 11, 14, 17, 22, 23, 24, 25, 26}, 0, 300},
        {2, {6, 9, 12, 15, 18, 20, 21, 27, 28, 67}, 20, 20000},
        {2, {7, 10, 13, 16, 19}, 1, 200},
        {2, {36}, 0, 60},
        {8, {36}, 0, 20},
        {2, {51, 54}, 0, 60},
        {2, {52, 56}, 1, 250},
        {2, {53, 57}, 20, 250},
        {2, {55}, 10, 100},
        {2, {58}, 0, 200},
        {13, {61}, 0, 70},
        {2, {62, 63, 64, 65}, 30, 100},
        {2, {66}, 1, 100},
        {2, {68, 69}, 10, 1000},
        {2, {70}, 0, 100},
        {kFirstOutputStrip + 3, {3}, 0, 70},
        {kFirstOutputStrip + 3, {4}, 0, 200},
        {kFirstOutputStrip + 3, {5, 6, 20, 34, 35}, 0, 300},
        {kFirstOutputStrip + 3, {41}, 0, 60},
        {kFirstOutputStrip + 3, {42}, 10, 100},
        {kFirstOutputStrip + 3, {43, 44}, 1, 250},
        {kFirstOutputStrip + 3, {45}, 0, 200},
    };
    for (const Range& r : ranges) {
        for (int code : r.codes) {
            SCOPED_TRACE(testing::Message() << r.strip << "/" << code);
            // DescribeControl gives access to the very field TypeEntry writes, so the check reads
            // the stored value through `control->field`.
            const auto control = DescribeControl(console.State(), r.strip, code);
            EXPECT_TRUE(control);
            if (!control) continue;
            EXPECT_TRUE(console.TypeEntry(r.strip, code, "-99999"));
            EXPECT_EQ(*control->field, r.min) << r.strip << "/" << code << " below";
            EXPECT_TRUE(console.TypeEntry(r.strip, code, "99999.5"));
            EXPECT_EQ(*control->field, r.max) << r.strip << "/" << code << " above";
        }
    }
    // Codes 1 and 2 are switches that take "open" or "close" in any letter case, on an input and
    // on an output.
    for (int strip : {2, kFirstOutputStrip + 3}) {
        for (int code : {1, 2}) {
            const auto control = DescribeControl(console.State(), strip, code);
            EXPECT_TRUE(control);
            if (!control) continue;
            console.TypeEntry(strip, code, "oPeN");
            EXPECT_EQ(*control->field, 1) << strip << "/" << code;
            console.TypeEntry(strip, code, "CLOSE");
            EXPECT_EQ(*control->field, 0) << strip << "/" << code;
        }
    }
}

// Every action with a strip, band, point, fader or code out of range: nothing stored, nothing
// sent, the selection kept. Today's ranges: readout strips 0-27, inputs 0-17, channels 0-11,
// outputs 0-9, parametric bands 1-5, graph points 0-6, graphic bands 0-30, send faders 0-10.
TEST_F(ConsoleTest, ActionsRefuseArgumentsOutOfRange) {
    GoOnline();
    SetMisuseFatal(false);
    // A known selection, so every row can check it is kept.
    console.Select(3, kCodeVolume);
    struct Row {
        const char* what;
        std::function<bool(Console&)> call;
    };
    // NaN coordinates must be refused along with the out-of-range point index.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each call must return false. The two group rows call methods that return nothing, so they
    // always give false and are checked only through the state comparison.
    const std::vector<Row> rows = {
        {"fader of strip 28", [](Console& c) { return c.Strips().MoveFader(28, 10); }},
        {"fader of strip -1", [](Console& c) { return c.Strips().ReleaseFader(-1, 10); }},
        {"pan of strip 28", [](Console& c) { return c.Strips().SetPan(28, 100); }},
        {"centre pan of strip -5", [](Console& c) { return c.Strips().CenterPan(-5); }},
        {"gain of input 12", [](Console& c) { return c.Strips().SetGainPosition(12, 0); }},
        {"mute of strip 28", [](Console& c) { return c.Strips().ToggleMute(28); }},
        {"solo of strip -1", [](Console& c) { return c.Strips().ToggleSolo(-1); }},
        {"48 V of input 12", [](Console& c) { return c.Strips().TogglePhantom(12); }},
        {"48 V page button 0", [](Console& c) { return c.Strips().TogglePhantomPage(0); }},
        {"48 V page button 17", [](Console& c) { return c.Strips().TogglePhantomPage(17); }},
        {"source of input 12", [](Console& c) { return c.Strips().SelectSource(12, 1); }},
        {"source row 5", [](Console& c) { return c.Strips().SelectSource(0, 5); }},
        {"rename strip 28", [](Console& c) { return c.Strips().RenameStrip(28, "x"); }},
        {"pick-up of output 10", [](Console& c) { return c.Strips().SelectPickup(10, 0); }},
        {"pick-up row 3", [](Console& c) { return c.Strips().SelectPickup(2, 3); }},
        {"PEQ band 6 (input 0's reserved words)", [](Console& c) { return c.Peq().SetGain(0, 6, 123); }},
        {"PEQ band 0", [](Console& c) { return c.Peq().SetGain(0, 0, 123); }},
        {"PEQ of input 18", [](Console& c) { return c.Peq().SetGain(18, 1, 123); }},
        {"PEQ Q of band 0 (input 1's name)", [](Console& c) { return c.Peq().SetQPosition(2, 0, 77); }},
        {"PEQ frequency of band 6", [](Console& c) { return c.Peq().SetFrequencyPosition(0, 6, 77); }},
        {"shelf on band 2", [](Console& c) { return c.Peq().ToggleShelf(0, 2); }},
        {"filter of input 18", [](Console& c) { return c.Peq().SetFilterFrequencyPosition(18, true, 100); }},
        {"filter of input -1", [](Console& c) { return c.Peq().ToggleFilter(-1, false); }},
        {"slope row 7", [](Console& c) { return c.Peq().SetFilterSlopeRow(0, true, 7); }},
        {"polarity of input 18", [](Console& c) { return c.Peq().TogglePolarity(18); }},
        {"PEQ reset of input 18", [](Console& c) { return c.Peq().Reset(18); }},
        {"bypass of input -1", [](Console& c) { return c.Peq().ToggleBypass(-1); }},
        {"graph point 7", [](Console& c) { return c.Peq().DragPoint(0, 7, 1000, 3); }},
        {"graph point -1", [nan](Console& c) { return c.Peq().DragPoint(0, -1, nan, nan); }},
        {"dynamics code 50", [](Console& c) { return c.Dynamics().SetValue(0, 50, 1); }},
        {"dynamics code 59", [](Console& c) { return c.Dynamics().SetValue(0, 59, 1); }},
        {"dynamics of input 18", [](Console& c) { return c.Dynamics().SetValue(18, 51, 1); }},
        {"gate of input 18 (MAIN's words)", [](Console& c) { return c.Dynamics().ToggleGate(18); }},
        {"compressor of input -1", [](Console& c) { return c.Dynamics().ToggleCompressor(-1); }},
        {"gate point 2", [](Console& c) { return c.Dynamics().DragGatePoint(0, 2, -10); }},
        {"effect code 61", [](Console& c) { return c.Effects().SetValue(61, 1); }},
        {"effect code 71", [](Console& c) { return c.Effects().SetValue(71, 1); }},
        {"effect fader of CH 12", [](Console& c) { return c.Effects().MoveFader(11, false, 0); }},
        {"effect mute of CH 1", [](Console& c) { return c.Effects().ToggleMute(0, true); }},
        {"limiter of output 10", [](Console& c) { return c.Limiter().SetValue(10, kCodeLimiterThreshold, 1); }},
        {"limiter code 46", [](Console& c) { return c.Limiter().SetValue(0, 46, 1); }},
        {"limiter toggle of output -1", [](Console& c) { return c.Limiter().Toggle(-1); }},
        {"limiter reset of output 10", [](Console& c) { return c.Limiter().Reset(10); }},
        {"graphic band 31", [](Console& c) { return c.Geq().SetBand(0, 31, 3); }},
        {"graphic band of output 10", [](Console& c) { return c.Geq().SetBand(10, 0, 3); }},
        {"graphic centre band -1", [](Console& c) { return c.Geq().CenterBand(0, -1); }},
        {"graphic reset of output 10", [](Console& c) { return c.Geq().Reset(10); }},
        {"graphic toggle of output -1", [](Console& c) { return c.Geq().Toggle(-1); }},
        {"graphic drag end of output 10", [](Console& c) { return c.Geq().EndDrag(10); }},
        {"send fader 11", [](Console& c) { return c.Sends().MoveFader(0, 11, 10); }},
        {"send of input 18", [](Console& c) { return c.Sends().MoveFader(18, 0, 10); }},
        {"send mute -1", [](Console& c) { return c.Sends().ToggleMute(0, -1); }},
        {"select strip 28", [](Console& c) { return c.Select(28, 1); }},
        {"typed entry on strip 28", [](Console& c) { return c.TypeEntry(28, kCodeVolume, "0"); }},
        {"typed entry with code 99", [](Console& c) { return c.TypeEntry(0, 99, "0"); }},
        {"field of input 40", [](Console& c) { return c.SetField("inputs.40.volume", 5).ok(); }},
        {"fader at 999", [](Console& c) { return c.SetField("inputs.2.volume", 999).ok(); }},
        {"mute group 5", [](Console& c) { c.EngageMuteGroup(5, true); return false; }},
        {"control group 0", [](Console& c) { c.EngageControlGroup(0, true); return false; }},
    };
    // A full copy, so each row is compared byte for byte against the state from before any refused
    // call.
    const MixerState before = console.State();
    const long refusedBefore = MisuseCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(row.call(console));
        const MixerState& after = console.State();
        EXPECT_EQ(std::memcmp(&before.inputs, &after.inputs, sizeof before.inputs), 0);
        EXPECT_EQ(std::memcmp(&before.outputs, &after.outputs, sizeof before.outputs), 0);
        EXPECT_EQ(std::memcmp(&before.muteGroups, &after.muteGroups, sizeof before.muteGroups), 0);
        EXPECT_EQ(std::memcmp(&before.controlGroups, &after.controlGroups, sizeof before.controlGroups), 0);
        EXPECT_EQ(console.SelectedStrip(), 3);
        EXPECT_EQ(console.SelectedCode(), kCodeVolume);
    }
    // At least one of the refused calls was counted as misuse.
    EXPECT_GT(MisuseCount(), refusedBefore);
    Pump(100);
    // googletest evaluates the streamed message only on failure, so front() is read only when the
    // list is not empty.
    EXPECT_TRUE(mixer.Received().empty()) << mixer.Received().front();
    SetMisuseFatal(true);
}

// The field table names the frames of every field the device has: each one, built from the
// state, carries that field's value (a changed value changes the frame).
TEST(FieldTable, EveryExchangedFieldTravelsInItsFrames) {
    // A state with default values, built without a console.
    MixerState s;
    ResetMixerState(s, Language::English);
    for (FieldInfo& f : ListFields(s)) {
        SCOPED_TRACE(f.path);
        // Fields that travel in no frame are skipped.
        if (f.frames.empty()) continue;
        // Known: an output strip's pan knob sends the main balance, and the 48 V mask holds
        // channels 1-8 only.
        const auto at = LocateField(s, f.value);
        if (f.block == Block::Pan && at->strip.kind == StripKind::Output && at->strip.index > 0) continue;
        if (f.path.ends_with(".phantom") && at->strip.index >= kPhantomChannels) continue;
        std::vector<std::string> before;
        for (const auto& c : f.frames) before.push_back(BuildOutboundFrame(s, c));
        const int32_t old = *f.value;
        *f.value = old == f.range.min ? std::min(old + 2, f.range.max) : f.range.min;
        // A field whose range holds a single value cannot change and is skipped.
        if (*f.value == old) continue;
        bool differs = false;
        for (size_t i = 0; i < f.frames.size(); ++i) {
            EXPECT_FALSE(BuildOutboundFrame(s, f.frames[i]).empty());
            differs = differs || BuildOutboundFrame(s, f.frames[i]) != before[i];
        }
        // The graphic and parametric gains travel halved: a step of 1 may vanish.
        EXPECT_TRUE(differs);
        *f.value = old;
    }
}

}  // namespace
}  // namespace veldar
