// Finds mixers by sweeping one subnet with the search request and listing every address that
// answers, once each, in the order the answers arrive.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/mixer_state.h"

namespace veldar {
class DeviceLink;
}

namespace veldar {

struct Subnet {
    QHostAddress network;  // any address inside the subnet
    int prefixLength = 24;
    QHostAddress own;      // this computer's address there, never swept; may be null
};

// "A.B.C.D/NN" (NN 0..32; a bare address means /24).
[[nodiscard]] std::optional<Subnet> ParseSubnet(const QString& text);
// The first non-loopback IPv4 interface that is up, with its real netmask.
[[nodiscard]] std::optional<Subnet> DefaultSubnet();
// Host numbers 2..254 of the /24 that holds the subnet's address, narrowed to the subnet when it
// is smaller than a /24, without this computer's own address.
std::vector<QHostAddress> SweepTargets(const Subnet& subnet);

// One IPv4 address of a network interface, as the CONNECT page lists it.
struct NetInterface {
    QString name;  // "eth0", "wlan0"
    QHostAddress address;
    int prefixLength = 24;
    QHostAddress Netmask() const;
};
// The IPv4 addresses of the interfaces that are up, loopback last.
std::vector<NetInterface> Ipv4Interfaces();
// Whether the interface's subnet holds `address`.
bool HoldsAddress(const NetInterface& iface, const QHostAddress& address);
// The interface whose subnet holds `device`, else the first that is no loopback, else the
// first; -1 for an empty list.
int InterfaceFor(const std::vector<NetInterface>& list, const QHostAddress& device);
Subnet SubnetOf(const NetInterface& iface);
// The subnets to search for "NAME" or "all" (each interface in turn); empty when no
// interface has that name.
std::vector<Subnet> SubnetsFor(const std::vector<NetInterface>& list, const QString& choice);

class Discovery : public QObject {
    Q_OBJECT
public:
    explicit Discovery(QObject* parent = nullptr);
    ~Discovery() override;

    void SetLocalPort(quint16 port) { localPort_ = port; }  // 0 = any
    void SetDevicePort(quint16 port) { devicePort_ = port; }
    quint16 DevicePort() const { return devicePort_; }
    void SetSendIntervalMs(int ms) { sendInterval_.setInterval(ms); }

    // The link that shares our port: a search stops its socket, and a connect stops the search.
    void SetLink(DeviceLink* link);

    // Empties the list, opens the listener and sweeps. False when the port cannot be bound
    // (socketError tells why); the list is then empty.
    [[nodiscard]] bool StartSearch(const Subnet& subnet);
    // Several subnets, each in turn, with one listener.
    [[nodiscard]] bool StartSearch(const std::vector<Subnet>& subnets);
    // Where the interface list comes from (tests inject theirs); Ipv4Interfaces by default.
    void SetInterfaceLister(std::function<std::vector<NetInterface>()> lister) { lister_ = std::move(lister); }
    std::vector<NetInterface> Interfaces() const { return lister_ ? lister_() : Ipv4Interfaces(); }
    // Closes the listener; late answers are no longer taken.
    void StopSearch();
    bool Listening() const { return socket_ != nullptr; }
    bool Sweeping() const { return sendInterval_.isActive(); }
    const QStringList& Devices() const { return devices_; }

signals:
    void listCleared();
    void deviceFound(const QString& address);
    void progress(int hostNumber, int maximum);
    void sweepFinished();
    void socketError(const QString& message, const QString& caption);

private:
    void SendNext();
    void ReadAnswers();

    QPointer<QUdpSocket> socket_;
    QPointer<DeviceLink> link_;
    QTimer sendInterval_;
    quint16 localPort_ = kDefaultDevicePort;
    quint16 devicePort_ = kDefaultDevicePort;
    std::vector<QHostAddress> targets_;
    std::size_t nextSend_ = 0;  // counts sends: each target gets two
    std::string remainder_;
    QStringList devices_;
    std::function<std::vector<NetInterface>()> lister_;
};

}  // namespace veldar
