// Which words are links, and how clearing and scanning change a document's runs and the style
// sheet (table cells included).
#include "richtext/Hypertext.h"

#include "RtfTestSupport.h"
#include "richtext/LinkRules.h"
#include "richtext/TextStyleSheet.h"

#include <QTextTable>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One text and the words in it that should be links, in the order they occur.
struct LinkCase {
    const char* text;
    std::vector<const char*> links;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase. Failures then show the text instead of the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.text;
}

class FindLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(FindLinks, FindsExactlyTheseWords) {
    const QString text = QString::fromUtf8(GetParam().text);
    QStringList found;
    // A found word is a start and a length within the text, so cutting it out here also checks
    // that surrounding punctuation was left outside.
    for (const LinkRules::Word& w : LinkRules::findLinks(text))
        found.append(text.mid(w.start, w.length));
    QStringList expected;
    for (const char* l : GetParam().links)
        expected.append(QString::fromUtf8(l));
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FindLinks,
    testing::Values(LinkCase{"see WWW.seznam.cz, now", {"WWW.seznam.cz"}},
                    LinkCase{"mail jan@novak.cz.", {"jan@novak.cz"}},
                    LinkCase{"HTTP://localhost here", {}},
                    LinkCase{"HTTP://server.cz/x?a=1 here", {"HTTP://server.cz/x?a=1"}},
                    LinkCase{"MAILTO:jan@x.cz", {"MAILTO:jan@x.cz"}},
                    LinkCase{"(http://a.cz) and \"ftp.b.cz\"", {"http://a.cz", "ftp.b.cz"}},
                    LinkCase{"news:comp.lang; telnet:host.cz; wais:x.y; gopher://g.cz",
                             {"news:comp.lang", "telnet:host.cz", "wais:x.y", "gopher://g.cz"}},
                    LinkCase{"file://c.txt https://s.cz mailto://m.cz FTP://f.cz",
                             {"file://c.txt", "https://s.cz", "mailto://m.cz", "FTP://f.cz"}},
                    LinkCase{"www.a.cz: is it", {"www.a.cz"}},
                    LinkCase{"a@b no dot, x.y@z dot before", {}}, LinkCase{"wwwxcz www. ftp.", {}},
                    LinkCase{"tab\twww.a.cz\tend", {"www.a.cz"}},
                    LinkCase{"plain words only", {}}));

// A document read with its formats adopted as styles, as the view reads them.
struct StyledDocument {
    TextStyleSheet styles;
    std::unique_ptr<QTextDocument> doc;

    explicit StyledDocument(std::string_view rtf) {
        // Appended before reading, so that "Normal text" takes number 0 and the styles adopted
        // from the document come after it.
        styles.append(QTextCharFormat(), QStringLiteral("Normal text"));
        RtfReadOptions options;
        options.adoptFormat = [this](const QTextCharFormat& f) { return styles.adopt(f); };
        doc = rtftest::read(rtf, options);
    }

    // The event is given a run's style number and whether a link is wanted, and answers with the
    // number to use. Answering with the same number leaves the run as it is. The returned function
    // refers to this object's style sheet and must not outlive it.
    Hypertext::StyleEvent linkEvent() {
        return [this](int style, bool link) { return styles.linkVariant(style, link); };
    }
    // Link runs, in document order.
    QStringList links() const {
        QStringList out;
        // Going from block to block through the document also visits the paragraphs inside table
        // cells. A fragment is a stretch of one character format, so a link that had swallowed its
        // neighbours would appear here with too much text.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor())
                    out.append(it.fragment().text());
            }
        }
        return out;
    }
};

