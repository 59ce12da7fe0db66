/*
 * Parses the "ID:name" text of a preset row or scene button back into its parts.
 */
#include "library/library_row.h"

namespace veldar {

std::optional<LibraryRow> ParseRowText(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    const QStringView idText = QStringView(text).left(colon);
    if (idText.isEmpty()) return std::nullopt;
    // Only ASCII digits pass, so a sign or space rejects the text; a value too large fails
    // toLongLong.
    for (QChar c : idText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return LibraryRow{id, text.mid(colon + 1)};
}

}  // namespace veldar
