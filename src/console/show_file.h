// Show files: the whole mixer as JSON that a person can read and compare and a program can
// write. Fields carry the names `dump` uses, in raw device steps, with the shown value beside
// a field whose scale gives one ("volume": 64, "volumeDb": 4). The scene image's bytes that
// hold no field travel as hex in "reserved", so a scene file converts to JSON and back byte
// for byte.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>
#include <optional>
#include <span>

#include "model/mixer_state.h"
#include "model/scene_image.h"

namespace veldar {

inline constexpr int kShowSchemaVersion = 1;

// The state as a show file; the reserved bytes are those its scene image would hold.
QJsonObject ShowFromState(const MixerState& state, const QString& programVersion,
                          const QDateTime& time);

// A scene file's bytes as a show file, reserved bytes and link area exactly as the file holds
// them. A short file is taken over a zero image, as far as it goes. Names are read with
// `names` (the scene files' encoding; null: as UTF-8).
QJsonObject ShowFromSceneImage(std::span<const uint8_t> bytes, const QString& programVersion,
                               const QDateTime& time, const NameCodec* names = nullptr);

// What a show file gives when laid over a base state.
struct ShowLoad {
    MixerState state;    // base with the file's fields; the base's link is kept
    SceneImage image{};  // the scene image the file describes
    QStringList problems;  // "PATH: what is wrong"; when not empty, state and image are unusable
    // Name fields given as bytes (stripNameHex): their offset in the image and the bytes.
    std::vector<std::pair<std::size_t, NameField>> exactNames;
    bool ok() const { return problems.isEmpty(); }
};

// Whether values outside a field's range are problems. Only a conversion back to a scene file
// keeps them, so that a damaged or foreign file converts unchanged; anything that may reach
// a mixer checks them.
enum class ShowRanges { Check, Keep };

// Checks every field of a show document (unknown fields, wrong types, values outside their
// range, shown values that disagree with the raw ones) and lays it over `base`: fields the
// file leaves out keep the base's values. Without "reserved" the base's reserved bytes stay.
// `names` is the encoding of the scene image it gives (null: UTF-8).
ShowLoad ReadShow(const QJsonObject& show, const MixerState& base,
                  ShowRanges ranges = ShowRanges::Check, const NameCodec* names = nullptr);

// The JSON object in a file's bytes, or nullopt with the parser's complaint.
std::optional<QJsonObject> ParseShowDocument(const QByteArray& bytes, QString* error);

// True when the bytes look like a show file rather than a scene image.
bool LooksLikeShowFile(const QByteArray& bytes);

}  // namespace veldar
