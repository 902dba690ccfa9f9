/*
 * Checks the search beneath its window: letters are folded, a query is split into words, folded
 * bytes are scanned, matches become list rows, and the same words are found again in the rendered
 * document. The larger tests write the fixture to a temporary folder, load it, build an index and
 * compare names with hit counts. The smaller ones call the folding, query, scanning, snippet and
 * code-listing functions on values made in place. A text and a query must fold alike for a byte
 * scan to find anything, so some tests hold one layer against another.
 */
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "library/LibraryLoader.h"
#include "richtext/RtfReader.h"
#include "textsearch/FoldedScan.h"
#include "textsearch/ListMatches.h"
#include "textsearch/TextFold.h"
#include "textsearch/TextHits.h"
#include "textsearch/TextIndexBuilder.h"
#include "textsearch/TextQuery.h"
#include "viewer/ItemRenderer.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using fixture::Library;

namespace {

// The fixture library loaded as the program loads it (help entries first), and its index.
struct Searched {
    // Declared first, so it is destroyed last: the files stay on disk as long as the library and
    // the index live.
    QTemporaryDir dir;
    LoadedLibrary library;
    // find() dereferences it, so it must hold an index before a query is run.
    std::optional<TextIndex> index;

    // The order matters: both files are written before loading, and the library is loaded before
    // the build, which takes its texts and its list of codes from it.
    explicit Searched(const Library& lib = searchfixture::library(),
                      const Library& help = searchfixture::help()) {
        help.writeTo(dir.filePath(QStringLiteral("texty.vex")));
        lib.writeTo(dir.filePath(QStringLiteral("cheaty.vex")));
        library.loadLibraries(dir.filePath(QStringLiteral("texty.vex")),
                              dir.filePath(QStringLiteral("cheaty.vex")), 1, {});
        index = TextIndexBuilder::build(library.libraryText,
                                        TextIndexBuilder::searchedCodes(library.index));
    }

