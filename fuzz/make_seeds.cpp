// Writes the generated seeds into fuzz/seeds/<target>/: inputs the mutators are unlikely to
// build themselves (a full scene image, a whole state dump, a complete set of console frames,
// every preset family's text, a group file). Run it from the source tree:
//   build-fuzz/fuzz/fuzz_make_seeds fuzz/seeds
#include <QString>
#include <QTemporaryDir>
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/group_store.h"
#include "library/preset_text.h"
#include "link/outbound.h"
#include "maintenance/firmware_protocol.h"
#include "model/mixer_state.h"
#include "model/scene_image.h"
#include "sim/device_codec.h"

namespace {

std::filesystem::path root;

// Creates the target's directory if needed and writes the bytes unchanged in binary mode,
// replacing any file of the same name.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    const auto dir = root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SEED_DIR\n");
        return 2;
    }
    // Set before any Write call, since every seed path is built from it.
    root = argv[1];
    veldar::MixerState reset;
    veldar::ResetMixerState(reset, veldar::Language::English);
    // The scene image seed is the serialised reset state.
    const auto image = veldar::WriteSceneImage(reset);
    Write("fuzz_scene_image", "reset_state.bin", std::string(image.begin(), image.end()));

    const veldar::MixerState demo = veldar::sim::DemoDeviceState();
    // Stream targets: first byte 0x05 (no checksum repair, 416-byte datagrams) and 0x85 (repair).
    const std::string answers = veldar::sim::BuildStateDump(demo) + veldar::sim::BuildMeterReport(demo);
    // One cut after 10 bytes, so the dump arrives split over two datagrams.
    Write("fuzz_extract_frames", "split_dump.bin", std::string("\x01\x0a\x00", 3) + answers);
    Write("fuzz_inbound", "dump_and_meters.bin", "\x05" + answers);
    Write("fuzz_inbound", "dump_and_meters_repair.bin", "\x85" + answers);
    std::string frames;
    // One outbound frame for each command of the full-state sequence, all built from the demo
    // state and concatenated in sequence order.
    for (const auto& command : veldar::FullStateSequence()) frames += veldar::BuildOutboundFrame(demo, command);
    Write("fuzz_sim_frames", "full_state.bin", "\x05" + frames);
    Write("fuzz_sim_frames", "full_state_repair.bin", "\x85" + frames);

    std::string upload;
    const std::string small = "firmware image of a few bytes";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(small.data()), small.size());
    // A complete upload: a start frame announcing the block count and total size, one frame per
    // planned block, then an end frame.
    upload += veldar::StartFrame(1, veldar::AnnouncedBlockCount(small.size()), small.size());
    for (const auto& block : veldar::PlanBlocks(bytes)) upload += veldar::BlockFrame(1, 0, block);
    upload += veldar::EndFrame(1);
    Write("fuzz_sim_firmware", "upload_stream.bin", std::string("\x00\x1f", 2) + upload);
    Write("fuzz_sim_firmware", "upload_image.bin", "\x40\x01" + small);
    Write("fuzz_firmware_report", "success.txt", "%Y,01,00,1234#%U,01,00,ABCD#");
    Write("fuzz_firmware_report", "failure.txt", "%U,01,01,ABCD#");

    for (const auto family : veldar::kPresetFamilies) {
        // Output-family presets are encoded for strip 0 and every other family for strip 3, and
        // the leading byte is strip + 2, so either 2 or 5.
        const int strip = veldar::InfoOf(family).target == veldar::PresetTarget::Output ? 0 : 3;
        Write("fuzz_preset_text", std::string(veldar::InfoOf(family).table) + ".txt",
              std::string(1, static_cast<char>(strip + 2)) + veldar::EncodePreset(family, demo, strip));
    }

    // A few mute, control and view group memberships are set so the saved file holds non-empty
    // groups. The file is written into a temporary directory and read back, and the program
    // returns 1 if any step fails.
    QTemporaryDir dir;
    veldar::MixerState groups = demo;
    groups.muteGroups[0].inputs[1] = 1;
    groups.controlGroups[2].channels[0] = 1;
    groups.controlGroups[2].channels[3] = 1;
    groups.viewGroups[1].members[2] = 1;
    if (!dir.isValid() || !veldar::SaveGroupTables(dir.path(), groups)) return 1;
    QFile file(dir.filePath("groups.json"));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    Write("fuzz_group_store", "groups.json", file.readAll().toStdString());

    // The first page wraps two URLs and version 12 in the markers inside HTML. The second has a
    // block holding a single URL and separators with nothing after them.
    Write("fuzz_version_check", "page.html",
          "<html><body><p>##$$http://example.com/upate1.bin%%%%http://example.com/upate2.bin%%%%12$$##</p></body></html>");
    Write("fuzz_version_check", "two_urls.html", "##$$https://example.com/a%%%%$$##");
    // The field seeds are named seed0.txt upward in the order of the list.
    int n = 0;
    for (const char* text : {"inputs.2.volume", "outputs.0.geqBands.17.gain", "192.168.1.20:7000",
                             "localhost", "10.0.0.0/8", "172.16.4.1/30"}) {
        Write("fuzz_cli_fields", "seed" + std::to_string(n++) + ".txt", text);
    }
    Write("fuzz_scales", "typed.txt", "-12.5dB");
    Write("fuzz_scales", "switch.txt", "open");
    return 0;
}
