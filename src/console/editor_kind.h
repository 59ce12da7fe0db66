// The processing editors: four on an input strip, two on an output strip.
#pragma once

namespace veldar {

enum class EditorKind { Dynamics, Peq, Effects, Sends, Limiter, GraphicEq };

inline constexpr bool IsOutputEditor(EditorKind kind) {
    return kind == EditorKind::Limiter || kind == EditorKind::GraphicEq;
}

}  // namespace veldar
