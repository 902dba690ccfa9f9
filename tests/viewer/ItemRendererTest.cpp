/*
 * Checks how an item is taken out of a decoded library body and turned into an RTF document, how
 * its information block is parsed, and how a list entry gets its title. The tests build their own
 * input, with body() or as an ItemIndex, and pass it to the renderer's functions, so no state goes
 * from one test to another. Table cases carry a why text that a failure prints, since the cases of
 * a table share the same checks.
 */
#include "viewer/ItemRenderer.h"

#include "library/ItemIndex.h"
#include "support/LibraryFixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using namespace ItemRenderer;

namespace {

// The fixed document a plain body is wrapped in, written out here rather than taken from the
// renderer, so a change to it is noticed.
const std::string FixedHead =
    "{\\rtf1\\ansi\\ansicpg1250\\uc1 \\deff0\\deftab1029{\\fonttbl{\\f0\\fnil MS Sans Serif; "
    "\\f1\\fmodern\\fcharset238\\fprq1 Courier New CE;}}\r\n"
    "{\\colortbl\\red210\\green210\\blue210;\\red0\\green255\\blue0;\\red0\\green211\\blue211;"
    "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green150\\blue150;"
    "\\red255\\green0\\blue0;}\r\n";
// Opens a group inside the one FixedHead opens, so an expected document ends in two closing
// braces, one for each.
const std::string TextGroup = "{\\f1\\cf0\\fs18 ";

// A decoded body as the loader leaves it: filler, records, each ended by FA.
std::string body(std::initializer_list<std::string> records) {
    // Because of this blank the first record starts at offset 1, not 0.
    std::string b = " ";
    for (const auto& r : records)
        b += r + '\xFA';
    return b;
}

TEST(ItemRenderer, WrapsAPlainBodyIntoTheFixedDocument) {
    const std::string text = body({cp("[A001]Nadpis hry\r\n~~~~~\\cf3 ŽLUTĚ\\cf0  dál\\par")});
    auto doc = renderItem(text, "A001");
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->rtfItem);
    EXPECT_EQ(FixedHead.size(), 128u + 174u);
    EXPECT_EQ(doc->document, FixedHead + TextGroup + cp("\\cf3 ŽLUTĚ\\cf0  dál\\par") + "}}");
}

TEST(ItemRenderer, FindsTheBodyByTheRules) {
    // The body is looked for from the first CR at or after the ninth character behind the code,
    // and starts seven characters on: CR, LF and five more. In the first case the CR after "abc"
    // is only the fourth character, so the one after "first" counts, and skipping it, the LF and
    // "12345" leaves "second".
    const struct {
        const char* why;
        std::string record;
        std::string bodyText;
    } cases[] = {
        {"a short heading: its CR is before the ninth character and is skipped",
         "[B001]abc\r\n~~~~~first\r\n12345second", "second"},
        {"a heading of exactly eight characters", "[B001]12345678\r\n~~~~~body", "body"},
        {"no carriage return in the record: an empty body", "[B001]no line breaks at all", ""},
        {"a record shorter than the heading skip", "[B001]x", ""},
    };
    for (const auto& c : cases) {
        // The second record has a CR of its own: a search that ran past the FA would give "other
        // item" where an empty body is expected.
        const std::string text = body({c.record, "[C001]next\r\n~~~~~other item"});
        auto doc = renderItem(text, "B001");
        ASSERT_TRUE(doc) << c.why;
        const std::string expected = FixedHead + TextGroup + c.bodyText + "}}";
        EXPECT_EQ(doc->document, expected) << c.why;
    }
}

TEST(ItemRenderer, AnRtfItemIsLoadedUnchangedAndAMissingCodeIsReported) {
    const std::string rtf = "{\\rtf1\\ansi Ahoj}";
    const std::string text = body({"[R001]" + rtf, "[A001]{\\rtf1 x}", "[A001]older"});
    auto doc = renderItem(text, "R001");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->rtfItem);
    EXPECT_EQ(doc->document, rtf);
    EXPECT_EQ(renderItem(text, "A001")->document, "{\\rtf1 x}") << "first occurrence wins";
    // Case matters in this lookup, unlike in the jump targets of TitleRules.
    EXPECT_FALSE(renderItem(text, "r001"));
    EXPECT_FALSE(renderItem(text, "Z999"));
}

