/*
 * Checks the functions that read an item's text and information block straight out of a decoded
 * library body. Each test runs a table of small hand-made bodies, in which a code in brackets
 * starts a record and the byte FA ends it. The expected values pin down the counting of positions,
 * so the rows sit right at the limits.
 */
#include "ViewerReading.h"

#include "support/LibraryFixture.h"

#include <gtest/gtest.h>

using fixture::cp;

namespace {

// Counting starts after "]": in "Heading!\r" the CR is the 9th character and is accepted, in
// "Heading\r" it is the 8th and is not. The text begins at the 7th character after the CR, so the
// LF and five fillers are dropped.
TEST(ViewerReading, FindsTheBodyTheViewerRenders) {
    const struct {
        const char* what;
        std::string body;
        bool rtf;
        std::string text;
    } cases[] = {
        {"plain: 7 characters after the CR", " [A001]Heading!\r\n12345body\xFA", false, "body"},
        {"plain: a CR before the 9th character after \"]\" is passed over",
         " [A001]ab\rcdefgh\r\n~~~~~body\xFA", false, "body"},
        {"plain: too short a line loses its CR", " [A001]Heading\r\n~~~~~body\xFA", false, ""},
        {"RTF: the whole document", " [A001]{\\rtf1 x}\xFA[A002]", true, "{\\rtf1 x}"},
        {"\"{\\r\" alone makes an RTF item", " [A001]{\\red}\xFA", true, "{\\red}"},
        {"the first occurrence of a code counts", " [A001]{\\rtf new}\xFA\xFF[A001]{\\rtf old}\xFA",
         true, "{\\rtf new}"},
        {"no end byte: to the end", " [A001]{\\rtf1", true, "{\\rtf1"},
    };
    for (const auto& c : cases) {
        const auto shown = viewerBody(c.body, "A001");
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(shown->rtf, c.rtf) << c.what;
        EXPECT_EQ(shown->text, c.text) << c.what;
    }
    EXPECT_FALSE(viewerBody(" [A002]x\xFA", "A001"));
}

// The block may follow other heading text but must come before the end byte. With 49 letters the
// maker's "#" is character 50 and is found; with 50 it is character 51 and the whole block reads
// as absent.
TEST(ViewerReading, ReadsTheInformationBlockFromTheKeyOn) {
    const std::string block = "\x16\x17\x18";
    const struct {
        const char* what;
        std::string body;
        ViewerInfo expected;
    } cases[] = {
        {"every field",
         " [A001]Hra" + block + "Vantrel#CZ#akce#3   \r\n~~~~~x\xFA",
         {"Vantrel", "CZ", "akce", 1}},
        {"empty maker and note", " [A001]" + block + "##hra#4\r\n\xFA", {"", "", "hra", 2}},
        {"no block", " [A001]Hra     \r\n~~~~~x\xFA", {}},
        {"a block after the end byte belongs to the next text",
         " [A001]Hra\xFA[A002]" + block + "V#N#T#3\xFA",
         {}},
        {"\"Ů\" in the game type shows as \"á\"",
         " [A001]" + block + cp("V##Ůkční Ůkce#5"),
         {"V", "", cp("ákční ákce"), 3}},
        {"a maker whose \"#\" lies past 50 positions",
         " [A001]" + block + std::string(50, 'm') + "#N#T#3\xFA",
         {}},
        {"a maker of 49 characters",
         " [A001]" + block + std::string(49, 'm') + "#N#T#3\xFA",
         {std::string(49, 'm'), "N", "T", 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewerInfo(c.body, "A001"), c.expected) << c.what;
}

// The result is the digit less 2, so '3' gives 1 and '0' gives -2, while '8', '9' and '#' give -1.
TEST(ViewerReading, TipNumberFromTheTipCharacter) {
    const struct {
        char tip;
        int number;
    } cases[] = {{'3', 1}, {'4', 2},  {'5', 3},  {'1', -1}, {'#', -1},
                 {'7', 5}, {'8', -1}, {'9', -1}, {'0', -2}};
    for (const auto& c : cases)
        EXPECT_EQ(viewerTipNumber(c.tip), c.number) << c.tip;
}

} // namespace
