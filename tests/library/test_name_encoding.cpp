// Strip names in scene files: the legacy encodings, their 15-byte limit, and files written
// by the Windows console (GBK) and by earlier versions of this console (UTF-8).
#include <gtest/gtest.h>

#include "library/name_encoding.h"
#include "library/scenes.h"
#include "tests/library/library_fixture.h"

namespace veldar {
namespace {

// Turns a hex literal into raw bytes, so each case can state a file's exact contents.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Each offered encoding must be usable here and must survive a round trip through its key. The
// extra parses show that alternative spellings such as "UTF8" and "Windows-1252" are accepted,
// while an unaccepted name yields nullopt rather than some default encoding.
TEST(NameEncoding, EveryOfferedEncodingIsAvailable) {
    for (NameEncoding e : kNameEncodings) {
        EXPECT_TRUE(NameEncodingAvailable(e)) << NameEncodingKey(e).toStdString();
        EXPECT_EQ(ParseNameEncoding(NameEncodingKey(e)), e);
    }
    EXPECT_EQ(ParseNameEncoding("UTF8"), NameEncoding::Utf8);
    EXPECT_EQ(ParseNameEncoding("Windows-1252"), NameEncoding::Cp1252);
    EXPECT_EQ(ParseNameEncoding("latin1"), std::nullopt);
}

// Each accepted name must encode to exactly the listed bytes and decode back to a prefix of
// itself. A name may be cut, but never changed.
TEST(NameEncoding, EncodesKnownBytesAndCutsOnWholeCharacters) {
    struct Case {
        NameEncoding encoding;
        const char* name;
        const char* hex;  // nullptr: refused
    };
    // Worked cut: in "A一二三四五六七八" the letter takes one byte and seven two-byte characters take 14,
    // giving 15. The eighth character would need bytes 16 and 17, so it is dropped. Likewise 17
    // letters in Cp1252 keep 15, and six three-byte UTF-8 characters keep five.
    const Case cases[] = {
        {NameEncoding::Gbk, "主唱", "d6f7b3aa"},
        {NameEncoding::Gbk, "Kick 鼓", "4b69636b20b9c4"},
        // Eight characters of two bytes: the eighth would end at byte 16.
        {NameEncoding::Gbk, "一二三四五六七八", "d2bbb6fec8fdcbc4cee5c1f9c6df"},
        {NameEncoding::Gbk, "A一二三四五六七八", "41d2bbb6fec8fdcbc4cee5c1f9c6df"},
        {NameEncoding::Cp1252, "Café €", "436166e92080"},
        {NameEncoding::Cp1252, "ABCDEFGHIJKLMNOPQ", "4142434445464748494a4b4c4d4e4f"},
        {NameEncoding::Utf8, "一二三四五六", "e4b880e4ba8ce4b889e59b9be4ba94"},
        {NameEncoding::Gbk, "Vox 😀", nullptr},
        {NameEncoding::Cp1252, "主唱", nullptr},
        // A character past the cut is still checked.
        {NameEncoding::Cp1252, "ABCDEFGHIJKLMNOPQ唱", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString refused;
        // The refused string is filled only on refusal. The nullptr branch also requires TypedName
        // to refuse the same name, so both entry points agree on what cannot be stored.
        const auto bytes = EncodeName(QString::fromUtf8(c.name), c.encoding, &refused);
        if (c.hex == nullptr) {
            EXPECT_FALSE(bytes.has_value());
            EXPECT_FALSE(refused.isEmpty());
            EXPECT_FALSE(TypedName(QString::fromUtf8(c.name), c.encoding));
        } else {
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(bytes->toHex(), QByteArray(c.hex));
            const QString back = DecodeName(*bytes, c.encoding);
            EXPECT_FALSE(back.isEmpty());
            // The check is startsWith rather than equality because the 15-byte cut may drop
            // trailing characters. A non-empty result rules out a decode that quietly failed.
            EXPECT_TRUE(QString::fromUtf8(c.name).startsWith(back)) << back.toStdString();
        }
    }
}

// Decoding tries the chosen encoding first and falls back to UTF-8 only when the bytes are invalid
// in it. The cp1252 case shows that bytes valid in both are read in the chosen encoding.
TEST(NameEncoding, ReadsTheEncodingFirstAndUtf8WhenTheEncodingCannot) {
    struct Case {
        NameEncoding encoding;
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {NameEncoding::Gbk, Hex("d6f7b3aa"), "主唱"},
        {NameEncoding::Gbk, Hex("d6f7b3aa00ffff"), "主唱"},  // stops at the NUL
        // UTF-8 from an earlier version: a lone lead byte at the end is no GBK.
        {NameEncoding::Gbk, Hex("e4b8bb"), "主"},
        {NameEncoding::Gbk, Hex("4b69636b"), "Kick"},
        {NameEncoding::Cp1252, Hex("436166e9"), "Café"},
        {NameEncoding::Cp1252, Hex("436166c3a9"), "CafÃ©"},  // valid in cp1252: read as such
        {NameEncoding::Utf8, Hex("e4b8bb"), "主"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeName(c.bytes, c.encoding), QString::fromUtf8(c.text));
    }
}

// TypedName applies the same cut as EncodeName but returns text: eight two-byte characters become
// seven. On refusal, the error quotes the character that has no encoding.
TEST(NameEncoding, TypedNamesAreCutToWhatTheFileHolds) {
    const Result<QString> gbk = TypedName(QString::fromUtf8("一二三四五六七八"), NameEncoding::Gbk);
    ASSERT_TRUE(gbk);
    EXPECT_EQ(gbk.value(), QString::fromUtf8("一二三四五六七"));
    const Result<QString> refused = TypedName(QString::fromUtf8("Vox 😀"), NameEncoding::Gbk);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QString::fromUtf8("😀")));
}

// The db, state and DataDir used below come from test::LibraryFixture.
class SceneNames : public test::LibraryFixture {};

// A scene file as the Windows console writes it: the names are GBK bytes.
TEST_F(SceneNames, AWindowsSceneWithAChineseNameReadsBackByteForByte) {
    MixerState source;
    ResetMixerState(source, Language::English);
    source.inputs[0].volume = 33;
    // Starts from the image this code writes for a reset state and overwrites only two name fields
    // with GBK bytes. Every other byte is therefore known.
    QByteArray file = Bytes(WriteSceneImage(source));
    const QByteArray name = Hex("d6f7b3aa");  // 主唱
    const int at = static_cast<int>(kInputRecordOffset + 488);
    // The replacement keeps the file length: 16 bytes go out, and the 4 name bytes plus 12 NULs go
    // in.
    file.replace(at, 16, name + QByteArray(16 - name.size(), '\0'));
    // At 14 bytes, this name is under the 15-byte limit, so it must survive the round trip whole.
    const QByteArray output7 = Hex("c8fdbac5cee8cca8d7dcd2f4c1bf");  // 三号舞台总音量, 14 bytes
    const int outAt = static_cast<int>(kOutputRecordOffset + 832 * 7 + 812);
    file.replace(outAt, 16, output7 + QByteArray(16 - output7.size(), '\0'));
    ASSERT_TRUE(WriteAll(QDir(DataDir()).filePath("SAVE1.dat"), file));
    // The stored path is a Windows path, yet recall reads SAVE1.dat from the data folder, because
    // only the file name counts.
    ASSERT_TRUE(db.Run("INSERT INTO DeviceDATA VALUES (1, 'Win', 'C:\\\\Mixer\\\\SAVE1.dat')"));

    ASSERT_TRUE(RecallScene(db, "1:Win", state, nullptr, NameEncoding::Gbk).value());
    EXPECT_EQ(QString::fromStdString(NameText(state.inputs[0].stripName)), QString::fromUtf8("主唱"));
    EXPECT_EQ(QString::fromStdString(NameText(state.outputs[7].stripName)),
              QString::fromUtf8("三号舞台总音量"));
    EXPECT_EQ(state.inputs[0].volume, 33);

    // With the source's link bytes in place, the saved file can be required to match the edited
    // file byte for byte.
    state.link = source.link;  // the live link is this console's, not the file's
    const auto saved = SaveScene(db, state, NameEncoding::Gbk);
    ASSERT_TRUE(saved && saved.value());
    // The next save gets ID 2, so SAVE2.dat must equal the edited file. This holds only if both
    // GBK names decoded and re-encoded unchanged.
    EXPECT_EQ(ReadAll(QDir(DataDir()).filePath("SAVE2.dat")), file);
}

TEST_F(SceneNames, AnEarlierUtf8SceneStaysReadableAndIsWrittenInTheEncoding) {
    QByteArray file = Bytes(WriteSceneImage(state));
    const QByteArray utf8 = QString::fromUtf8("鼓").toUtf8();  // three bytes: no GBK
    // Writes the three UTF-8 bytes and a NUL at the start of input 0's name field. The NUL ends
    // the name for the decoder.
    file.replace(static_cast<int>(kInputRecordOffset + 488), utf8.size() + 1, utf8 + '\0');
    ASSERT_TRUE(WriteAll(QDir(DataDir()).filePath("SAVE1.dat"), file));
    ASSERT_TRUE(db.Run("INSERT INTO DeviceDATA VALUES (1, 'Old', 'SAVE1.dat')"));
    // The bytes are not valid GBK, so the GBK recall falls back to UTF-8 and still yields the
    // character.
    ASSERT_TRUE(RecallScene(db, "1:Old", state, nullptr, NameEncoding::Gbk).value());
    EXPECT_EQ(QString::fromStdString(NameText(state.inputs[0].stripName)), QString::fromUtf8("鼓"));

    // Seven Chinese characters and a letter fill the 15 bytes; a character GBK lacks is "?".
    SetNameText(state.inputs[1].stripName, "一二三四五六七A八");
    SetNameText(state.inputs[2].stripName, "Vox 😀!");
    ASSERT_TRUE(SaveScene(db, state, NameEncoding::Gbk));
    const QByteArray saved = ReadAll(QDir(DataDir()).filePath("SAVE2.dat"));
    // The save re-encodes in GBK, so the UTF-8 name now takes two bytes, followed by 14 NULs.
    EXPECT_EQ(saved.mid(static_cast<int>(kInputRecordOffset + 488), 16), Hex("b9c4") + QByteArray(14, '\0'));
    // Seven two-byte characters plus "A" make 15 bytes. "八" would need bytes 16 and 17, so it is
    // cut, and the 16th byte is the NUL.
    EXPECT_EQ(saved.mid(static_cast<int>(kInputRecordOffset + 508 + 488), 16),
              Hex("d2bbb6fec8fdcbc4cee5c1f9c6df41") + QByteArray(1, '\0'));
    // Only 7 bytes are compared: "Vox ?!" and its NUL. Unlike EncodeName, the save replaces the
    // missing character instead of refusing the name.
    EXPECT_EQ(saved.mid(static_cast<int>(kInputRecordOffset + 2 * 508 + 488), 7),
              QByteArray("Vox ?!") + '\0');
}

}  // namespace
}  // namespace veldar
