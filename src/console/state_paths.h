// MixerState by field name: JSON for scripts and support, and dotted paths such as
// "inputs.2.volume" or "outputs.0.geqBands.17.gain" for reading and setting one value.
#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/field_frames.h"
#include "model/mixer_state.h"

namespace veldar {

// Field paths ("inputs.2.volume") come from the field table: ListFields and FindField in
// link/field_frames.h.

// The whole state; keys are the record's field names, strips are arrays by index.
QJsonObject StateToJson(const MixerState& state);
// Puts `value` at a dotted path ("inputs.2.peqBands.0.gain"); numeric parts index arrays,
// which grow as needed.
void InsertAtPath(QJsonObject& root, const QString& path, const QJsonValue& value);
// The meters only, for streaming.
QJsonObject MetersToJson(const MixerState& state);

}  // namespace veldar
