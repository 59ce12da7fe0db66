/*
 * Finds mixers on the local network by sending unicast search requests to each host address of one
 * or more subnets, at most a /24 each, and collects the addresses that answer. Free helpers parse
 * a subnet text, pick a default subnet from the first IPv4 interface that is up, list interfaces,
 * and match a device address to one of them. A search first stops the link's receiver and binds
 * its own socket on the local port. It gives the port back when the link emits portNeeded. A 5 ms
 * timer sends one request per tick, two per host, while ReadAnswers reports each new sender whose
 * frame letter is R.
 */
#include "link/discovery.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <algorithm>

#include "link/device_link.h"
#include "link/frame_codec.h"
#include "link/outbound.h"

namespace veldar {

namespace {
// Only last octets 2 to 254 are swept, and each host gets this many requests in a row.
constexpr int kSweepFirstHost = 2;
constexpr int kSweepLastHost = 254;
constexpr int kRequestsPerHost = 2;
}  // namespace

// Accepts "a.b.c.d" or "a.b.c.d/n". Without a slash the prefix keeps the Subnet default, and `own`
// is left unset, so no address is skipped.
std::optional<Subnet> ParseSubnet(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype slash = trimmed.indexOf(u'/');
    Subnet subnet;
    if (!subnet.network.setAddress(slash < 0 ? trimmed : trimmed.left(slash)) ||
        subnet.network.protocol() != QAbstractSocket::IPv4Protocol) {
        return std::nullopt;
    }
    if (slash >= 0) {
        bool ok = false;
        const int prefix = trimmed.mid(slash + 1).toInt(&ok);
        // A prefix that is not a number, or lies outside 0 to 32, rejects the whole text.
        if (!ok || prefix < 0 || prefix > 32) return std::nullopt;
        subnet.prefixLength = prefix;
    }
    return subnet;
}

// Takes the first IPv4, non-loopback address of the first interface that is up and not loopback.
// The network field holds that host address unmasked, since SweepTargets masks it, and `own` is
// set so the sweep skips this machine.
std::optional<Subnet> DefaultSubnet() {
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback()) continue;
            return Subnet{ip, entry.prefixLength(), ip};
        }
    }
    return std::nullopt;
}

std::vector<QHostAddress> SweepTargets(const Subnet& subnet) {
    const quint32 address = subnet.network.toIPv4Address();
    const int prefix = std::clamp(subnet.prefixLength, 0, 32);
    // Never more than a /24, whatever the netmask says.
    const quint32 mask24 = 0xFFFFFF00u;
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
    const quint32 mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    const quint32 narrow = prefix > 24 ? mask : mask24;
    // A null own address becomes 0, which no candidate can equal, since each candidate's last
    // octet is at least 2.
    const quint32 own = subnet.own.isNull() ? 0 : subnet.own.toIPv4Address();
    std::vector<QHostAddress> targets;
    for (int host = kSweepFirstHost; host <= kSweepLastHost; ++host) {
        const quint32 candidate = (address & mask24) | static_cast<quint32>(host);
        if ((candidate & narrow) != (address & narrow)) continue;
        if (candidate == own) continue;
        targets.emplace_back(candidate);
    }
    return targets;
}

QHostAddress NetInterface::Netmask() const {
    const int prefix = std::clamp(prefixLength, 0, 32);
    return QHostAddress(prefix == 0 ? 0u : 0xFFFFFFFFu << (32 - prefix));
}

// Loopback entries are moved to the end, so index 0 is a real interface whenever one is up.
std::vector<NetInterface> Ipv4Interfaces() {
    std::vector<NetInterface> list;
    std::vector<NetInterface> loopback;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            NetInterface item{iface.humanReadableName(), entry.ip(), entry.prefixLength()};
            (entry.ip().isLoopback() ? loopback : list).push_back(item);
        }
    }
    list.insert(list.end(), loopback.begin(), loopback.end());
    return list;
}

bool HoldsAddress(const NetInterface& iface, const QHostAddress& address) {
    if (address.protocol() != QAbstractSocket::IPv4Protocol) return false;
    return address.isInSubnet(iface.address, std::clamp(iface.prefixLength, 0, 32));
}

// Prefers the first interface whose subnet holds the device, then the first non-loopback
// interface, then index 0; -1 only for an empty list.
int InterfaceFor(const std::vector<NetInterface>& list, const QHostAddress& device) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (HoldsAddress(list[i], device)) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].address.isLoopback()) return static_cast<int>(i);
    }
    return list.empty() ? -1 : 0;
}

