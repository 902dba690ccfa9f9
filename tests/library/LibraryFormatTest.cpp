/*
 * Checks the readers of the library format on files from the fixture's writer and on bytes put
 * together by hand where a test needs an unusual layout. A file is a header closed by 04, index
 * records up to the first FE, and then a body of item texts. findLibraryLayout sets the bounds,
 * scanIndex walks the records inside them, and DecodedText turns the body into the text that
 * locateItem searches. Truncated input must end in an error or an early stop, not in a read past
 * the end.
 */
#include "library/LibraryFormat.h"

#include "library/DecodedText.h"
#include "library/Markers.h"
#include "support/LibraryFixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using fixture::Library;
using fixture::stored;
using fixture::view;

namespace {

// Names, codes and flags run in parallel: position i in each belongs to the same record. `end`
// tells why and where the scan stopped.
struct Scanned {
    std::vector<std::string> names, codes;
    std::string flags;
    IndexScanEnd end;
};

Scanned scanAll(const QByteArray& file) {
    auto layout = findLibraryLayout(view(file));
    // ASSERT_TRUE works only in functions that return void, so this helper has to use EXPECT_TRUE.
    EXPECT_TRUE(layout.ok()) << (layout.ok() ? "" : layout.error().message);
    Scanned s;
    s.end = scanIndex(view(file), layout.value(), [&](const IndexEntryView& e) {
        s.names.emplace_back(e.name);
        // The code is taken as exactly four bytes, so its length is given and no terminator is
        // looked for.
        s.codes.emplace_back(e.code.data(), 4);
        s.flags.push_back(e.flag);
    });
    return s;
}

// A header built by hand: fields stored through the substitution, markers raw.
QByteArray rawHeader(const QByteArray& picture) {
    // The first 03 closes the magic and the next four close version, date, name and count; 04
    // closes the picture field. That field is inserted as given, so the caller stores it first or
    // leaves it empty.
    return QByteArray("VEX-DATA\x03") + stored("2.1") + '\x03' + stored("1/2027") + '\x03' +
           stored("Návody") + '\x03' + stored("42") + '\x03' + picture + '\x04';
}

// The tail after the name has 11 bytes: the 1C marker at 0, the code at 2 to 5, the flag at 7 and
// zeros elsewhere. The code must be four characters, as another length would resize the tail and
// push the flag out of place.
QByteArray rawEntry(const char* name, const char* code, char flag) {
    QByteArray tail(11, '\0');
    tail[0] = '\x1C';
    tail.replace(2, 4, stored(code));
    tail[7] = stored(std::string(1, flag).c_str())[0];
    return stored(name) + tail;
}

TEST(LibraryHeader, ReadsTheFiveFieldsDecoded) {
    const QByteArray file = rawHeader(stored("3")) + '\xFE';
    auto h = readLibraryHeader(view(file));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value().libraryVersion, "2.1");
    EXPECT_EQ(h.value().releaseDate, "1/2027");
    EXPECT_EQ(h.value().libraryName, cp("Návody"));
    EXPECT_EQ(h.value().itemCountText, "42");
    EXPECT_EQ(h.value().pictureNumber, 3);
    // `end` is the position just past the 04, which here is where the FE stands, the last byte of
    // the file.
    EXPECT_EQ(h.value().end, std::size_t(file.size() - 1));
}

TEST(LibraryHeader, PictureNumberIsTheLastByteOfItsField) {
    // Of "12" only the 2 counts. 'A' gives 65 - 48 = 17, and the byte E1 gives 225 - 48 = 177,
    // which as a signed byte is 177 - 256 = -79.
    const struct {
        QByteArray field;
        int expected;
    } cases[] = {
        {stored("12"), 2},
        {stored("7"), 7},
        {stored("0"), 0},
        {QByteArray(), 0},                       // empty field: stays 0
        {stored("A"), 'A' - '0'},                // a letter: not a picture digit
        {stored("á"), std::int8_t(0xE1 - 0x30)}, // past 127: wraps as a signed byte
    };
    for (const auto& c : cases) {
        auto h = readLibraryHeader(view(rawHeader(c.field)));
        ASSERT_TRUE(h.ok());
        EXPECT_EQ(h.value().pictureNumber, c.expected) << c.field.toHex().constData();
    }
}

TEST(LibraryHeader, MagicIsNotChecked) {
    QByteArray file = rawHeader(stored("1"));
    // The replacement is five bytes shorter than the magic, so the fields are found by their
    // markers and not at fixed offsets.
    file.replace(0, 8, "XYZ");
    EXPECT_TRUE(readLibraryHeader(view(file)).ok());
}

