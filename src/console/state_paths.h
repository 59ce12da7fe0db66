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
// The meters only, for streaming.
QJsonObject MetersToJson(const MixerState& state);

}  // namespace veldar