    // "name hits" of every result, in list order.
    std::vector<std::string> find(const char* utf8) const {
        const TextQuery query(QString::fromUtf8(utf8));
        std::vector<std::string> out;
        // The index answers with matches in texts; ListMatches turns them into rows of
        // library.index as it stands at the call. A test can therefore change the list after the
        // build and get other results. Names are converted from Windows-1250 to compare with the
        // UTF-8 literals.
        for (const ListMatch& m :
             ListMatches(library.index, *index).inListOrder(index->search(query))) {
            out.push_back(Cp1250::toUtf8(library.index.name(m.row)) + " " +
                          std::to_string(m.match.hits));
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST(TextSearch, QueriesAgainstASmallLibrary) {
    const Searched s;
    ASSERT_TRUE(s.index);
    const struct {
        const char* query;
        // The number adds up the hits of all query words in one text: "klíč červený" gives Quake
        // 2, one hit for each word. Names do not count, so the entry called Klíče has 2 from its
        // text alone.
        Names found;
        const char* why;
    } cases[] = {
        {"zivoty", {"Top tip 1", "Doom 1", "Hexen 1"}, "no accents finds accents; top items lead"},
        {"ŽIVOTY", {"Top tip 1", "Doom 1", "Hexen 1"}, "capitals with accents find small ones"},
        {"Životy", {"Top tip 1", "Doom 1", "Hexen 1"}, "as written"},
        {"iddqd", {"Top tip 1", "Doom 1"}, "case"},
        {"nesmrtelnost", {"Doom 1", "Hexen 1"}, "a word split by a colour change"},
        {"zivoty nesmrtelnost", {"Doom 2", "Hexen 2"}, "a \\'hh escape inside a word"},
        {"munice", {"Quake 1"}, "a line end inside a word of the source"},
        {"klíč červený", {"Quake 2", "Klíče 2"}, "two words in any order"},
        {"CERVENY klic", {"Quake 2", "Klíče 2"}, "the other order"},
        {"klic zbrane", {}, "every word must be in the same text"},
        {"heslo xyzzy", {"Hesla 2"}, "a table cell"},
        {"uroven", {"Hesla 1"}, "the other cell"},
        {"tajemstvi", {}, "a word only in a hidden item"},
        {"idkfa", {"Doom 1"}, "a jump entry shows once, under its item"},
        {"jenskokem", {"Skok na skryté 1"}, "a text only a jump entry lists shows under it"},
        {"napovede", {}, "help texts are not searched"},
        {"bonusy", {"Duke 1"}, "the text an update brought"},
        {"tajnostmi", {}, "not the text it replaced"},
        {"neexistuje", {}, "no hit"},
        {"   ", {}, "no words"},
    };
    // EXPECT, not ASSERT, so that one failing query still lets the others run.
    for (const auto& c : cases)
        EXPECT_EQ(s.find(c.query), c.found) << c.query << ": " << c.why;
}

TEST(TextSearch, FilterLimitsTheResultsToTheRowsShown) {
    Searched s;
    // filterCopy keeps the full list and the shown list is made from it. The index was built
    // before and still holds the Doom text, but neither entry of that text has one of the two
    // flags, so its match must be dropped when matches become rows.
    s.library.filterCopy = s.library.index;
    s.library.index = s.library.filterCopy.filtered([](char f) { return f == '*' || f == 'T'; });
    EXPECT_EQ(s.find("zivoty"), (Names{"Top tip 1", "Hexen 1"}));
}

TEST(TextSearch, HitsAndFirstHitOfAMatch) {
    const Searched s;
    const int text = s.index->textOf({'D', '0', '0', '1'});
    ASSERT_GE(text, 0);
    const auto matches = s.index->search(TextQuery(u"pro zivoty"));
    const auto it = std::find_if(matches.begin(), matches.end(),
                                 [&](const TextMatch& m) { return m.text == text; });
    ASSERT_NE(it, matches.end());
    EXPECT_EQ(it->hits, 3) << "pro twice, zivoty once";
    // firstHit and firstLength point into the folded text. There "pro" stands before "zivoty", so
    // it must be the first hit although the query keeps its longer word first.
    const std::string_view folded = s.index->folded(text);
    EXPECT_EQ(folded.substr(it->firstHit, it->firstLength), "pro");
    EXPECT_EQ(folded.find("pro"), it->firstHit) << "the earliest of all words";
}

// The viewer finds in its document exactly the hits the index counted, at positions whose
// text is the word as written.
TEST(TextSearch, DocumentHitsAgreeWithTheIndex) {
    const Searched s;
    // No two of these words overlap in the fixture's texts, so the hits of the separate words can
    // simply be added up.
    const TextQuery query(u"zivoty nesmrtelnost heslo xyzzy klic cerveny munice iddqd");
    const std::string body = s.library.libraryText.decodedBody();
    for (int t = 0; t < s.index->textCount(); ++t) {
        const ItemCode c = s.index->code(t);
        const std::string code(c.begin(), c.end());
        // Hits from here on are positions in the document, while the index counts bytes of folded
        // text. The test compares the number of hits, not the offsets.
        const auto doc = ItemRenderer::renderItem(body, code);
        ASSERT_TRUE(doc) << code;
        QTextDocument document;
        RtfReader().read(doc->document, document);
        const auto hits = TextHits::inDocument(document, query);
        int counted = 0;
        for (const std::string& word : query.words()) {
            const std::string_view f = s.index->folded(t);
            FoldedScan::forEachMatch(f.data(), f.size(), word, [&](std::size_t) { ++counted; });
        }
        EXPECT_EQ(int(hits.size()), counted) << code;
        // Folding the selected characters must give back a whole query word. A start one too far
        // would select "ivoty" and the character after it, which is no word of the query.
        for (const TextHit& h : hits) {
            QTextCursor cursor(&document);
            cursor.setPosition(int(h.start));
            cursor.setPosition(int(h.start + h.length), QTextCursor::KeepAnchor);
            const std::string folded = TextFold::foldText(cursor.selectedText());
            EXPECT_NE(std::find(query.words().begin(), query.words().end(), folded),
                      query.words().end())
                << code << " " << cursor.selectedText().toStdString();
        }
    }
}

TEST(TextFold, LettersLoseCaseAndAccentsOthersKeepTheirOwnByte) {
    const struct {
        char16_t ch;
        unsigned char text;
        // Text and query fold alike except for characters without a byte of their own, such as Ж
        // or half a surrogate pair. These get Unknown in a text and Unmatchable in a query, so one
        // unknown letter is not taken for another. € and § keep their Windows-1250 bytes.
        unsigned char query;
    } cases[] = {
        {u'Ž', 'z', 'z'},
        {u'ž', 'z', 'z'},
        {u'Ů', 'u', 'u'},
        {u'ě', 'e', 'e'},
        {u'Ř', 'r', 'r'},
        {u'ď', 'd', 'd'},
        {u'Ł', 'l', 'l'},
        {u'đ', 'd', 'd'},
        {u'Q', 'q', 'q'},
        {u'7', '7', '7'},
        {u'\n', ' ', ' '},
        {u'\t', ' ', ' '},
        {0x00A0, ' ', ' '},
        {0x2028, ' ', ' '},
        {u'€', 0x80, 0x80},
        {u'§', 0xA7, 0xA7},
        {u'Ж', TextFold::Unknown, TextFold::Unmatchable},
        {0xD800, TextFold::Unknown, TextFold::Unmatchable},
        {0, ' ', ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFold::textByte(c.ch), c.text) << int(c.ch);
        EXPECT_EQ(TextFold::queryByte(c.ch), c.query) << int(c.ch);
    }
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop. As no character folds to Separator, that byte cannot be mistaken for a part of a text.
    for (char32_t u = 0; u < 0x10000; ++u)
        ASSERT_NE(TextFold::textByte(char16_t(u)), TextFold::Separator) << int(u);
}

// Klíč and klic fold to the same word, so it is kept once. The order goes by length, here 7, 4 and
// 1, not by place in the query.
TEST(TextQuery, WordsFoldedOnceLongestFirst) {
    EXPECT_EQ(TextQuery(u"  Klíč   ČERVENÝ klic\tx ").words(),
              (std::vector<std::string>{"cerveny", "klic", "x"}));
    EXPECT_TRUE(TextQuery(u" \t ").isEmpty());
    QString many;
    // Forty different words, w0 to w39, so it is the cap and not the removal of repeats that
    // shortens the list.
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("w%1 ").arg(i);
    EXPECT_EQ(int(TextQuery(many).words().size()), TextQuery::MaxWords);
    EXPECT_EQ(TextQuery(u"Жук").words(), std::vector<std::string>{"\x1b\x1b\x1b"})
        << "a word that cannot be folded finds nothing";
}

// The vector scan against a plain one, on texts full of near misses, at every alignment and
// length around the sixteen-byte steps.
TEST(FoldedScan, FindsWhatAPlainScanFinds) {
    // The fixed seed gives the same texts and words on each run, so a failure can be repeated.
    std::mt19937 random(15);
    for (int round = 0; round < 3000; ++round) {
        // Sizes run from 0 to 79, which takes in the empty text and texts shorter than the word.
        const std::size_t size = random() % 80;
        std::string text(size, 'a');
        // About half the characters are a, the rest b or space, so words made of a and b often
        // match in part and then fail.
        for (char& c : text)
            c = "aab "[random() % 4];
        std::string word(1 + random() % 5, 'a');
        for (char& c : word)
            c = "ab"[random() % 2];
        std::vector<std::size_t> expected;
        // Written as a sum because text.size() - word.size() would wrap to a huge number when the
        // word is the longer one.
        for (std::size_t i = 0; i + word.size() <= text.size();) {
            if (text.compare(i, word.size(), word) == 0) {
                expected.push_back(i);
                // Hits of one word do not overlap: in "aaaa" the word "aa" is found at 0 and 2,
                // not at 1.
                i += word.size();
            } else {
                ++i;
            }
        }
        std::vector<std::size_t> found;
        FoldedScan::forEachMatch(text.data(), text.size(), word,
                                 [&](std::size_t at) { found.push_back(at); });
        ASSERT_EQ(found, expected) << "text '" << text << "' word '" << word << "'";
    }
}

TEST(TextHits, SnippetAroundTheFirstHitWithItsWordsMarked) {
    const QString text = QStringLiteral("Úvod.\n\n") + QString(200, u'x') +
                         QStringLiteral(" tady   jsou\nŽIVOTY navíc a zase životy ") +
                         QString(200, u'y');
    const TextQuery query(u"zivoty");
    const auto hits = TextHits::in(text, query);
    ASSERT_EQ(hits.size(), 2u);
    // A limit of 60 leaves no room for the two runs of 200 letters, so the snippet is cut at both
    // ends.
    const TextHits::Snippet s = TextHits::snippet(text, hits, 60);
    EXPECT_TRUE(s.text.startsWith(u'…'));
    EXPECT_TRUE(s.text.endsWith(u'…'));
    EXPECT_TRUE(s.text.contains(QStringLiteral("tady jsou ŽIVOTY navíc"))) << s.text.toStdString();
    ASSERT_EQ(s.marks.size(), 2u);
    // Marks are positions in the snippet, not in the source text. The cut at the front and the
    // blanks squeezed into one space both shift them, so the test cuts the marked words out and
    // reads them.
    EXPECT_EQ(s.text.mid(s.marks[0].start, s.marks[0].length), QStringLiteral("ŽIVOTY"));
    EXPECT_EQ(s.text.mid(s.marks[1].start, s.marks[1].length), QStringLiteral("životy"));

    const QString shortText = QStringLiteral("krátký text se životy");
    const TextHits::Snippet whole =
        TextHits::snippet(shortText, TextHits::in(shortText, query), 60);
    EXPECT_EQ(whole.text, shortText);
    EXPECT_FALSE(whole.text.contains(u'…'));
    // "ne" covers 0 to 2 and "smrt" 2 to 6; they share an edge, so one mark of length 6 is left.
    const TextHits::Snippet overlapping =
        TextHits::snippet(u"nesmrtelnost", TextHits::in(u"nesmrtelnost", TextQuery(u"smrt ne")));
    EXPECT_EQ(overlapping.marks, (std::vector<TextHit>{{0, 6}})) << "touching marks join";
}

// Help codes have no text to search; a code listed twice (an item and a jump entry to it) is
// searched once, where it first stands.
TEST(TextIndexBuilder, SearchedCodesSkipHelpAndRepeats) {
    ItemIndex list;
    const char* codes[] = {"B002", "R001", "A001", "B002", "C003", "A001"};
    for (const char* c : codes) {
        // A code is four bytes with no terminating zero, hence the copy of exactly four.
        std::array<char, 4> code{};
        std::copy_n(c, 4, code.begin());
        list.append("name", code, ' ');
    }
    const auto text = [](const std::vector<ItemCode>& v) {
        std::string out;
        for (const ItemCode& c : v)
            out += std::string(c.data(), c.size()) + ' ';
        return out;
    };
    // R001 goes in both lists, the repeats only in the second. The order is that of the list, not
    // of the alphabet: B002 stays before A001.
    EXPECT_EQ(text(TextIndexBuilder::listedCodes(list)), "B002 A001 B002 C003 A001 ");
    EXPECT_EQ(text(TextIndexBuilder::searchedCodes(list)), "B002 A001 C003 ");
}

} // namespace
