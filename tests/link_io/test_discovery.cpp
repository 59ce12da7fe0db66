// Discovery against virtual mixers on their own loopback addresses.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "link/device_link.h"
#include "link/discovery.h"
#include "sim/virtual_mixer.h"
#include "tests/support/wait.h"

namespace veldar {
namespace {

using test::Pump;
using test::WaitUntil;

// Two mixers answer on the same port at different loopback addresses, so one device port reaches
// both and the listing order shows which answer came first.
TEST(Discovery, ListsEachAnsweringMixerOnceInArrivalOrder) {
    sim::VirtualMixer first, second;
    ASSERT_TRUE(first.Bind(QHostAddress(QStringLiteral("127.0.0.10")), 0));
    // The second mixer takes the port the first was given, because the discovery below sends to
    // only one device port.
    ASSERT_TRUE(second.Bind(QHostAddress(QStringLiteral("127.0.0.20")), first.Port()));

    Discovery discovery;
    discovery.SetLocalPort(0);
    discovery.SetDevicePort(first.Port());
    // With a 1 ms gap between requests, a sweep of a whole /24 finishes well inside the 5 s wait.
    discovery.SetSendIntervalMs(1);
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    QSignalSpy cleared(&discovery, &Discovery::listCleared);
    QSignalSpy finished(&discovery, &Discovery::sweepFinished);
    auto subnet = ParseSubnet(QStringLiteral("127.0.0.0/24"));
    ASSERT_TRUE(subnet);
    subnet->own = QHostAddress(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(discovery.StartSearch(*subnet));
    // sweepFinished only marks the end of sending, so the following Pump gives late answers time
    // to arrive before the list is checked.
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    Pump(50);
    // Both requests of a host are answered, yet each mixer is listed once.
    EXPECT_EQ(first.ReceivedCount('R'), 2);
    // Although each mixer answers twice, it appears once, and the order follows arrival rather
    // than sorting.
    EXPECT_EQ(discovery.Devices(), (QStringList{"127.0.0.10", "127.0.0.20"}));
    EXPECT_EQ(found.count(), 2);

    // A second search starts from an empty list.
    ASSERT_TRUE(discovery.StartSearch(*subnet));
    // Every StartSearch emits listCleared, so the first search already accounts for one of the
    // two.
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_TRUE(discovery.Devices().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 5000));
    Pump(50);
    EXPECT_EQ(discovery.Devices(), (QStringList{"127.0.0.10", "127.0.0.20"}));
    // After StopSearch the socket is released, and Listening reports false.
    discovery.StopSearch();
    EXPECT_FALSE(discovery.Listening());
}

// An injected list: nothing here reads or sweeps the machine's real interfaces.
std::vector<NetInterface> TwoLoopbackNets() {
    return {{"wlan0", QHostAddress(QStringLiteral("127.0.1.1")), 24},
            {"eth0", QHostAddress(QStringLiteral("127.0.2.1")), 28},
            {"lo", QHostAddress(QStringLiteral("127.0.0.1")), 8}};
}

TEST(Discovery, TheDefaultInterfaceIsTheOneHoldingTheLastDeviceAddress) {
    const std::vector<NetInterface> list = TwoLoopbackNets();
    // A /28 leaves 4 host bits, so the last mask octet is 256 - 16 = 240.
    EXPECT_EQ(list[1].Netmask().toString(), "255.255.255.240");
    const struct {
        const char* device;
        int index;
    } cases[] = {
        {"127.0.2.9", 1},   // inside eth0's /28
        {"127.0.2.99", 2},  // outside it: only loopback's /8 holds it
        {"127.0.1.200", 0},
        {"10.0.0.5", 0},    // nowhere: the first interface
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterfaceFor(list, QHostAddress(QString::fromLatin1(c.device))), c.index) << c.device;
    }
    const std::vector<NetInterface> onlyLoopback{list[2]};
    // A one-entry list with no match still returns index 0, its first entry.
    EXPECT_EQ(InterfaceFor(onlyLoopback, QHostAddress(QStringLiteral("10.0.0.5"))), 0);
    // Only an empty list yields -1, so callers must check for it before indexing.
    EXPECT_EQ(InterfaceFor({}, QHostAddress(QStringLiteral("10.0.0.5"))), -1);
    // An unknown interface name gives no subnets, while "All" gives one per listed interface.
    EXPECT_TRUE(SubnetsFor(list, QStringLiteral("nosuch")).empty());
    EXPECT_EQ(SubnetsFor(list, QStringLiteral("All")).size(), 3u);
}

TEST(Discovery, SearchesTheChosenInterfaceOrEachInTurn) {
    sim::VirtualMixer onWlan, onEth;
    ASSERT_TRUE(onWlan.Bind(QHostAddress(QStringLiteral("127.0.1.10")), 0));
    ASSERT_TRUE(onEth.Bind(QHostAddress(QStringLiteral("127.0.2.5")), onWlan.Port()));
    Discovery discovery;
    // Injecting the lister makes Interfaces() return the three loopback nets instead of the
    // machine's own.
    discovery.SetInterfaceLister(TwoLoopbackNets);
    discovery.SetLocalPort(0);
    discovery.SetDevicePort(onWlan.Port());
    // A zero gap is allowed; requests then go out back to back.
    discovery.SetSendIntervalMs(0);
    QSignalSpy finished(&discovery, &Discovery::sweepFinished);
    const std::vector<NetInterface> list = discovery.Interfaces();
    // Only eth0 (a /28: hosts 2..14): the Wi-Fi mixer stays unknown.
    ASSERT_TRUE(discovery.StartSearch(SubnetsFor(list, QStringLiteral("eth0"))));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    Pump(50);
    EXPECT_EQ(discovery.Devices(), QStringList{"127.0.2.5"});
    // Only eth0 was swept, so the wlan0 mixer never received a request.
    EXPECT_EQ(onWlan.ReceivedCount('R'), 0);
    // "All" but loopback's own /8 narrowed to 127.0.0.x: both, interface by interface.
    const std::vector<Subnet> two = SubnetsFor({list[0], list[1]}, QStringLiteral("all"));
    ASSERT_TRUE(discovery.StartSearch(two));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 5000));
    Pump(50);
    // wlan0 comes first in the list, and its mixer comes first in the result.
    EXPECT_EQ(discovery.Devices(), (QStringList{"127.0.1.10", "127.0.2.5"}));
    discovery.StopSearch();
}

