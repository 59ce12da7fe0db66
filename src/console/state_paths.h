// MixerState by field name: JSON for scripts and support, and dotted paths such as
// "inputs.2.volume" or "outputs.0.geqBands.17.gain" for reading and setting one value.
#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/outbound.h"
#include "model/mixer_state.h"

namespace veldar {

struct StateField {
    QString path;
    int32_t* value = nullptr;
    int32_t* mirror = nullptr;  // MAIN's second side follows the first
    std::vector<OutboundCommand> commands;  // the frames that carry the field's group
};

// Every numeric field the console exchanges or shows, in record order.
std::vector<StateField> ListStateFields(MixerState& state);
// nullopt-like: value == nullptr when the path names no field.
StateField FindStateField(MixerState& state, const QString& path);

// The whole state; keys are the record's field names, strips are arrays by index.
QJsonObject StateToJson(const MixerState& state);
// The meters only, for streaming.
QJsonObject MetersToJson(const MixerState& state);

}  // namespace veldar
