/*
 * Builds JSON from a MixerState by walking the field table from link/field_frames.h and placing
 * each value at its dotted path, then adding what the table does not give: strip names and the
 * device version text. MetersToJson builds a separate meters-only object. Insert recurses one path
 * part at a time. Each level copies the child out of its container, fills it in, and writes it
 * back, because Qt's JSON containers hold values rather than references.
 */
#include "console/state_paths.h"

#include <QJsonArray>
#include <QStringList>


namespace veldar {

namespace {

// Puts a value at a dotted path inside nested objects and arrays (numeric parts index arrays).
void Insert(QJsonValue& node, const QStringList& parts, int at, const QJsonValue& value) {
    if (at == parts.size()) {
        node = value;
        return;
    }
    // A part that parses as an integer indexes an array and any other part is an object key, so
    // "inputs.2.volume" goes to key "inputs", element 2, key "volume".
    bool isIndex = false;
    const int index = parts[at].toInt(&isIndex);
    if (isIndex) {
        QJsonArray array = node.toArray();
        while (array.size() <= index) array.append(QJsonValue());
        QJsonValue child = array[index];
        Insert(child, parts, at + 1, value);
        // Writing the filled child back, and then the array back into node, is what carries the
        // change up to the caller.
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

void InsertAtPath(QJsonObject& root, const QString& path, const QJsonValue& value) {
    // Starts from a copy of root so the recursion can rebuild objects on the way down; the result
    // replaces root at the end.
    QJsonValue node = root;
    Insert(node, path.split(u'.'), 0, value);
    root = node.toObject();
}

QJsonObject StateToJson(const MixerState& state) {
    // The field list needs a mutable state to hand out pointers; it is only read here.
    MixerState copy = state;
    QJsonValue root = QJsonObject();
    for (const FieldInfo& field : ListFields(copy)) {
        Insert(root, QString::fromStdString(field.path).split(u'.'), 0, *field.value);
    }
    QJsonObject object = root.toObject();
    // Names are stored as FixedName and need NameText to become text, so they are added after the
    // table pass, strip by strip.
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
    // The delay and reverb return levels are read from the outMeter of their input strips, not
    // from the outputs array.
    object.insert("delayOut", state.inputs[kDelayStrip].outMeter);
    object.insert("reverbOut", state.inputs[kReverbStrip].outMeter);
    object.insert("outputs", outputs);
    return object;
}

}  // namespace veldar
