#include "console/state_paths.h"

#include <QJsonArray>
#include <QStringList>

#include "console/control_codes.h"

namespace veldar {

namespace {

class FieldList {
public:
    explicit FieldList(std::vector<StateField>& out) : out_(out) {}
    void Add(const QString& path, int32_t& value, std::vector<OutboundCommand> commands,
             int32_t* mirror = nullptr) {
        out_.push_back({path, &value, mirror, std::move(commands)});
    }

private:
    std::vector<StateField>& out_;
};

std::vector<OutboundCommand> Both(char letter, int n, bool main) {
    if (main) return {{letter, 1}, {letter, 2}};
    return {{letter, n}};
}

void ListInput(MixerState& state, int i, FieldList& list) {
    InputStrip& in = state.inputs[static_cast<size_t>(i)];
    const QString p = QStringLiteral("inputs.%1.").arg(i);
    const int n = i + 1;
    for (int b = 0; b < kPeqBandCount; ++b) {
        PeqBand& band = in.peqBands[static_cast<size_t>(b)];
        const QString bp = p + QStringLiteral("peqBands.%1.").arg(b);
        const std::vector<OutboundCommand> g{{'G', n, b + 1}};
        list.Add(bp + "frequency", band.frequency, g);
        list.Add(bp + "gain", band.gain, g);
        list.Add(bp + "q", band.q, g);
        list.Add(bp + "type", band.type, g);
    }
    list.Add(p + "peqOn", in.peqOn, {{'G', n, 1}, {'G', n, 2}, {'G', n, 3}, {'G', n, 4}, {'G', n, 5}});
    list.Add(p + "hpfFrequency", in.hpfFrequency, {{'F', n}});
    list.Add(p + "hpfType", in.hpfType, {{'F', n}});
    list.Add(p + "hpfSlope", in.hpfSlope, {{'F', n}});
    list.Add(p + "hpfOn", in.hpfOn, {{'F', n}});
    list.Add(p + "lpfFrequency", in.lpfFrequency, {{'E', n}});
    list.Add(p + "lpfType", in.lpfType, {{'E', n}});
    list.Add(p + "lpfSlope", in.lpfSlope, {{'E', n}});
    list.Add(p + "lpfOn", in.lpfOn, {{'E', n}});
    std::vector<OutboundCommand> level, outLevel;
    if (const int a = LevelNumberOfInput(i)) level = {{'A', a}};
    if (const int a = OutLevelNumberOfInput(i)) outLevel = {{'A', a}};
    list.Add(p + "mute", in.mute, level);
    list.Add(p + "outMute", in.outMute, outLevel);
    list.Add(p + "pan", in.pan, i < kExchangedInputs ? std::vector<OutboundCommand>{{'L', n}} : std::vector<OutboundCommand>{});
    list.Add(p + "volume", in.volume, level);
    list.Add(p + "outVolume", in.outVolume, outLevel);
    std::vector<OutboundCommand> solo;
    if (const int k = SoloNumberOfInput(i)) solo = {{'K', k}};
    list.Add(p + "solo", in.solo, solo);
    list.Add(p + "meter", in.meter, {});
    list.Add(p + "outMeter", in.outMeter, {});
    const std::vector<OutboundCommand> o{{'O', n}};
    list.Add(p + "phantom", in.phantom, o);
    list.Add(p + "polarity", in.polarity, o);
    list.Add(p + "source", in.source, o);
    list.Add(p + "inputGain", in.inputGain, o);
    const std::vector<OutboundCommand> c{{'C', n}};
    list.Add(p + "compOn", in.compOn, c);
    list.Add(p + "compThreshold", in.compThreshold, c);
    list.Add(p + "compAttack", in.compAttack, c);
    list.Add(p + "compRelease", in.compRelease, c);
    list.Add(p + "compGain", in.compGain, c);
    list.Add(p + "compRatio", in.compRatio, c);
    const std::vector<OutboundCommand> g{{'B', n}};
    list.Add(p + "gateOn", in.gateOn, g);
    list.Add(p + "gateThreshold", in.gateThreshold, g);
    list.Add(p + "gateKept", in.gateKept, {});
    list.Add(p + "gateAttack", in.gateAttack, g);
    list.Add(p + "gateRelease", in.gateRelease, g);
    const std::vector<OutboundCommand> sends{{'I', n}};
    list.Add(p + "sendMain", in.sendMain, sends);
    for (int k = 0; k < 4; ++k) list.Add(p + QStringLiteral("sendAux.%1").arg(k), in.sendAux[static_cast<size_t>(k)], sends);
    for (int k = 0; k < 4; ++k) list.Add(p + QStringLiteral("sendDante.%1").arg(k), in.sendDante[static_cast<size_t>(k)], sends);
    list.Add(p + "sendDelay", in.sendDelay, {{'J', n}});
    list.Add(p + "sendReverb", in.sendReverb, {{'J', n}});
    for (int k = 0; k < kEffectParamCount; ++k) {
        std::vector<OutboundCommand> fx;
        if (i == kDelayStrip && k <= kDelayLpf) fx = {{'N'}};
        if (i == kReverbStrip && k >= kRevDelay1) fx = {{'M'}};
        list.Add(p + QStringLiteral("effectParams.%1").arg(k), in.effectParams[static_cast<size_t>(k)], fx);
    }
    list.Add(p + "stripIndex", in.stripIndex, {});
}

void ListOutput(MixerState& state, int o, FieldList& list) {
    OutputStrip& out = state.outputs[static_cast<size_t>(o)];
    OutputStrip& second = state.outputs[1];
    const bool main = o == 0;
    const QString p = QStringLiteral("outputs.%1.").arg(o);
    const int n = o + 1;
    const auto mirror = [&](int32_t OutputStrip::*field) { return main ? &(second.*field) : nullptr; };
    for (int b = 0; b < kGeqBandCount; ++b) {
        PeqBand& band = out.geqBands[static_cast<size_t>(b)];
        PeqBand& other = second.geqBands[static_cast<size_t>(b)];
        const QString bp = p + QStringLiteral("geqBands.%1.").arg(b);
        const auto h = Both('H', n, main);
        list.Add(bp + "frequency", band.frequency, {});
        list.Add(bp + "gain", band.gain, h, main ? &other.gain : nullptr);
        list.Add(bp + "q", band.q, {});
        list.Add(bp + "type", band.type, {});
    }
    list.Add(p + "geqOn", out.geqOn, Both('H', n, main), mirror(&OutputStrip::geqOn));
    const std::vector<OutboundCommand> level =
        main ? std::vector<OutboundCommand>{{'A', 13}, {'A', 14}} : std::vector<OutboundCommand>{{'A', 13 + o}};
    list.Add(p + "mute", out.mute, level, mirror(&OutputStrip::mute));
    list.Add(p + "pan", out.pan, {{'L', 15}});
    list.Add(p + "volume", out.volume, level, mirror(&OutputStrip::volume));
    std::vector<OutboundCommand> solo;
    if (const int k = SoloNumberOfOutput(o)) solo = {{'K', k}};
    list.Add(p + "solo", out.solo, solo);
    list.Add(p + "meter", out.meter, {});
    list.Add(p + "pickupPoint", out.pickupPoint,
             o >= 2 ? std::vector<OutboundCommand>{{'P', n}} : std::vector<OutboundCommand>{});
    const auto d = Both('D', n, main);
    list.Add(p + "limiterOn", out.limiterOn, d, mirror(&OutputStrip::limiterOn));
    list.Add(p + "limiterThreshold", out.limiterThreshold, d, mirror(&OutputStrip::limiterThreshold));
    list.Add(p + "limiterAttack", out.limiterAttack, d, mirror(&OutputStrip::limiterAttack));
    list.Add(p + "limiterRelease", out.limiterRelease, d, mirror(&OutputStrip::limiterRelease));
    list.Add(p + "limiterGain", out.limiterGain, d, mirror(&OutputStrip::limiterGain));
    list.Add(p + "limiterRatio", out.limiterRatio, d, mirror(&OutputStrip::limiterRatio));
    list.Add(p + "stripIndex", out.stripIndex, {});
}

// Puts a value at a dotted path inside nested objects and arrays (numeric parts index arrays).
void Insert(QJsonValue& node, const QStringList& parts, int at, const QJsonValue& value) {
    if (at == parts.size()) {
        node = value;
        return;
    }
    bool isIndex = false;
    const int index = parts[at].toInt(&isIndex);
    if (isIndex) {
        QJsonArray array = node.toArray();
        while (array.size() <= index) array.append(QJsonValue());
        QJsonValue child = array[index];
        Insert(child, parts, at + 1, value);
        array[index] = child;
        node = array;
    } else {
        QJsonObject object = node.toObject();
        QJsonValue child = object.value(parts[at]);
        Insert(child, parts, at + 1, value);
        object.insert(parts[at], child);
        node = object;
    }
}

}  // namespace

std::vector<StateField> ListStateFields(MixerState& state) {
    std::vector<StateField> fields;
    fields.reserve(2200);
    FieldList list(fields);
    for (int i = 0; i < kInputStripCount; ++i) ListInput(state, i, list);
    for (int o = 0; o < kOutputStripCount; ++o) ListOutput(state, o, list);
    return fields;
}

StateField FindStateField(MixerState& state, const QString& path) {
    for (StateField& field : ListStateFields(state)) {
        if (field.path == path) return field;
    }
    return {};
}

QJsonObject StateToJson(const MixerState& state) {
    // The field list needs a mutable state to hand out pointers; it is only read here.
    MixerState copy = state;
    QJsonValue root = QJsonObject();
    for (const StateField& field : ListStateFields(copy)) {
        Insert(root, field.path.split(u'.'), 0, *field.value);
    }
    QJsonObject object = root.toObject();
    QJsonArray inputs = object.value("inputs").toArray();
    for (int i = 0; i < kInputStripCount; ++i) {
        QJsonObject in = inputs[i].toObject();
        in.insert("stripName", QString::fromStdString(NameText(state.inputs[static_cast<size_t>(i)].stripName)));
        inputs[i] = in;
    }
    QJsonArray outputs = object.value("outputs").toArray();
    for (int o = 0; o < kOutputStripCount; ++o) {
        QJsonObject out = outputs[o].toObject();
        out.insert("stripName", QString::fromStdString(NameText(state.outputs[static_cast<size_t>(o)].stripName)));
        outputs[o] = out;
    }
    object.insert("inputs", inputs);
    object.insert("outputs", outputs);
    object.insert("deviceVersionText", QString::fromStdString(state.deviceVersionText));
    return object;
}

QJsonObject MetersToJson(const MixerState& state) {
    QJsonArray inputs, outputs;
    for (const InputStrip& in : state.inputs) inputs.append(in.meter);
    for (const OutputStrip& out : state.outputs) outputs.append(out.meter);
    QJsonObject object;
    object.insert("inputs", inputs);
    object.insert("delayOut", state.inputs[kDelayStrip].outMeter);
    object.insert("reverbOut", state.inputs[kReverbStrip].outMeter);
    object.insert("outputs", outputs);
    return object;
}

}  // namespace veldar
