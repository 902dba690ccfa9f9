/*
 * Checks the byte-for-byte substitution between stored and decoded text, the rules on which
 * characters each section can hold, and the code page 1250 conversion that supplies the decoded
 * bytes. Most tests walk through all 256 byte values, with an int as counter because an unsigned
 * char would wrap before reaching 256. The tests share no state and can run in any order.
 */
#include "library/TextSubstitution.h"

#include "library/Cp1250.h"
#include "library/LibraryWriter.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Characters a library text needs: TAB, LF, CR, the information block bytes, printable ASCII,
// the Czech and Slovak letters and common punctuation of code page 1250.
std::string neededCharacters() {
    std::string s = "\t\n\r\x16\x17\x18";
    for (int c = 0x20; c < 0x7F; ++c)
        s.push_back(char(c));
    // Lowercase ú is not in the list: it is 0xFA, which is stored as itself and so as a marker,
    // and NeededCharactersAvoidEveryMarker could not hold for it. The result is dereferenced
    // unchecked, so each character added here must exist in code page 1250.
    s += *Cp1250::fromUtf8("áčďéěíňóřšťůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽäľĺôŕÄĽĹÔŔ„“‚‘–—…«»§°");
    return s;
}

TEST(TextSubstitution, DecodingKeepsTheFormatRules) {
    const auto& table = TextSubstitution::decodeTable();
    for (int stored = 0; stored < 256; ++stored) {
        SCOPED_TRACE(stored);
        EXPECT_NE(table[std::size_t(stored)], 0) << "never yields NUL";
        const bool identity = stored == 0xFA || stored == 0xFF;
        // Comparing two conditions tests both directions: 0xFA decodes to itself, and no other
        // stored byte decodes to 0xFA. A marker found in decoded text was therefore a marker in
        // the file. The next line does the same for 0xFF.
        EXPECT_EQ(table[std::size_t(stored)] == 0xFA, stored == 0xFA);
        EXPECT_EQ(table[std::size_t(stored)] == 0xFF, stored == 0xFF);
        if (identity) {
            EXPECT_EQ(table[std::size_t(stored)], stored);
        }
    }
}

// The 256 stored bytes decode to 255 values, since none gives NUL. If each value from 1 up has a
// stored byte, exactly one value must have two: 0x01, from 0x00 and 0xBF. The encoder has to
// settle on one of them, the lower.
TEST(TextSubstitution, EncoderInvertsDecoderChoosingTheLowerDuplicate) {
    for (int decoded = 1; decoded < 256; ++decoded) {
        auto stored = TextSubstitution::encode(static_cast<unsigned char>(decoded));
        ASSERT_TRUE(stored) << decoded;
        EXPECT_EQ(TextSubstitution::decode(*stored), decoded);
    }
    EXPECT_FALSE(TextSubstitution::encode(0));
    EXPECT_EQ(TextSubstitution::decode(0x00), 0x01);
    EXPECT_EQ(TextSubstitution::decode(0xBF), 0x01);
    EXPECT_EQ(*TextSubstitution::encode(0x01), 0x00);
}

TEST(TextSubstitution, NeededCharactersAvoidEveryMarker) {
    const unsigned char markers[] = {0x03, 0x04, 0x1C, 0xFE, 0xFA, 0xFF};
    for (char c : neededCharacters()) {
        auto stored = TextSubstitution::encode(static_cast<unsigned char>(c));
        ASSERT_TRUE(stored);
        for (unsigned char m : markers)
            EXPECT_NE(*stored, m) << "character " << int(static_cast<unsigned char>(c));
    }
}

TEST(TextSubstitution, AcceptedCharactersNeverStoreAsTheirSectionsMarkers) {
    const struct {
        LibrarySection section;
        std::vector<unsigned char> markers;
    } sections[] = {{LibrarySection::Header, {0x03, 0x04, 0xFE}},
                    {LibrarySection::IndexName, {0x1C, 0xFE}},
                    {LibrarySection::IndexTail, {0xFE}},
                    {LibrarySection::Body, {0xFA, 0xFF}}};
    for (const auto& s : sections) {
        int accepted = 0;
        for (int decoded = 0; decoded < 256; ++decoded) {
            if (!storableIn(static_cast<unsigned char>(decoded), s.section))
                continue;
            ++accepted;
            // NUL has no stored form, so this dereference relies on storableIn having refused it
            // above.
            const unsigned char stored =
                *TextSubstitution::encode(static_cast<unsigned char>(decoded));
            for (unsigned char m : s.markers)
                EXPECT_NE(stored, m) << "decoded " << decoded;
        }
        // Every section refuses NUL and the characters stored as its markers, nothing else.
        EXPECT_EQ(accepted, 255 - int(s.markers.size()));
    }
    // The letters an author is most likely to meet there.
    EXPECT_FALSE(storableIn(0xFA, LibrarySection::Body));   // ú
    EXPECT_FALSE(storableIn(0x9F, LibrarySection::Header)); // ź is stored as FE
    EXPECT_TRUE(storableIn(0xFA, LibrarySection::IndexName));
}

TEST(TextSubstitution, DecodeInPlaceMatchesTheTableAtEveryLength) {
    std::string all;
    // 7 has no common factor with 256, so each run of 256 steps produces every byte value once, in
    // mixed order. The full string is three such runs and 5 bytes more, 773 in all, which is not a
    // multiple of eight.
    for (int i = 0; i < 256 * 3 + 5; ++i)
        all.push_back(char(i * 7));
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8),
                          std::size_t(9), all.size()}) {
        std::string s = all.substr(0, n);
        TextSubstitution::decodeInPlace(s.data(), s.size());
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(static_cast<unsigned char>(s[i]),
                      TextSubstitution::decode(static_cast<unsigned char>(all[i])));
    }
}

TEST(Cp1250, TableAgreesWithQtsCodecAndRoundTripsEveryByte) {
    QStringDecoder decoder("windows-1250");
    ASSERT_TRUE(decoder.isValid());
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString viaQt = decoder.decode(QByteArrayView(&byte, 1));
        const QString ours = Cp1250::toQString(std::string_view(&byte, 1));
        // Qt gives U+FFFD for bytes it leaves undefined. Those are not compared with Qt, but must
        // still survive the round trip below.
        if (viaQt != QString(QChar(0xFFFD))) {
            EXPECT_EQ(ours, viaQt) << "byte " << b;
        }
        auto back = Cp1250::fromQString(ours);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, std::string(1, byte));
    }
    EXPECT_EQ(Cp1250::toUtf8(*Cp1250::fromUtf8("Příliš žluťoučký kůň")), "Příliš žluťoučký kůň");
    EXPECT_FALSE(Cp1250::fromUtf8("ж"));
    // The result is an index counted from zero: a, b and c can be encoded, so the first failure is
    // at 3.
    EXPECT_EQ(Cp1250::firstUnencodable(u"abcжd"), 3);
}

} // namespace
