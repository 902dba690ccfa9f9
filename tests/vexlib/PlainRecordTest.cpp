/*
 * Checks the layout of a plain text from three sides: what the viewer reads from a composed
 * record, what the parser gives back, and which records and layouts are refused. The first two
 * share kRecords, so a record added there must survive both the viewer and the round trip.
 */
#include "PlainRecord.h"

#include "support/LibraryFixture.h"
#include "viewer/ItemRenderer.h"

#include <gtest/gtest.h>

using fixture::cp;

namespace {

// Headings shorter than 8 characters are padded with spaces, so the list has some below, at and
// above that width. One record fills maker, note and type to their limits of 49, 4 and 52. The
// fragments with {\rtf and [A002] must still pass as ordinary text.
const PlainRecord kRecords[] = {
    {"", std::nullopt, "\\cf1 text\\par"},
    {"A", std::nullopt, "x"},
    {cp("Přesně8z"), std::nullopt, "x"},
    {cp("Dlouhý nadpis řádku, mnohem delší než osm znaků"), std::nullopt, "x\r\ny"},
    {"", InfoBlock{"", "", "", '#'}, ""},
    {"Hra", InfoBlock{cp("Vantrel Soft"), "CZ", cp("akční"), '3'}, "\\b tučně\\b0\\par"},
    {"", InfoBlock{std::string(49, 'm'), "abcd", std::string(52, 't'), '9'}, "{\\rtf"},
    {"H", InfoBlock{"M", "", "", '0'}, "[A002] not a key of ours"},
};

// What the viewer shows for a record laid out by composePlainContent.
TEST(PlainRecord, TheViewerReadsBodyAndInformationAsIntended) {
    for (const PlainRecord& r : kRecords) {
        // A second text follows the first, so reading past the 0xFA end byte would show up as
        // extra text.
        const std::string body = " [A001]" + composePlainContent(r) + "\xFA[A002]x\xFA";
        const auto shown = ItemRenderer::itemBody(body, "A001");
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->rtfItem) << r.heading;
        EXPECT_EQ(shown->text, r.fragment) << r.heading;
        ItemRenderer::ItemInfo expected;
        // Without a block the viewer must report empty information, the default value.
        if (r.info)
            expected = {r.info->maker, r.info->note, r.info->type,
                        ItemRenderer::tipNumberOf(r.info->tip)};
        EXPECT_EQ(ItemRenderer::readItemInfo(body, "A001"), expected) << r.heading;
    }
}

// Parsing has to take the padding off again and keep a missing information block apart from an
// empty one.
TEST(PlainRecord, ParsesBackWhatItComposes) {
    for (const PlainRecord& r : kRecords) {
        const auto parsed = parsePlainContent(composePlainContent(r));
        ASSERT_TRUE(parsed) << r.heading;
        EXPECT_EQ(*parsed, r);
    }
}

// Near misses are refused rather than tidied up, because composing them again would give other
// bytes.
TEST(PlainRecord, ParseRefusesAnotherLayout) {
    const std::string block = "\x16\x17\x18";
    for (const char* content : {
             "Hra       \r\n~~~~~x",           // more padding than needed
             "Hra\r\n~~~~~x",                  // too little padding
             "Hra     \r\n~~~~x",              // four filler characters
             "Hra     \n~~~~~x",               // no CR
             "\x16\x17\x18M#N#T#3x\r\n~~~~~x", // something after the tip
             "\x16\x17\x18M#N#T\r\n~~~~~x",    // no third "#"
             "{\\rtf1}   \r\n~~~~~x",          // would be taken as RTF
         }) {
        EXPECT_FALSE(parsePlainContent(content)) << content;
    }
}

// Each record breaks one rule that reading back depends on. "Hra " would lose its space along with
// the padding, # separates the information fields, and a line break ends the heading. The part
// tells the caller which field is to blame.
TEST(PlainRecord, RefusesWhatTheLayoutCannotHold) {
    const struct {
        PlainRecord record;
        PlainPart part;
        const char* message;
    } cases[] = {
        {{"Hra ", {}, ""}, PlainPart::Heading, "end with a space"},
        {{"{\\rtf1", {}, ""}, PlainPart::Heading, "{\\r"},
        {{"a\r\nb", {}, ""}, PlainPart::Heading, "line break"},
        {{"", InfoBlock{"A#B", "", "", '#'}, ""}, PlainPart::Maker, "\"#\""},
        {{"", InfoBlock{std::string(50, 'm'), "", "", '#'}, ""}, PlainPart::Maker, "at most 49"},
        {{"", InfoBlock{"", "abcde", "", '#'}, ""}, PlainPart::Note, "at most 4"},
        {{"", InfoBlock{"", "", std::string(53, 't'), '#'}, ""}, PlainPart::Type, "at most 52"},
        {{"", InfoBlock{"", "", "a\x17", '#'}, ""}, PlainPart::Type, "0x16"},
        {{"", InfoBlock{"", "", "", 'x'}, ""}, PlainPart::Tip, "digit"},
    };
    for (const auto& c : cases) {
        const auto problem = plainRecordProblem(c.record);
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->part, c.part) << c.message;
        EXPECT_NE(problem->error.message.find(c.message), std::string::npos)
            << problem->error.message;
    }
}

} // namespace
