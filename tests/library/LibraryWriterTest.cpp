/*
 * Checks the library writer from three sides: the exact bytes of a small library, the same content
 * read back through the header, index and body readers, and the refusal of fields the format
 * cannot hold. The first two tests take their bytes from the fixture Library. The last one changes
 * the fixture's source and hands it to writeLibrary itself, so that the error text can be
 * examined.
 */
#include "library/LibraryWriter.h"

#include "library/DecodedText.h"
#include "library/LibraryFormat.h"
#include "support/LibraryFixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using fixture::Library;
using fixture::stored;
using fixture::view;

namespace {

TEST(LibraryWriter, WritesTheLayoutByteForByte) {
    const QByteArray bytes = Library().entry("Hra", "A001", '*').text("A001", "X").bytes();
    // The markers are appended raw, while the field texts pass through stored(); a marker that was
    // substituted too would no longer divide the fields. 0x03 separates the header fields and 0x04
    // ends the last one.
    QByteArray expected("VEX-DATA\x03");
    expected += stored("1.0") + '\x03' + stored("12/2026") + '\x03' + stored("Cheaty") + '\x03' +
                stored("3") + '\x03' + stored("1") + '\x04';
    // The explicit lengths are needed because these pieces contain zero bytes, at which a plain C
    // string would end.
    expected += stored("Hra") + QByteArray("\x1C\x00", 2) + stored("A001") + QByteArray(1, '\0') +
                stored("*") + QByteArray(3, '\0');
    expected += '\xFE';
    expected += stored(" ") + stored("[A001]X") + '\xFA';
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(LibraryWriter, WhatItWritesReadsBackUnchanged) {
    Library lib;
    lib.src.libraryName = cp("Návody a řešení");
    // The field text "12" is expected back as picture number 2, so the number is not simply the
    // field read as decimal.
    lib.src.pictureField = "12";
    // The name holds ú, which an index name accepts but an item text refuses, so the letter must
    // stay out of the texts below.
    lib.entry("Žluťoučký kůň úpěl", "K001", 'T').entry("Ďábel", "D001", '+');
    lib.text("K001", "{\\rtf1 ďáblské ódy}").text("D001", "řádek\r\n\x16\x17\x18Výrobce#A#Akce#3");
    const QByteArray bytes = lib.bytes();

    auto h = readLibraryHeader(view(bytes));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value().libraryName, cp("Návody a řešení"));
    EXPECT_EQ(h.value().pictureNumber, 2);
    auto layout = findLibraryLayout(view(bytes));
    ASSERT_TRUE(layout.ok());
    std::vector<std::string> names;
    scanIndex(view(bytes), layout.value(),
              [&](const IndexEntryView& e) { names.emplace_back(e.name); });
    EXPECT_EQ(names, (std::vector<std::string>{cp("Žluťoučký kůň úpěl"), cp("Ďábel")}));
    auto body = DecodedText::fromFile(bytes, layout.value().bodyBegin);
    ItemRecord r;
    ASSERT_TRUE(locateItem(body.view(), "D001", r));
    // The offsets count in the decoded body, and the record runs from its "[" up to, but without,
    // the 0xFA that ends it.
    EXPECT_EQ(body.view().substr(r.begin, r.end - r.begin),
              cp("[D001]řádek\r\n\x16\x17\x18Výrobce#A#Akce#3"));
}

// The length cases lie just outside their limits, such as 20 characters where 19 fit, so a limit
// that is off by one shows up. Each case spoils a fresh Library, and only a fragment of the
// message is compared.
TEST(LibraryWriter, RefusesWhatTheFormatCannotHold) {
    const struct {
        const char* why;
        std::function<void(LibrarySource&)> spoil;
        const char* words;
    } cases[] = {
        {"version of 5", [](LibrarySource& s) { s.libraryVersion = "1.234"; }, "at most 4"},
        {"name of 20", [](LibrarySource& s) { s.libraryName = std::string(20, 'n'); },
         "at most 19"},
        {"date of 8", [](LibrarySource& s) { s.releaseDate = "1.1.2027"; }, "at most 7"},
        {"count of 6", [](LibrarySource& s) { s.itemCountText = "123456"; }, "at most 5"},
        {"z with acute in header", [](LibrarySource& s) { s.libraryName = cp("źródło"); },
         "cannot be stored in the header"},
        {"item name of 61",
         [](LibrarySource& s) {
             s.entries.push_back({std::string(61, 'x'), "A001", ' '});
         },
         "at most 60"},
        {"line break in a name",
         [](LibrarySource& s) {
             s.entries.push_back({"a\nb", "A001", ' '});
         },
         "line break"},
        {"code of 3",
         [](LibrarySource& s) {
             s.entries.push_back({"a", "A01", ' '});
         },
         "exactly 4"},
        {"u with acute in a text",
         [](LibrarySource& s) {
             s.body.push_back({false, "A001", cp("úvod")});
         },
         "cannot be stored in an item text"},
        {"dot above in a text",
         [](LibrarySource& s) {
             // In code page 1250 the dot above is 0xFF, one of the two markers of the body; ú in
             // the case before is the other, 0xFA.
             s.body.push_back({false, "A001", cp("˙")});
         },
         "item text"},
    };
    for (const auto& c : cases) {
        Library lib;
        c.spoil(lib.src);
        auto r = writeLibrary(lib.src);
        ASSERT_FALSE(r.ok()) << c.why;
        EXPECT_NE(r.error().message.find(c.words), std::string::npos)
            << c.why << ": " << r.error().message;
    }
}

} // namespace