TEST(LibraryFile, EveryTruncationIsRefusedOrReadWithinBounds) {
    const QByteArray full = Library()
                                .entry("Alfa", "A001", '*')
                                .entry("Beta", "B001")
                                .text("A001", "text A")
                                .text("B001", "text B")
                                .bytes();
    const qsizetype headerEnd = full.indexOf('\x04') + 1;
    const qsizetype indexEnd = full.indexOf('\xFE');
    for (qsizetype n = 0; n <= full.size(); ++n) {
        const QByteArray cut = full.left(n); // a copy: ASan sees any read past its end
        auto h = readLibraryHeader(view(cut));
        // headerEnd counts the 04 itself, so a cut of that length already holds a whole header.
        EXPECT_EQ(h.ok(), n >= headerEnd) << n;
        auto layout = findLibraryLayout(view(cut));
        // indexEnd is the position of the FE, not a length, so the cut has to be at least one byte
        // longer to include it.
        EXPECT_EQ(layout.ok(), n > indexEnd) << n;
        if (!h.ok()) {
            EXPECT_NE(h.error().message.find("file ends inside the"), std::string::npos);
        }
        if (layout.ok()) {
            // A layout is found only when the FE is there, and then the whole index is too: both
            // entries are read even if the body is cut short or empty.
            EXPECT_EQ(scanAll(cut).names.size(), 2u);
        }
    }
}

TEST(LibraryFile, ErrorsSayWhichMarkerIsMissing) {
    const QByteArray full = rawHeader(stored("1")) + '\xFE';
    const struct {
        qsizetype cutAfterMarker; // how many 03 markers survive
        const char* words;
    } cases[] = {{0, "magic"},        {1, "library version"}, {2, "release date"},
                 {3, "library name"}, {4, "item count"},      {5, "picture number"}};
    for (const auto& c : cases) {
        // Starting at -1 makes the first search begin at 0, and with no marker kept the cut below
        // is empty.
        qsizetype pos = -1;
        for (int i = 0; i < c.cutAfterMarker; ++i)
            pos = full.indexOf('\x03', pos + 1);
        auto h = readLibraryHeader(view(full.left(pos + 1)));
        ASSERT_FALSE(h.ok());
        EXPECT_NE(h.error().message.find(c.words), std::string::npos) << h.error().message;
        // The error points to the start of the unfinished field. With one marker kept, the magic
        // fills bytes 0 to 7 and its 03 is byte 8, so the offset is 9.
        EXPECT_EQ(h.error().offset, pos + 1);
    }
    auto noIndexEnd = findLibraryLayout(view(rawHeader(stored("1")) + rawEntry("A", "A001", ' ')));
    ASSERT_FALSE(noIndexEnd.ok());
    EXPECT_NE(noIndexEnd.error().message.find("0xFE"), std::string::npos);
    // Here the first FE comes before the header's 04, so the index would end before it begins.
    auto feInHeader = findLibraryLayout(view(QByteArray("VEX\xFE-DATA\x03\x04")));
    ASSERT_FALSE(feInHeader.ok());
}

TEST(LibraryIndex, EmptyIndexStillHasABody) {
    const QByteArray file = Library().text("A001", "orphan").bytes();
    auto layout = findLibraryLayout(view(file));
    ASSERT_TRUE(layout.ok());
    EXPECT_EQ(layout.value().indexBegin, layout.value().indexEnd);
    EXPECT_TRUE(scanAll(file).names.empty());
    auto body = DecodedText::fromFile(file, layout.value().bodyBegin);
    // An item text needs no index entry to be in the body. The decoded view starts right after the
    // FE and keeps the space before the bracket and the FA behind the text.
    EXPECT_EQ(body.view(), " [A001]orphan\xFA");
}

TEST(LibraryIndex, ReadsNamesCodesAndFlagsInFileOrder) {
    const QByteArray file = Library()
                                .entry("Příliš žluťoučký kůň", "A001", '*')
                                .entry("    ", "B002", 't')
                                .entry("Skryté", "C003", 'n')
                                .entry("Odskok", "A001", '!')
                                .bytes();
    auto s = scanAll(file);
    EXPECT_EQ(s.end.stop, IndexStop::IndexEnd);
    ASSERT_EQ(s.names.size(), 4u);
    EXPECT_EQ(s.names[0], cp("Příliš žluťoučký kůň"));
    EXPECT_EQ(s.names[1], "    ");
    EXPECT_EQ(s.codes, (std::vector<std::string>{"A001", "B002", "C003", "A001"}));
    EXPECT_EQ(s.flags, "*tn!");
    EXPECT_TRUE(isTopFlag('t') && isTopFlag('T') && !isTopFlag('*'));
    EXPECT_TRUE(isHiddenFlag('n') && isHiddenFlag('N') && !isHiddenFlag('M'));
}

