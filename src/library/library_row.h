// The text of a preset list row or a scene button: the ID in decimal, ":", the name.
#pragma once

#include <QString>
#include <optional>

namespace veldar {

struct LibraryRow {
    qint64 id = 0;
    QString name;
    QString Text() const { return QString::number(id) + QLatin1Char(':') + name; }
    friend bool operator==(const LibraryRow&, const LibraryRow&) = default;
};

// Splits a row text at its first ':' (a name may hold more). Nothing when there is no ':' or
// what stands before it is not a decimal ID.
[[nodiscard]] std::optional<LibraryRow> ParseRowText(const QString& text);

}  // namespace veldar
