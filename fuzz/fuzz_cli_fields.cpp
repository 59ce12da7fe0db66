// What veldarctl takes from its command line: field paths, the device address and the subnet
// to search. One input is tried as all three.
#include <QHostAddress>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "link/device_link.h"
#include "link/discovery.h"
#include "link/field_frames.h"
#include "model/mixer_state.h"

namespace {

// Prints which check failed and aborts, so the fuzzer records the input that caused it as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_cli_fields: %s\n", what);
    std::abort();
}

// Unknown paths are simply skipped. A found field must report the exact path it was looked up by,
// point at a whole 32-bit value inside the state, map back to the same path from that pointer, and
// carry a range whose min is not above its max.
void CheckPath(std::string_view path) {
    // The reset state is built once, on the first call, and every later input is looked up in that
    // same object.
    static veldar::MixerState state = [] {
        veldar::MixerState s;
        veldar::ResetMixerState(s, veldar::Language::English);
        return s;
    }();
    const auto field = veldar::FindField(state, path);
    if (!field) return;
    if (field->path != path) Fail("found a field under another path");
    // Addresses are compared as byte pointers. The end test takes the value's full four bytes, so
    // a pointer three bytes before the end of the state already fails.
    const auto* begin = reinterpret_cast<const char*>(&state);
    const auto* at = reinterpret_cast<const char*>(field->value);
    if (at < begin || at + sizeof(int32_t) > begin + sizeof state) Fail("field outside the state");
    // This is the reverse lookup, from the value's address back to its description.
    const auto again = veldar::DescribeField(state, field->value);
    if (!again || again->path != field->path) Fail("the field's pointer describes another path");
    if (field->range.min > field->range.max) Fail("empty range");
}

// A parsed endpoint must be IPv4 with a nonzero port. It must also survive its own text: the
// address is written back as "a.b.c.d:port", and parsing that again must give the same address and
// port.
void CheckAddress(const QString& text) {
    const auto endpoint = veldar::ParseDeviceAddress(text, 7000);
    if (!endpoint) return;
    if (endpoint->port == 0) Fail("address with port 0");
    if (endpoint->address.protocol() != QAbstractSocket::IPv4Protocol) Fail("address not IPv4");
    const QString shown = endpoint->address.toString() + u':' + QString::number(endpoint->port);
    const auto again = veldar::ParseDeviceAddress(shown, 7000);
    if (!again || again->address != endpoint->address || again->port != endpoint->port) {
        Fail("address does not survive its own text");
    }
}

// Any parsed subnet must be IPv4 with a prefix of 0 to 32. Its sweep targets must all share the
// first three bytes of the network address and end in a host number from 2 to 254. That range
// holds exactly 253 values, which is why more than 253 targets fails.
void CheckSubnet(const QString& text) {
    const auto subnet = veldar::ParseSubnet(text);
    if (!subnet) return;
    if (subnet->prefixLength < 0 || subnet->prefixLength > 32) Fail("prefix out of range");
    if (subnet->network.protocol() != QAbstractSocket::IPv4Protocol) Fail("subnet not IPv4");
    const auto targets = veldar::SweepTargets(*subnet);
    if (targets.size() > 253) Fail("more than 253 sweep targets");
    const quint32 top24 = subnet->network.toIPv4Address() & 0xFFFFFF00u;
    for (const QHostAddress& target : targets) {
        const quint32 ip = target.toIPv4Address();
        if ((ip & 0xFFFFFF00u) != top24) Fail("sweep target outside the /24");
        if ((ip & 0xFFu) < 2 || (ip & 0xFFu) > 254) Fail("sweep target host number out of 2..254");
    }
}

}  // namespace

// The raw bytes, which may include NULs or invalid UTF-8, are tried as a field path. The same
// bytes, decoded as UTF-8, are then tried as an address and as a subnet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckPath(bytes);
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    CheckAddress(text);
    CheckSubnet(text);
    return 0;
}