TEST(ItemRenderer, ReadsTheInformationBlock) {
    // The expected tip is the digit less two, so 3 gives 1 and 5 gives 3, while 1, # and 9 give
    // -1. Fifty m's put the first # at the 51st character, one too far, and then no field is
    // filled.
    const struct {
        const char* why;
        std::string block;
        ItemInfo expected;
    } cases[] = {
        {"everything, tip 3",
         cp("\x16\x17\x18Vantrel Soft#CZ#akční#3"),
         {"Vantrel Soft", "CZ", cp("akční"), 1}},
        {"tip 1 means none", "\x16\x17\x18M#N#T#1", {"M", "N", "T", -1}},
        {"tip # means none", "\x16\x17\x18M##T##", {"M", "", "T", -1}},
        {"tip 4 and 5", "\x16\x17\x18M#N#T#5", {"M", "N", "T", 3}},
        {"a digit above 7 means none", "\x16\x17\x18M#N#T#9", {"M", "N", "T", -1}},
        {"empty maker", "\x16\x17\x18##strategie#4", {"", "", "strategie", 2}},
        {"Ů shows as á, also first", cp("\x16\x17\x18M#N#ŮŮ hra#3"), {"M", "N", cp("áá hra"), 1}},
        {"a long note is cut to four", "\x16\x17\x18M#abcdefg#T#3", {"M", "abcd", "T", 1}},
        {"a maker without # within 50", "\x16\x17\x18" + std::string(50, 'm') + "#N#T#3", {}},
        {"no block at all", "plain heading", {}},
    };
    for (const auto& c : cases) {
        const std::string text = body({"[A001]" + c.block + "\r\n~~~~~text"});
        const ItemInfo info = readItemInfo(text, "A001");
        EXPECT_EQ(info.maker, c.expected.maker) << c.why;
        EXPECT_EQ(info.makerNote, c.expected.makerNote) << c.why;
        EXPECT_EQ(info.gameType, c.expected.gameType) << c.why;
        EXPECT_EQ(info.tipNumber, c.expected.tipNumber) << c.why;
    }
    const std::string blockAfterEnd = body({"[A001]heading\r\n~~~~~text", "\x16\x17\x18M#N#T#3"});
    EXPECT_TRUE(readItemInfo(blockAfterEnd, "A001").isEmpty()) << "the record ends first";
    EXPECT_TRUE(readItemInfo(body({"[A001]x"}), "B001").isEmpty());
    // The last record of a body cut short after its block's third "#": no tip, fields kept.
    const ItemInfo cut = readItemInfo("[A001]\x16\x17\x18Maker#N#akce#", "A001");
    // This input bypasses body(), so it has neither filler nor FA, and the place of the tip digit
    // is past the end of the string.
    EXPECT_EQ(cut.maker, "Maker");
    EXPECT_EQ(cut.makerNote, "N");
    EXPECT_EQ(cut.gameType, "akce");
    EXPECT_EQ(cut.tipNumber, -1);
}

TEST(ItemRenderer, TitleRules) {
    ItemIndex index;
    for (auto [name, code, flag] : {std::tuple{"First", "A001", ' '},
                                    {"Skok", "a001", '!'},
                                    {"Later", "A001", '*'},
                                    {"- Nápověda", "R001", ' '},
                                    {"-x", "B001", ' '},
                                    {"Osamělý skok", "Z001", '!'},
                                    {"Jiný skok", "A001", '!'}}) {
        IndexItem item{cp(name), {}, flag};
        // Exactly the four characters of the code, without the terminating null.
        std::copy_n(code, 4, item.code.begin());
        index.append(item);
    }
    EXPECT_EQ(composeTitle(index, 0), "First");
    // Row 1 is a jump to a001, which finds A001 in spite of the case. Row 6 has that code too but
    // is itself a jump, so row 2 is the last that counts.
    EXPECT_EQ(composeTitle(index, 1), "Later") << "the last non-jump entry with the code wins";
    // The leading dash becomes a blank and two blanks follow the name; without a blank after the
    // dash, as in row 4, the name stays as it is.
    EXPECT_EQ(composeTitle(index, 3), cp("  Nápověda  "));
    EXPECT_EQ(composeTitle(index, 4), "-x");
    EXPECT_EQ(composeTitle(index, 5), cp("Osamělý skok"));
}

} // namespace