TEST(Scan, EachLinkBecomesARunOfItsOwnInTheLinkStyle) {
    StyledDocument d("{\\rtf1 {\\b Visit WWW.example.cz, or mail jan@novak.cz now}}");
    // The return value tells whether the document was changed.
    EXPECT_TRUE(Hypertext::scan(*d.doc, d.styles, d.linkEvent()));
    EXPECT_EQ(d.links(), (QStringList{"WWW.example.cz", "jan@novak.cz"}));

    const QTextCharFormat link = rtftest::formatAt(*d.doc, QStringLiteral("WWW.example.cz"));
    EXPECT_EQ(link.anchorHref(), QStringLiteral("WWW.example.cz"));
    EXPECT_EQ(link.foreground().color(), QColor(0, 255, 255));
    EXPECT_TRUE(link.fontUnderline());
    // The surrounding text is bold, so this shows that the link takes the weight of the link style
    // and not that of the run it was cut from.
    EXPECT_NE(link.fontWeight(), QFont::Bold);
    EXPECT_EQ(link.property(TextStyleSheet::hoverColourProperty).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(link.intProperty(TextStyleSheet::cursorProperty), int(Qt::PointingHandCursor));
    const int style = TextStyleSheet::styleOf(link);
    EXPECT_FALSE(d.styles.isStandard(style));

    // The comma and the words around stay in the run's own style.
    const QTextCharFormat comma = rtftest::formatAt(*d.doc, QStringLiteral(", or"));
    EXPECT_FALSE(comma.isAnchor());
    EXPECT_EQ(comma.fontWeight(), QFont::Bold);

    // Both links share one appended style, and a second scan changes nothing.
    EXPECT_EQ(TextStyleSheet::styleOf(rtftest::formatAt(*d.doc, QStringLiteral("jan@"))), style);
    // The number of styles is compared as well, because a second scan could leave the text alone
    // and still append a style that nothing uses.
    const int count = d.styles.count();
    EXPECT_FALSE(Hypertext::scan(*d.doc, d.styles, d.linkEvent()));
    EXPECT_EQ(d.styles.count(), count);
}

TEST(Scan, TableCellsAreScanned) {
    // The second row has no \trowd of its own and keeps the cell layout of the first. The links
    // sit in opposite columns, so the expected order also shows that cells are visited row by row.
    StyledDocument d("{\\rtf1\\trowd\\cellx2000\\cellx4000\\intbl www.a.cz\\cell x\\cell\\row"
                     "\\intbl y\\cell b@c.cz\\cell\\row}");
    EXPECT_TRUE(Hypertext::scan(*d.doc, d.styles, d.linkEvent()));
    EXPECT_EQ(d.links(), (QStringList{"www.a.cz", "b@c.cz"}));
}

TEST(Scan, AnEventThatKeepsTheStyleChangesNothing) {
    StyledDocument d("{\\rtf1 see www.a.cz}");
    const int count = d.styles.count();
    // The event has the last word: the text does contain a link, but with the style number
    // unchanged the run gets no anchor and scan reports no change.
    EXPECT_FALSE(Hypertext::scan(*d.doc, d.styles, [](int style, bool) { return style; }));
    EXPECT_TRUE(d.links().isEmpty());
    EXPECT_EQ(d.styles.count(), count);
}

TEST(Clear, LinksBecomePlainInTheWindowTextColour) {
    StyledDocument d("{\\rtf1 a www.a.cz b {\\field{\\*\\fldinst HYPERLINK x.cz}{\\fldrslt f}}}");
    // An unusual colour, so that the check below cannot pass by way of a default or a colour from
    // the document.
    d.styles.setPlainTextColour(QColor(1, 2, 3));
    ASSERT_TRUE(Hypertext::scan(*d.doc, d.styles, d.linkEvent()));
    ASSERT_EQ(d.links().size(), 2);
    EXPECT_TRUE(Hypertext::clear(*d.doc, d.styles, d.linkEvent()));
    EXPECT_TRUE(d.links().isEmpty());
    const QTextCharFormat plain = rtftest::formatAt(*d.doc, QStringLiteral("www"));
    EXPECT_EQ(plain.foreground().color(), QColor(1, 2, 3));
    EXPECT_FALSE(plain.fontUnderline());
    // With no links left, a second call has nothing to change and says so.
    EXPECT_FALSE(Hypertext::clear(*d.doc, d.styles, d.linkEvent()));
}

TEST(Clear, AnEventThatKeepsTheStyleClearsNothing) {
    StyledDocument d("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x.cz}{\\fldrslt f}}}");
    // The counterpart of the scan test: an event that returns the same number keeps the field a
    // link.
    EXPECT_FALSE(Hypertext::clear(*d.doc, d.styles, [](int style, bool) { return style; }));
    EXPECT_EQ(d.links(), QStringList{"f"});
}

TEST(StyleSheet, FindsEqualStylesAndAppendsOthersAsNotStandard) {
    TextStyleSheet sheet;
    QTextCharFormat silver;
    silver.setForeground(QColor(192, 192, 192));
    EXPECT_EQ(sheet.append(silver, QStringLiteral("Normal text")), 0);
    QTextCharFormat same;
    same.setForeground(QColor(192, 192, 192));
    // The target belongs to the run and is left out when styles are compared. If it counted, links
    // with different targets could not share one style.
    same.setAnchorHref(QStringLiteral("ignored: a run's own"));
    EXPECT_EQ(sheet.findOrAppend(same), 0);
    QTextCharFormat bold = silver;
    bold.setFontWeight(QFont::Bold);
    const int added = sheet.findOrAppend(bold);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(sheet.isStandard(added));
    EXPECT_TRUE(sheet.isStandard(0));
    // Asking twice must give the same number: the first call may append the variant, the second
    // has to find it.
    EXPECT_EQ(sheet.linkVariant(0, true), sheet.linkVariant(0, true));
}

TEST(StyleSheet, AllColoursBlackReachesEveryRun) {
    StyledDocument d(rtftest::itemDocument("grey {\\cf3 yellow} {\\cf6 red}\\par"));
    d.styles.setAllColours(Qt::black);
    // Changing the sheet is one step and carrying it into the text another; applyTo is the call
    // that is given the document. The three words start in different colours, so a run that was
    // passed over would keep its own.
    d.styles.applyTo(*d.doc);
    for (const char* w : {"grey", "yellow", "red"}) {
        EXPECT_EQ(rtftest::formatAt(*d.doc, QString::fromLatin1(w)).foreground().color(),
                  QColor(Qt::black))
            << w;
    }
}

} // namespace
