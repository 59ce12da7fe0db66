/*
 * Keeps recall safes as one 16-bit mask per input and output strip. Bits 0-7 are the SafeBlock
 * kinds in enum order, and kWhole, bit 8, keeps the whole strip. Add parses a selector into masks,
 * and AddAll applies a list all or nothing. Selectors rebuilds a shortest list of selectors from
 * the masks by grouping equal neighbours. Apply copies kept fields from the current state into a
 * recalled one, going through each strip's field rows and KindOf, which sorts every row by its
 * block into a safe kind.
 */
#include "console/recall_safes.h"

#include <QCoreApplication>
#include <cstring>

#include "link/field_frames.h"

namespace veldar {

namespace {

// Listed in SafeBlock order, so an index here is both the enum value and the bit position.
constexpr std::array<const char*, kSafeBlockCount> kWords = {"fader",   "eq",      "dynamics", "sends",
                                                             "effects", "limiter", "geq",      "name"};

QString Tr(const char* text) { return QCoreApplication::translate("veldar::RecallSafes", text); }

uint16_t Bit(SafeBlock block) { return static_cast<uint16_t>(1u << static_cast<int>(block)); }

// The block kind a field row belongs to; nullopt for fields only a whole-strip safe keeps.
std::optional<SafeBlock> KindOf(Block block, const char* name) {
    switch (block) {
        case Block::Level:
        case Block::EffectOutLevel:
        case Block::Pan:
        case Block::Solo: return SafeBlock::Fader;
        case Block::PeqBand:
        case Block::HighPass:
        case Block::LowPass: return SafeBlock::Eq;
        case Block::Gate:
        case Block::Compressor: return SafeBlock::Dynamics;
        case Block::BusSends:
        case Block::EffectSends: return SafeBlock::Sends;
        case Block::Reverb:
        case Block::Delay:
        case Block::EffectParam: return SafeBlock::Effects;
        case Block::Limiter: return SafeBlock::Limiter;
        case Block::GraphicEq: return SafeBlock::GraphicEq;
        case Block::None:
            if (std::strcmp(name, "gateKept") == 0) return SafeBlock::Dynamics;
            if (std::strcmp(name, "geqBands") == 0) return SafeBlock::GraphicEq;
            return std::nullopt;
        case Block::InputSettings:
        case Block::Pickup: return std::nullopt;
    }
    return std::nullopt;
}

template <class Strip>
void Keep(std::span<const FieldRow<Strip>> rows, uint16_t mask, const Strip& current, Strip& recalled) {
    if (mask & (1u << kSafeBlockCount)) {
        recalled = current;
        return;
    }
    auto& from = const_cast<Strip&>(current);  // the row accessors take mutable records; only read
    for (const FieldRow<Strip>& row : rows) {
        const auto kind = KindOf(row.block, row.name);
        if (!kind || !(mask & Bit(*kind))) continue;
        for (int k = 0; k < row.count; ++k) row.at(recalled, k) = row.at(from, k);
    }
    // The strip name is kept outside the rows, since KindOf never yields Name.
    if (mask & Bit(SafeBlock::Name)) recalled.stripName = current.stripName;
}

template <std::size_t N>
QStringList Runs(const char* kind, const std::array<uint16_t, N>& masks, uint16_t whole) {
    QStringList selectors;
    std::size_t i = 0;
    while (i < N) {
        const uint16_t mask = masks[i];
        std::size_t j = i;
        while (j + 1 < N && masks[j + 1] == mask) ++j;
        if (mask != 0) {
            const QString strips = (i == 0 && j == N - 1) ? QStringLiteral("*")
                                   : i == j               ? QString::number(i)
                                                          : QStringLiteral("%1-%2").arg(i).arg(j);
            const QString head = QStringLiteral("%1.%2").arg(QLatin1String(kind), strips);
            if (mask & whole) {
                selectors << head;
            } else {
                // A mask with several kinds gives one selector per kind under the same strip part.
                for (int b = 0; b < kSafeBlockCount; ++b) {
                    if (mask & (1u << b)) selectors << head + u'.' + QLatin1String(kWords[static_cast<std::size_t>(b)]);
                }
            }
        }
        i = j + 1;
    }
    return selectors;
}

}  // namespace

const char* SafeBlockWord(SafeBlock block) { return kWords[static_cast<std::size_t>(block)]; }

// Accepts "kind.strips" with an optional block word, where strips is "*", "N" or "A-B". Every
// failure returns before any mask is changed.
bool RecallSafes::Add(const QString& selector, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = Tr("Not a recall safe: %1 (%2)").arg(selector, why);
        return false;
    };
    const QStringList parts = selector.trimmed().split(u'.');
    if (parts.size() < 2 || parts.size() > 3) return fail(Tr("inputs.N or outputs.N, a range A-B or *, then a block kind"));
    const bool inputs = parts[0] == QLatin1String("inputs");
    if (!inputs && parts[0] != QLatin1String("outputs")) return fail(Tr("it starts with inputs or outputs"));
    const int count = inputs ? kInputStripCount : kOutputStripCount;
    int first = 0;
    int last = count - 1;
    if (parts[1] != QLatin1String("*")) {
        const QStringList ends = parts[1].split(u'-');
        bool ok1 = false;
        // A single number needs no second end, so ok2 starts true.
        bool ok2 = ends.size() == 1;
        if (ends.size() > 2) return fail(Tr("a range is A-B"));
        first = ends[0].toInt(&ok1);
        last = ends.size() == 2 ? ends[1].toInt(&ok2) : first;
        if (!ok1 || !ok2 || first < 0 || last >= count || first > last) {
            return fail(Tr("strips are 0 to %1").arg(count - 1));
        }
    }
    // With no block word, the selector keeps the whole strip.
    uint16_t bits = kWhole;
    if (parts.size() == 3) {
        const auto word = std::find_if(kWords.begin(), kWords.end(),
                                       [&](const char* w) { return parts[2] == QLatin1String(w); });
        if (word == kWords.end()) {
            QStringList words;
            for (const char* w : kWords) words << QLatin1String(w);
            return fail(Tr("block kinds are %1").arg(words.join(QStringLiteral(", "))));
        }
        bits = static_cast<uint16_t>(1u << (word - kWords.begin()));
    }
    for (int s = first; s <= last; ++s) {
        uint16_t& mask = inputs ? inputs_[static_cast<std::size_t>(s)] : outputs_[static_cast<std::size_t>(s)];
        // Whole absorbs every kind, in either order. Example: "inputs.2" after "inputs.2.fader"
        // sets 256. "inputs.2.eq" after "inputs.2" gives 256|2, which is reduced back to 256.
        mask = (bits == kWhole) ? kWhole : static_cast<uint16_t>(mask | bits);
        if (mask & kWhole) mask = kWhole;
    }
    return true;
}

