/*
 * Converts strip names between Qt text and the byte encoding scene files use, with Qt converters
 * found by codec name. Encoding goes character by character, so a character the encoding cannot
 * hold can be named in the refusal, and the cut falls at kNameBytes on a character boundary.
 * Decoding tries the chosen encoding losslessly, then UTF-8, then the encoding with replacements.
 * SceneNameCodec wraps both for scene files, writing "?" instead of refusing.
 */
#include "library/name_encoding.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

namespace veldar {

namespace {

const char* CodecName(NameEncoding encoding) {
    switch (encoding) {
        case NameEncoding::Gbk: return "GBK";
        case NameEncoding::Utf8: return "UTF-8";
        case NameEncoding::Cp1252: return "windows-1252";
    }
    // Reached only for a value outside the enum's three members.
    return "UTF-8";
}

// One character's bytes, or nothing when the encoding has none for it.
std::optional<QByteArray> EncodeOne(QStringView character, NameEncoding encoding) {
    // A fresh stateless encoder per character keeps one character's result from depending on the
    // ones before it.
    QStringEncoder encoder(CodecName(encoding), QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return std::nullopt;
    QByteArray bytes = encoder.encode(character);
    // Empty output counts as a failure too, so no character can vanish from a name unnoticed.
    if (encoder.hasError() || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

// Valid when decoding loses nothing: the text encodes back to the very same bytes.
std::optional<QString> DecodeExactly(QByteArrayView bytes, const char* codec) {
    QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    QStringEncoder encoder(codec, QStringConverter::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    // Rejects bytes that decode without error but would not be written back identically, so a
    // lossy reading falls through to the next try.
    if (encoder.hasError() || QByteArrayView(back) != bytes) return std::nullopt;
    return text;
}

// Splits text into whole characters (a surrogate pair stays together).
QList<QStringView> Characters(const QString& text) {
    QList<QStringView> characters;
    for (qsizetype i = 0; i < text.size();) {
        // A lone surrogate, or a high one at the very end, is taken as a one-unit character.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() &&
                                    text[i + 1].isLowSurrogate()
                                ? 2
                                : 1;
        characters << QStringView(text).mid(i, n);
        i += n;
    }
    return characters;
}

}  // namespace

std::optional<NameEncoding> ParseNameEncoding(const QString& key) {
    const QString k = key.trimmed().toLower();
    if (k == QLatin1String("gbk")) return NameEncoding::Gbk;
    if (k == QLatin1String("utf-8") || k == QLatin1String("utf8")) return NameEncoding::Utf8;
    if (k == QLatin1String("cp1252") || k == QLatin1String("windows-1252"))
        return NameEncoding::Cp1252;
    return std::nullopt;
}

QString NameEncodingKey(NameEncoding encoding) {
    switch (encoding) {
        case NameEncoding::Gbk: return QStringLiteral("gbk");
        case NameEncoding::Utf8: return QStringLiteral("utf-8");
        case NameEncoding::Cp1252: return QStringLiteral("cp1252");
    }
    return QStringLiteral("utf-8");
}

QString NameEncodingLabel(NameEncoding encoding) {
    switch (encoding) {
        case NameEncoding::Gbk: return QStringLiteral("GBK");
        case NameEncoding::Utf8: return QStringLiteral("UTF-8");
        case NameEncoding::Cp1252: return QStringLiteral("Windows-1252");
    }
    return QStringLiteral("UTF-8");
}

bool NameEncodingAvailable(NameEncoding encoding) {
    return QStringEncoder(CodecName(encoding)).isValid() &&
           QStringDecoder(CodecName(encoding)).isValid();
}

std::optional<QByteArray> EncodeName(const QString& name, NameEncoding encoding,
                                     QString* refused) {
    QByteArray bytes;
    bool full = false;
    for (QStringView character : Characters(name)) {
        const std::optional<QByteArray> one = EncodeOne(character, encoding);
        if (!one) {
            if (refused) *refused = character.toString();
            return std::nullopt;
        }
        // A NUL would end the name early in the file.
        if (one->contains('\0')) {
            if (refused) *refused = character.toString();
            return std::nullopt;
        }
        // Once a character does not fit, later ones are dropped even when they would fit, so the
        // cut stays at one place. With GBK's two-byte Chinese characters, seven take 14 bytes, and
        // an eighth, plus anything after it, is cut.
        if (full || bytes.size() + one->size() > kNameBytes) {
            full = true;  // the rest is cut, but still checked
            continue;
        }
        bytes += *one;
    }
    return bytes;
}

QString DecodeName(QByteArrayView bytes, NameEncoding encoding) {
    // Only the bytes before the first NUL count as the name.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes = bytes.first(end);
    if (auto text = DecodeExactly(bytes, CodecName(encoding))) return *text;
    if (auto text = DecodeExactly(bytes, "UTF-8")) return *text;
    // The last fallback decodes without the stateless flag and keeps going, with replacement
    // characters for bad bytes.
    QStringDecoder decoder(CodecName(encoding));
    // When this Qt lacks the codec, the bytes are read as UTF-8.
    if (!decoder.isValid()) return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

Result<QString> TypedName(const QString& name, NameEncoding encoding) {
    QString refused;
    const std::optional<QByteArray> bytes = EncodeName(name, encoding, &refused);
    if (!bytes) {
        return Failure(QCoreApplication::translate("NameEncoding",
                                                   "The name cannot hold \"%1\": names are "
                                                   "stored in %2.")
                           .arg(refused, NameEncodingLabel(encoding)));
    }
    // Gives back the name as it will read from the file, so the caller sees the cut form.
    return DecodeName(*bytes, encoding);
}

NameCodec SceneNameCodec(NameEncoding encoding) {
    NameCodec codec;
    codec.encode = [encoding](std::string_view utf8) {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        QByteArray bytes;
        for (QStringView character : Characters(text)) {
            std::optional<QByteArray> one = EncodeOne(character, encoding);
            // Unlike EncodeName, a character the encoding cannot hold, or one with a NUL byte,
            // becomes "?" here.
            if (!one || one->contains('\0')) one = QByteArray("?");
            // Stops at the first character that does not fit, so at most kNameBytes bytes are
            // copied.
            if (bytes.size() + one->size() > kNameBytes) break;
            bytes += *one;
        }
        // The field starts zeroed, so every byte after the name stays NUL.
        NameField field{};
        std::memcpy(field.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return field;
    };
    // The whole field is passed in; DecodeName ends the name at its first NUL.
    codec.decode = [encoding](const NameField& field) {
        return DecodeName(QByteArrayView(field.data(), static_cast<qsizetype>(field.size())),
                          encoding)
            .toStdString();
    };
    return codec;
}

}  // namespace veldar