Subnet SubnetOf(const NetInterface& iface) { return Subnet{iface.address, iface.prefixLength, iface.address}; }

// "all", in any case, selects every entry. Otherwise names must match exactly, and an interface
// with several IPv4 addresses yields one subnet per address.
std::vector<Subnet> SubnetsFor(const std::vector<NetInterface>& list, const QString& choice) {
    std::vector<Subnet> subnets;
    const bool all = choice.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    for (const NetInterface& iface : list) {
        if (all || iface.name == choice) subnets.push_back(SubnetOf(iface));
    }
    return subnets;
}

// At 5 ms per request, a full sweep of 253 hosts, less the own address, sends up to 504 requests
// in roughly 2.5 s.
Discovery::Discovery(QObject* parent) : QObject(parent) {
    sendInterval_.setInterval(5);
    sendInterval_.setTimerType(Qt::PreciseTimer);
    connect(&sendInterval_, &QTimer::timeout, this, &Discovery::SendNext);
}

Discovery::~Discovery() { StopSearch(); }

void Discovery::SetLink(DeviceLink* link) {
    if (link_) link_->disconnect(this);
    link_ = link;
    if (link) connect(link, &DeviceLink::portNeeded, this, &Discovery::StopSearch);
}

bool Discovery::StartSearch(const Subnet& subnet) { return StartSearch(std::vector<Subnet>{subnet}); }

// The link's receiver is stopped first so that the port is free to bind.
bool Discovery::StartSearch(const std::vector<Subnet>& subnets) {
    // The link keeps its online flag; it hears nothing until the next connect.
    if (link_) link_->StopReceiver();
    StopSearch();
    devices_.clear();
    emit listCleared();
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, localPort_)) {
        delete socket;
        emit socketError(QString::fromLatin1(kSocketErrorText), QString::fromLatin1(kSocketErrorCaption));
        return false;
    }
    socket_ = socket;
    remainder_.clear();
    connect(socket, &QUdpSocket::readyRead, this, &Discovery::ReadAnswers);
    targets_.clear();
    for (const Subnet& subnet : subnets) {
        for (const QHostAddress& target : SweepTargets(subnet)) {
            // Overlapping subnets would repeat hosts; each target is kept once, in first-seen
            // order.
            if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
        }
    }
    nextSend_ = 0;
    sendInterval_.start();
    // Sends the first request at once instead of waiting for the first 5 ms tick.
    SendNext();
    return true;
}

void Discovery::StopSearch() {
    sendInterval_.stop();
    if (!socket_) return;
    QUdpSocket* socket = socket_.data();
    socket_ = nullptr;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
}

void Discovery::SendNext() {
    // The sweep also ends if the socket has been released meanwhile.
    if (!socket_ || nextSend_ >= targets_.size() * kRequestsPerHost) {
        sendInterval_.stop();
        emit sweepFinished();
        return;
    }
    // Integer division gives each host two consecutive sends: counts 0 and 1 go to the first
    // target, 2 and 3 to the second.
    const QHostAddress& target = targets_[nextSend_ / kRequestsPerHost];
    if (nextSend_ % kRequestsPerHost == 0) {
        // Progress is reported once per host, as its last octet out of 254.
        emit progress(static_cast<int>(target.toIPv4Address() & 0xFF), kSweepLastHost);
    }
    const std::string_view request = kSearchRequestFrame;
    socket_->writeDatagram(request.data(), static_cast<qint64>(request.size()), target, devicePort_);
    ++nextSend_;
}

void Discovery::ReadAnswers() {
    QUdpSocket* socket = socket_.data();
    while (socket && socket == socket_.data() && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(-1);
        const QByteArray data = datagram.data();
        const qsizetype nul = data.indexOf('\0');
        const std::string_view text(data.constData(),
                                    static_cast<std::size_t>(nul < 0 ? data.size() : nul));
        // Rebuilt from the IPv4 value so that the list holds the sender as dotted IPv4 text.
        const QString sender = QHostAddress(datagram.senderAddress().toIPv4Address()).toString();
        bool answered = false;
        ExtractFrames(text, remainder_,
                      [&answered](std::string_view frame) { answered |= frame[1] == 'R'; });
        // Emitted after the cut: a listener may restart the search from its slot.
        if (answered && !devices_.contains(sender)) {
            devices_.append(sender);
            emit deviceFound(sender);
        }
    }
}

}  // namespace veldar