TEST(Discovery, SweepTargetsStayInsideOneSlash24AndSkipTheOwnAddress) {
    // The /16 is narrowed to the /24 around the address, and that address is also the own address
    // to skip.
    Subnet wide{QHostAddress(QStringLiteral("10.1.2.77")), 16, QHostAddress(QStringLiteral("10.1.2.77"))};
    const auto targets = SweepTargets(wide);
    // The range .2 to .254 holds 253 hosts; removing the own .77 leaves 252.
    ASSERT_EQ(targets.size(), 252u);
    EXPECT_EQ(targets.front(), QHostAddress(QStringLiteral("10.1.2.2")));
    EXPECT_EQ(targets.back(), QHostAddress(QStringLiteral("10.1.2.254")));
    EXPECT_EQ(std::count(targets.begin(), targets.end(), QHostAddress(QStringLiteral("10.1.2.77"))), 0);

    // 100 & 0xF0 = 96, so this /28 spans .96 to .111, all 16 addresses. The own address is empty,
    // so nothing is removed.
    const auto narrow = SweepTargets({QHostAddress(QStringLiteral("192.168.5.100")), 28, {}});
    ASSERT_EQ(narrow.size(), 16u);  // .96 to .111
    EXPECT_EQ(narrow.front(), QHostAddress(QStringLiteral("192.168.5.96")));

    // An octet above 255 and a prefix above 32 are both rejected.
    EXPECT_FALSE(ParseSubnet(QStringLiteral("300.1.1.1/24")));
    EXPECT_FALSE(ParseSubnet(QStringLiteral("10.0.0.0/40")));
    // Without a prefix, the subnet defaults to /24.
    EXPECT_EQ(ParseSubnet(QStringLiteral("10.0.0.5"))->prefixLength, 24);
}

TEST(Discovery, AnswersWithABadChecksumAddNothing) {
    sim::VirtualMixer mixer;
    ASSERT_TRUE(mixer.Bind(QHostAddress(QStringLiteral("127.0.0.30")), 0));
    // A corrupt rate of 1.0 spoils every answer the mixer sends.
    mixer.SetFaults({.corruptRate = 1.0});
    Discovery discovery;
    discovery.SetLocalPort(0);
    discovery.SetDevicePort(mixer.Port());
    discovery.SetSendIntervalMs(1);
    QSignalSpy finished(&discovery, &Discovery::sweepFinished);
    ASSERT_TRUE(discovery.StartSearch(*ParseSubnet(QStringLiteral("127.0.0.30/30"))));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    Pump(50);
    // The mixer still received both requests, so the empty list is due to the checksum alone.
    EXPECT_EQ(mixer.ReceivedCount('R'), 2);
    EXPECT_TRUE(discovery.Devices().isEmpty());
}


TEST(Discovery, SharesItsPortWithTheLink) {
    sim::VirtualMixer mixer;
    ASSERT_TRUE(mixer.Bind(QHostAddress(QStringLiteral("127.0.0.40")), 0));
    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
        port = probe.localPort();
    }
    MixerState state;
    ResetMixerState(state, Language::English);
    ManualClock clock;
    DeviceLink link(state, clock);
    link.SetLocalPort(port);
    ASSERT_TRUE(link.SetDeviceAddress(QStringLiteral("127.0.0.40:%1").arg(mixer.Port())));
    link.Connect();
    // The wait lasts until the link is online, so the search below finds the port already held by
    // the link.
    ASSERT_TRUE(WaitUntil([&] { return link.Online(); }));

    Discovery discovery;
    discovery.SetLink(&link);
    // Discovery asks for the very port the link holds, so it can only bind it by taking it over.
    discovery.SetLocalPort(port);
    discovery.SetDevicePort(mixer.Port());
    discovery.SetSendIntervalMs(1);
    ASSERT_TRUE(discovery.StartSearch(*ParseSubnet(QStringLiteral("127.0.0.40/30"))));
    // Starting the search stopped the link's receiver, which handed the shared port to discovery.
    EXPECT_FALSE(link.ReceiverRunning());
    EXPECT_TRUE(link.Online()) << "a search leaves the online flag alone";
    ASSERT_TRUE(WaitUntil([&] { return discovery.Devices().size() == 1; }));

    // Connecting again takes the port back: discovery stops listening and the link rebinds the
    // same port.
    link.Connect();
    EXPECT_FALSE(discovery.Listening());
    EXPECT_TRUE(link.ReceiverRunning());
    EXPECT_EQ(link.BoundPort(), port);
}

}  // namespace
}  // namespace veldar
