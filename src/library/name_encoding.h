// The encoding strip names have in scene files: the Windows console writes them in the
// system's ANSI code page (GBK on the Chinese systems it ships for). MixerState holds names as
// UTF-8; they become 15 bytes of this encoding only on their way into a file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "library/library_result.h"
#include "model/scene_image.h"

namespace veldar {

enum class NameEncoding { Gbk, Utf8, Cp1252 };
inline constexpr NameEncoding kDefaultNameEncoding = NameEncoding::Gbk;
inline constexpr NameEncoding kNameEncodings[] = {NameEncoding::Gbk, NameEncoding::Utf8,
                                                  NameEncoding::Cp1252};
// Bytes a name may take in a file; the 16th is its NUL.
inline constexpr int kNameBytes = kStripNameBytes - 1;

// Where the desktop keeps the choice in its INI profile; veldarctl reads the same key.
inline constexpr const char* kNameEncodingSettingKey = "console/nameEncoding";

// "gbk", "utf-8" or "cp1252" (also "utf8" and "windows-1252"), any case.
std::optional<NameEncoding> ParseNameEncoding(const QString& key);
// The key ParseNameEncoding reads back: "gbk", "utf-8", "cp1252".
QString NameEncodingKey(NameEncoding encoding);
// What the settings show: "GBK", "UTF-8", "Windows-1252".
QString NameEncodingLabel(NameEncoding encoding);
// Whether this Qt can convert it (GBK and Windows-1252 need Qt built with ICU).
bool NameEncodingAvailable(NameEncoding encoding);

// The name's bytes in the encoding, at most 15, cut before the character that would not fit.
// Nothing when a character cannot be held; `refused` then gets that character.
std::optional<QByteArray> EncodeName(const QString& name, NameEncoding encoding,
                                     QString* refused = nullptr);
// Bytes up to the first NUL. Read in the encoding when they are valid there, else as UTF-8
// when they are valid UTF-8 (files of earlier versions of this console), else in the encoding
// with replacement characters.
QString DecodeName(QByteArrayView bytes, NameEncoding encoding);
// A name as typed: cut to what fits the file, or refused with a message naming the character
// the encoding cannot hold.
Result<QString> TypedName(const QString& name, NameEncoding encoding);

// Scene files with names in the encoding. A character it cannot hold is written as "?".
NameCodec SceneNameCodec(NameEncoding encoding);

}  // namespace veldar