bool RecallSafes::AddAll(const QStringList& selectors, QString* error) {
    // Works on a copy and commits only if every selector parses. The error names the first one
    // that fails.
    RecallSafes added = *this;
    for (const QString& s : selectors) {
        if (!added.Add(s, error)) return false;
    }
    *this = added;
    return true;
}

void RecallSafes::Clear() {
    inputs_.fill(0);
    outputs_.fill(0);
}

bool RecallSafes::Empty() const {
    return std::all_of(inputs_.begin(), inputs_.end(), [](uint16_t m) { return m == 0; }) &&
           std::all_of(outputs_.begin(), outputs_.end(), [](uint16_t m) { return m == 0; });
}

QStringList RecallSafes::Selectors() const {
    return Runs("inputs", inputs_, kWhole) + Runs("outputs", outputs_, kWhole);
}

bool RecallSafes::InputSafe(int input, std::optional<SafeBlock> block) const {
    if (input < 0 || input >= kInputStripCount) return false;
    const uint16_t mask = inputs_[static_cast<std::size_t>(input)];
    // With a block, a strip is safe if it is whole or has that kind. Without one, only a whole
    // strip counts.
    return block ? (mask & (kWhole | Bit(*block))) != 0 : (mask & kWhole) != 0;
}

bool RecallSafes::OutputSafe(int output, std::optional<SafeBlock> block) const {
    if (output < 0 || output >= kOutputStripCount) return false;
    const uint16_t mask = outputs_[static_cast<std::size_t>(output)];
    return block ? (mask & (kWhole | Bit(*block))) != 0 : (mask & kWhole) != 0;
}

void RecallSafes::Apply(const MixerState& current, MixerState& recalled) const {
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i]) Keep(InputFieldRows(), inputs_[i], current.inputs[i], recalled.inputs[i]);
    }
    for (std::size_t o = 0; o < outputs_.size(); ++o) {
        uint16_t mask = outputs_[o];
        // Example: outputs_[0] = eq and outputs_[1] = 0 give both outputs 0 and 1 the eq mask.
        if (o < 2) mask |= outputs_[1 - o];  // MAIN's sides move together
        if (mask) Keep(OutputFieldRows(), mask, current.outputs[o], recalled.outputs[o]);
    }
}

}  // namespace veldar
