// What differs between two mixer states, in the units the console shows, strip by strip.
// Meters and the live link are not settings and are left out.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "model/mixer_state.h"

namespace veldar {

struct FieldDifference {
    std::string path;  // "inputs.2.peqBands.1.gain"; "inputs.2.stripName" for the name
    QString label;     // "EQ band 2 gain"
    int32_t before = 0;
    int32_t after = 0;  // raw steps; 0 for the name
    QString beforeText;  // "-3.0 dB"
    QString afterText;
};

struct StripDifferences {
    QString strip;  // "CH 3", "DELAY", "MAIN", "AUX 2"
    std::vector<FieldDifference> fields;
};

// Strips in order (inputs, then outputs), fields in record order; strips without a difference
// are left out.
std::vector<StripDifferences> StateDifferences(const MixerState& a, const MixerState& b);

// "CH 3 EQ band 2 gain: -3.0 dB -> +1.5 dB"
QString DifferenceLine(const StripDifferences& strip, const FieldDifference& field);
// Every line, strips in order.
QStringList DifferenceLines(const std::vector<StripDifferences>& differences);
// The first line and how many more: "CH 3 mute: off -> on; 27 more"; empty when none.
QString DifferenceSummary(const std::vector<StripDifferences>& differences);

}  // namespace veldar
