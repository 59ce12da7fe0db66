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

TEST(Discovery, ListsEachAnsweringMixerOnceInArrivalOrder) {
    sim::VirtualMixer first, second;
    ASSERT_TRUE(first.Bind(QHostAddress(QStringLiteral("127.0.0.10")), 0));
    ASSERT_TRUE(second.Bind(QHostAddress(QStringLiteral("127.0.0.20")), first.Port()));

    Discovery discovery;
    discovery.SetLocalPort(0);
    discovery.SetDevicePort(first.Port());
    discovery.SetSendIntervalMs(1);
    QSignalSpy found(&discovery, &Discovery::deviceFound);
    QSignalSpy cleared(&discovery, &Discovery::listCleared);
    QSignalSpy finished(&discovery, &Discovery::sweepFinished);
    auto subnet = ParseSubnet(QStringLiteral("127.0.0.0/24"));
    ASSERT_TRUE(subnet);
    subnet->own = QHostAddress(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(discovery.StartSearch(*subnet));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    Pump(50);
    // Both requests of a host are answered, yet each mixer is listed once.
    EXPECT_EQ(first.ReceivedCount('R'), 2);
    EXPECT_EQ(discovery.Devices(), (QStringList{"127.0.0.10", "127.0.0.20"}));
    EXPECT_EQ(found.count(), 2);

    // A second search starts from an empty list.
    ASSERT_TRUE(discovery.StartSearch(*subnet));
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_TRUE(discovery.Devices().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 2; }, 5000));
    Pump(50);
    EXPECT_EQ(discovery.Devices(), (QStringList{"127.0.0.10", "127.0.0.20"}));
    discovery.StopSearch();
    EXPECT_FALSE(discovery.Listening());
}

TEST(Discovery, SweepTargetsStayInsideOneSlash24AndSkipTheOwnAddress) {
    Subnet wide{QHostAddress(QStringLiteral("10.1.2.77")), 16, QHostAddress(QStringLiteral("10.1.2.77"))};
    const auto targets = SweepTargets(wide);
    ASSERT_EQ(targets.size(), 252u);
    EXPECT_EQ(targets.front(), QHostAddress(QStringLiteral("10.1.2.2")));
    EXPECT_EQ(targets.back(), QHostAddress(QStringLiteral("10.1.2.254")));
    EXPECT_EQ(std::count(targets.begin(), targets.end(), QHostAddress(QStringLiteral("10.1.2.77"))), 0);

    const auto narrow = SweepTargets({QHostAddress(QStringLiteral("192.168.5.100")), 28, {}});
    ASSERT_EQ(narrow.size(), 16u);  // .96 to .111
    EXPECT_EQ(narrow.front(), QHostAddress(QStringLiteral("192.168.5.96")));

    EXPECT_FALSE(ParseSubnet(QStringLiteral("300.1.1.1/24")));
    EXPECT_FALSE(ParseSubnet(QStringLiteral("10.0.0.0/40")));
    EXPECT_EQ(ParseSubnet(QStringLiteral("10.0.0.5"))->prefixLength, 24);
}

TEST(Discovery, AnswersWithABadChecksumAddNothing) {
    sim::VirtualMixer mixer;
    ASSERT_TRUE(mixer.Bind(QHostAddress(QStringLiteral("127.0.0.30")), 0));
    mixer.SetFaults({.corruptRate = 1.0});
    Discovery discovery;
    discovery.SetLocalPort(0);
    discovery.SetDevicePort(mixer.Port());
    discovery.SetSendIntervalMs(1);
    QSignalSpy finished(&discovery, &Discovery::sweepFinished);
    ASSERT_TRUE(discovery.StartSearch(*ParseSubnet(QStringLiteral("127.0.0.30/30"))));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }, 5000));
    Pump(50);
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
    ASSERT_TRUE(WaitUntil([&] { return link.Online(); }));

    Discovery discovery;
    discovery.SetLink(&link);
    discovery.SetLocalPort(port);
    discovery.SetDevicePort(mixer.Port());
    discovery.SetSendIntervalMs(1);
    ASSERT_TRUE(discovery.StartSearch(*ParseSubnet(QStringLiteral("127.0.0.40/30"))));
    EXPECT_FALSE(link.ReceiverRunning());
    EXPECT_TRUE(link.Online()) << "a search leaves the online flag alone";
    ASSERT_TRUE(WaitUntil([&] { return discovery.Devices().size() == 1; }));

    link.Connect();
    EXPECT_FALSE(discovery.Listening());
    EXPECT_TRUE(link.ReceiverRunning());
    EXPECT_EQ(link.BoundPort(), port);
}

}  // namespace
}  // namespace veldar