TEST(LibraryIndex, DropsLineBreaksAndIgnoresMarkerBytesInTails) {
    QByteArray entry = rawEntry("Ab\r\ncd\n", "X\x1c\x04Z", ' ');
    // Reserved tail bytes may hold anything but FE, markers of other sections included.
    entry[entry.size() - 1] = '\x1C';
    // Counted from the end, this is tail byte 6, between the code and the flag; the line above
    // sets tail byte 10, the last one.
    entry[entry.size() - 5] = '\x03';
    const QByteArray file = rawHeader(stored("1")) + entry + rawEntry("Ef", "E001", '+') + '\xFE';
    auto s = scanAll(file);
    ASSERT_EQ(s.names.size(), 2u);
    // Line breaks stored in a name are left out of what the scan reports, so the reported name can
    // be shorter than the stored one.
    EXPECT_EQ(s.names[0], "Abcd");
    EXPECT_EQ(s.codes[0], "X\x1c\x04Z");
    EXPECT_EQ(s.names[1], "Ef");
}

TEST(LibraryIndex, NameOf60LoadsAnd61StopsTheScan) {
    const std::string n60(60, 'x'), n61(61, 'y');
    QByteArray file = rawHeader(stored("1")) + rawEntry("first", "A001", ' ') +
                      rawEntry(n60.c_str(), "A002", ' ') + rawEntry(n61.c_str(), "A003", ' ') +
                      rawEntry("after", "A004", ' ') + '\xFE';
    auto s = scanAll(file);
    EXPECT_EQ(s.end.stop, IndexStop::NameTooLong);
    // The long name ends the scan instead of being skipped, so "after" is lost although its own
    // record is whole.
    EXPECT_EQ(s.names, (std::vector<std::string>{"first", n60}));
    // The stop offset lies beyond the start of the long name: the byte just before it is still a
    // stored y.
    EXPECT_EQ(file.at(qsizetype(s.end.offset) - 1), stored("y")[0]);
}

TEST(LibraryIndex, RecordCutByTheIndexEndStopsTheScan) {
    // The length 3 is given because the literal holds a zero byte, at which a plain conversion
    // would stop. These three bytes are all there is of the 11-byte tail before the FE.
    QByteArray file = rawHeader(stored("1")) + rawEntry("whole", "A001", ' ') + stored("part") +
                      QByteArray("\x1C\x00\x41", 3) + '\xFE' + "body";
    auto s = scanAll(file);
    EXPECT_EQ(s.end.stop, IndexStop::RecordCut);
    EXPECT_EQ(s.names, std::vector<std::string>{"whole"});
}

TEST(LibraryBody, FirstOccurrenceOfACodeIsItsCurrentText) {
    const QByteArray file = Library()
                                .entry("Alfa", "A001")
                                .text("A001", "nový text")
                                .text("B001", "[A00] bez [A001 konce")
                                .separator()
                                .text("A001", "starý text")
                                .bytes();
    auto layout = findLibraryLayout(view(file));
    ASSERT_TRUE(layout.ok());
    auto body = DecodedText::fromFile(file, layout.value().bodyBegin);
    const std::string_view text = body.view();
    // One byte past the view must be a readable zero, so code may treat the decoded text as a
    // terminated string.
    EXPECT_EQ(text.data()[text.size()], '\0');
    ItemRecord r;
    ASSERT_TRUE(locateItem(text, "A001", r));
    // The record begins at the bracket, not at the space before it, and ends before the FA. The
    // older text for A001 further on is not reached.
    EXPECT_EQ(text.substr(r.begin, r.end - r.begin), cp("[A001]nový text"));
    EXPECT_EQ(static_cast<unsigned char>(text[r.end]), Marker::ItemEnd);
    // Brackets inside a text, such as "[A00]" or the unclosed "[A001", do not keep the item that
    // holds them from being found.
    ASSERT_TRUE(locateItem(text, "B001", r));
    // Codes are compared with regard to case.
    EXPECT_FALSE(locateItem(text, "a001", r));
    EXPECT_FALSE(locateItem(text, "C001", r));
    EXPECT_NE(text.find('\xFF'), std::string_view::npos);
}

TEST(LibraryBody, RecordWithoutItemEndRunsToTheEnd) {
    QByteArray file = rawHeader(stored("1")) + '\xFE' + stored(" [Z001]konec bez znaku");
    auto body = DecodedText::fromFile(file, std::size_t(file.indexOf('\xFE') + 1));
    ItemRecord r;
    ASSERT_TRUE(locateItem(body.view(), "Z001", r));
    // Without an FA the end equals the size of the view, so a caller cannot count on finding a
    // marker at r.end.
    EXPECT_EQ(r.end, body.view().size());
    DecodedText empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(locateItem(empty.view(), "Z001", r));
}

} // namespace
