// Recall safes: strips and blocks that a scene recall leaves as they are. A selector names
// strips by the field paths' 0-based indices and optionally one block kind:
//   inputs.0-3        CH 1-4, every field of their records
//   outputs.*.geq     the graphic EQ of every output
//   inputs.2.fader    CH 3's mute, fader, pan and solo
// Block kinds: fader, eq, dynamics, sends, effects, limiter, geq, name.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "model/mixer_state.h"

namespace veldar {

enum class SafeBlock : uint8_t { Fader, Eq, Dynamics, Sends, Effects, Limiter, GraphicEq, Name };
inline constexpr int kSafeBlockCount = 8;

// The selector word of a block kind ("geq").
const char* SafeBlockWord(SafeBlock block);

class RecallSafes {
public:
    // Adds what `selector` names; false (with the reason in `error`) leaves the set as it was.
    bool Add(const QString& selector, QString* error = nullptr);
    // All selectors or none: the first bad one is named in `error`.
    bool AddAll(const QStringList& selectors, QString* error = nullptr);
    void Clear();
    bool Empty() const;

    // Selectors that give this set back (for the profile), in strip order.
    QStringList Selectors() const;
    // The selectors on one line, for the SHOW page.
    QString Summary() const { return Selectors().join(QStringLiteral(", ")); }

    bool InputSafe(int input, std::optional<SafeBlock> block = std::nullopt) const;
    bool OutputSafe(int output, std::optional<SafeBlock> block = std::nullopt) const;

    // Copies the safe fields of `current` into `recalled` (the scene's state). MAIN's two sides
    // are kept together: a safe on either covers both.
    void Apply(const MixerState& current, MixerState& recalled) const;

private:
    static constexpr uint16_t kWhole = 1u << kSafeBlockCount;
    std::array<uint16_t, kInputStripCount> inputs_{};
    std::array<uint16_t, kOutputStripCount> outputs_{};
};

}  // namespace veldar
