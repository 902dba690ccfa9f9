// Reading in the viewer and the help window: documents written for white paper made readable
// on the dark view, the text size a reader chooses, and Markdown and plain-text items shown,
// followed and printed like any other.
#include "MarkdownRtf.h"
#include "RtfText.h"
#include "app/Unit4.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "richtext/ReadableColours.h"
#include "support/AppWorld.h"
#include "support/WindowScreenshot.h"
#include "textsearch/SearchQuery.h"
#include "viewer/FindTextDialog.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/RichView.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using fixture::Library;

namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A file that cannot be opened gives an empty array, so callers have to check for that before
// using the data.
QByteArray dataFile(const char* relative) {
    QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/") + QString::fromLatin1(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds a help library and a library under test in memory. A test fills lib first, then calls
// open(), which writes both to disk and starts the application; view(), show() and
// answerPrintDialog() work only after that, as they go through app.
struct ReadingWorld : AppWorld {
    Library help;
    Library lib;
    std::vector<QUrl> opened;
    QString pdf;

    // R001 is black on purpose: the help window test needs text that would vanish on a dark
    // background.
    ReadingWorld() {
        help.entry("- Nápověda", "R001")
            .text("R001", "{\\rtf1\\ansi\\ansicpg1250{\\colortbl;\\red0\\green0\\blue0;}"
                          "\\cf1 Černá nápověda: http://debug.example\\par}")
            .text("R207", "{\\rtf1\\ansi Adresy}")
            .text("R000", "{\\rtf1\\ansi HEX}")
            .text("R002", "{\\rtf1\\ansi Parametry}");
    }
    Brindlemar& open() {
        help.writeTo(path(QStringLiteral("texty.vex")));
        lib.writeTo(path(QStringLiteral("cheaty.vex")));
        Brindlemar& a = start();
        // Links are collected instead of being handed to the system, so a click in a test opens no
        // browser and its target can be compared.
        a.desktop().openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        a.form4()->categoryList()->setCurrentRow(0);
        a.form4()->ListBox1DblClick();
        return a;
    }
    TForm2* viewer() { return app->form2(); }
    RichView* view() { return viewer()->textView(); }
    // Shows the list entry of this code.
    void show(const char* code) {
        // When an item is already open the list has to come back first, since the next item is
        // chosen there.
        if (viewer()->isVisible())
            viewer()->backToList();
        const ItemIndex& index = app->library().index;
        // Runs to the end without stopping, so the last entry with the code is the one left
        // selected. A code that is not in the list leaves the selection unchanged.
        for (int i = 0; i < index.count(); ++i) {
            if (index.code(i) == code)
                app->form1()->selectIndex(i);
        }
        QTest::keyClick(app->form1()->quickSearch(), Qt::Key_Return);
        // A failed ASSERT returns from this function only; the calling test goes on with whatever
        // the viewer holds.
        ASSERT_TRUE(viewer()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
    }
    void answerPrintDialog() {
        // Set when the answer is prepared, so pdfText() and pdfPages() can be given w.pdf after
        // the click.
        pdf = path(QStringLiteral("out.pdf"));
        app->desktop().printDialog = [this](QPrinter& printer, int, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
};

// The colour a run of the shown text is drawn in.
QColor colourOf(RichView* view, const QString& text) {
    QTextCursor found = view->document()->find(text);
    // The invalid colour returned for text that is not found equals no real colour, so a
    // comparison with an expected one fails.
    if (found.isNull())
        return {};
    // charFormat() describes the character before the cursor. One place past the start it is the
    // first character of the text; at the start itself it would be the one in front of it.
    found.setPosition(found.selectionStart() + 1);
    return found.charFormat().foreground().color();
}

// Where the character at a document position is drawn, in the view's viewport.
QPoint pointAt(RichView* view, int position) {
    // Goes from document position to block, from block to line, and from there to coordinates. The
    // layout counts from the start of its block, hence the subtraction of block.position() below.
    const QTextBlock block = view->document()->findBlock(position);
    const QRectF blockRect = view->document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    // The far edge of the character, not its near one, so that for a link the point lies inside
    // the text and not on its border.
    const qreal x = line.cursorToX(position - block.position() + 1);
    // The layout is measured at 100 percent, so its coordinates are scaled first, and the margins
    // and scroll offsets, already in view pixels, are applied after. With a top margin of 10 and
    // the view scrolled by 300, a height of 200 in the document lands at 200 * 1.75 + 10 - 300 =
    // 60 at zoom 175.
    const qreal s = view->zoom() / 100.0;
    return QPoint(int((blockRect.left() + x) * s) + view->margins().left() -
                      view->horizontalScrollBar()->value(),
                  int((blockRect.top() + line.y() + line.height() / 2) * s) +
                      view->margins().top() - view->verticalScrollBar()->value());
}

// Where a piece of the shown text is, in the view's viewport.
QPoint pointOf(RichView* view, const QString& text) {
    // Takes the first occurrence, and the text must be there: an empty search result has no
    // position that pointAt() could use.
    return pointAt(view, view->document()->find(text).selectionStart());
}

// Hue is an angle, so the shorter way round counts: 359 and 1 differ by 358 as numbers, but are
// 360 - 358 = 2 apart. A grey has no hue, which is why callers check the saturation first.
double hueDistance(const QColor& a, const QColor& b) {
    const int d = std::abs(a.hslHue() - b.hslHue());
    return std::min(d, 360 - d);
}

// As no page count is -1, that value marks a failed run. Two failed runs would compare equal,
// though, so a test that compares two counts must also check that one is above zero.
int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// No page range is given, so this is the text of the whole file.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same black text stands on the default background, on a white highlight, in a white cell and
// in a black cell, so a test can tell whether the colour is judged against what is really behind
// it. \cf0 stands for text without a colour of its own.
std::string rtfColourItem() {
    // The colour table of a word processor's document: black, navy, dark grey, dark red, white.
    return "{\\rtf1\\ansi\\ansicpg1250{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;"
           "\\red64\\green64\\blue64;\\red128\\green0\\blue0;\\red255\\green255\\blue255;}"
           "\\cf1 Černý text\\par \\cf2 Námořnická modř\\par \\cf3 Tmavě šedá\\par "
           "\\cf4 Tmavě červená\\par \\cf5 Výslovně bílá\\par \\cf0 Bez barvy\\par "
           "{\\cf1\\highlight5 Černá na bílém zvýraznění}\\par "
           "\\trowd\\clcbpat5\\cellx3000\\clcbpat1\\cellx6000\\pard\\intbl {\\cf1 Černá v bílé "
           "buňce}\\cell {\\cf1 Černá v černé buňce}\\cell\\row\\pard\\par}";
}

} // namespace

TEST(ReadableColours, ContrastIsLiftedInLightnessKeepingTheHue) {
    const ReadableColours::Backdrop black = ReadableColours::Backdrop::of(Qt::black);
    const ReadableColours::Backdrop white = ReadableColours::Backdrop::of(Qt::white);
    struct Case {
        const char* what;
        QColor colour;
        ReadableColours::Backdrop behind;
        bool changes;
    };
    // The last column says whether the colour has to change at all: one that is readable already
    // must come back exactly as it went in.
    const Case cases[] = {
        {"black on black", Qt::black, black, true},
        {"navy on black", QColor(0, 0, 128), black, true},
        {"dark grey on black", QColor(64, 64, 64), black, true},
        {"dark red on black", QColor(128, 0, 0), black, true},
        {"white on black", Qt::white, black, false},
        {"the viewer's silver on black", QColor(0xC0, 0xC0, 0xC0), black, false},
        {"black on white", Qt::black, white, false},
        {"white on white", Qt::white, white, true},
        {"yellow on white", Qt::yellow, white, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor out = ReadableColours::lifted(c.colour, c.behind);
        // A Backdrop holds luminances, not a colour. The cases use pure black and pure white only,
        // so the lightest value is enough to tell which of the two to measure against.
        const QColor behind = c.behind.lightest > 0.5 ? QColor(Qt::white) : QColor(Qt::black);
        EXPECT_GE(ReadableColours::contrast(out, behind), 4.5);
        EXPECT_EQ(out != c.colour, c.changes);
        // Black, white and the greys have no hue to compare; for them the rule is that no tint
        // creeps in.
        if (c.colour.hslSaturation() > 0) {
            EXPECT_LE(hueDistance(out, c.colour), 2) << "the hue kept";
        } else {
            EXPECT_EQ(out.hslSaturation(), 0) << "a grey stays grey";
        }
        if (c.changes) { // no more than needed: a little less would not do
            // On black, a contrast of 4.5 to 4.7 means a luminance of about 0.175 to 0.185, so
            // lifting has to stop almost at once after the limit is reached.
            EXPECT_LT(ReadableColours::contrast(out, behind), 4.7);
        }
    }
    // Both values follow from (lighter + 0.05) / (darker + 0.05): white on black gives 1.05 / 0.05
    // = 21, and this grey, with a luminance of about 0.184, gives 1.05 / 0.234 = 4.48, just short
    // of the 4.5 required above.
    EXPECT_NEAR(ReadableColours::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ReadableColours::contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

// A picture behind the text counts with its lightest part.
TEST(ReadableColours, APictureBehindTheTextCountsWithItsLightestPart) {
    // Only the middle 32 by 32 pixels are painted, in half transparent white; the border lets the
    // black through.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            picture.setPixelColor(x, y, QColor(255, 255, 255, 128));
    const auto behind = ReadableColours::Backdrop::of(Qt::black, picture);
    EXPECT_EQ(behind.darkest, 0.0);
    // White at alpha 128 over black gives a grey of about 0.5, whose luminance is near 0.21. The
    // picture's alpha therefore has to be applied first: plain white would count as 1.
    EXPECT_GT(behind.lightest, 0.15);
    const QColor out = ReadableColours::lifted(QColor(0, 0, 128), behind);
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    EXPECT_GE(ReadableColours::contrast(out, Qt::black), 4.5);
    EXPECT_GT(ReadableColours::luminance(out), ReadableColours::luminance(grey) - 0.1)
        << "lighter than for black alone";
}

// The colours a document brings are lifted on the viewer's black; the program's own (the
// plain layout's) stay; text on a background of its own keeps the contrast it has there.
TEST(ReadableColours, DocumentColoursAreLiftedInTheViewerAndTheHelpWindow) {
    ReadingWorld w;
    // A001 is a complete RTF document with its own colour table, while A002 is a plain body that
    // the renderer wraps in its fixed document. That difference decides whether colours are
    // lifted.
    w.lib.entry("Dokument", "A001")
        .text("A001", rtfColourItem().c_str())
        .entry("Prostá", "A002")
        .text("A002", "Heading line\r\n~~~~~\\cf5 Tmavě tyrkysová\\cf0  šedá\\par");
    Brindlemar& app = w.open();
    w.show("A001");
    RichView* view = w.view();
    struct Case {
        const char* text;
        QColor own;
    };
    const Case cases[] = {{"Černý text", QColor(0, 0, 0)},
                          {"Námořnická modř", QColor(0, 0, 128)},
                          {"Tmavě šedá", QColor(64, 64, 64)},
                          {"Tmavě červená", QColor(128, 0, 0)},
                          {"Výslovně bílá", QColor(255, 255, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QColor shown = colourOf(view, u(c.text));
        EXPECT_GE(ReadableColours::contrast(shown, Qt::black), 4.5);
        // Of these cases only the navy and the dark red have a hue that could be lost.
        if (c.own.hslSaturation() > 0) {
            EXPECT_LE(hueDistance(shown, c.own), 2);
        }
    }
    EXPECT_EQ(colourOf(view, u("Výslovně bílá")), QColor(Qt::white)) << "already readable";
    EXPECT_EQ(colourOf(view, u("Bez barvy")), QColor(0xC0, 0xC0, 0xC0)) << "the viewer's own";
    EXPECT_EQ(colourOf(view, u("Černá na bílém")), QColor(Qt::black)) << "on its own white";
    EXPECT_EQ(colourOf(view, u("Černá v bílé buňce")), QColor(Qt::black)) << "on its cell's";
    // The cell names black as its own background, and black on black is not readable there either,
    // so this text is lifted although the one in the white cell is not.
    EXPECT_GE(ReadableColours::contrast(colourOf(view, u("Černá v černé buňce")), Qt::black), 4.5);

    w.show("A002");
    // \cf5 and \cf0 count from zero in the colour table of the fixed document, so they are its
    // sixth and its first entry.
    EXPECT_EQ(colourOf(view, u("Tmavě tyrkysová")), QColor(0, 150, 150)) << "the plain layout's";
    EXPECT_EQ(colourOf(view, u("šedá")), QColor(210, 210, 210));

    // The help window's text, black in the help library, is readable too.
    w.show("A001");
    // Target 1 sends the rendered help to the window of form16, where its colour is read below;
    // the target is set back to 0 straight after.
    app.form2()->setHelpTarget(1);
    ASSERT_EQ(app.form2()->RenderHelpText("R001"), 0);
    app.form2()->setHelpTarget(0);
    EXPECT_GE(ReadableColours::contrast(colourOf(app.form16()->textView(), u("Černá nápověda")),
                                        Qt::black),
              4.5);
}

// The screenshot: a document LibreOffice wrote in black is light text on the dark viewer, and
// printing still gives black ink on white paper.
TEST(ReadableColours, ALibreOfficeDocumentInBlackIsReadableAndPrintsAsBefore) {
    ReadingWorld w;
    const QByteArray rtf = dataFile("data/libreoffice/navod.rtf");
    // Without this check a missing data file would give an empty item, and the failures further
    // down would point at the wrong thing.
    ASSERT_FALSE(rtf.isEmpty());
    w.lib.entry("Návod z LibreOffice", "A001").text("A001", rtf.constData());
    Brindlemar& app = w.open();
    w.show("A001");
    RichView* view = w.view();
    saveScreenshot(app.form2(), QStringLiteral("viewer-libreoffice-black"));
    const QImage shot = view->grab().toImage();
    // Light pixels where the first paragraph's black letters stand.
    const QPoint at = pointOf(view, u("Příliš"));
    // Looks at a band 13 rows high and 200 columns wide around the middle of the line. Counting
    // drawn pixels shows what the format checks below cannot: that the lifted colour really
    // reaches the screen.
    int light = 0;
    for (int y = at.y() - 6; y <= at.y() + 6; ++y)
        for (int x = at.x(); x < at.x() + 200; ++x)
            light += ReadableColours::luminance(shot.pixelColor(x, y)) > 0.1;
    EXPECT_GT(light, 40) << "letters drawn light on black";
    EXPECT_GE(ReadableColours::contrast(colourOf(view, u("Příliš")), Qt::black), 4.5);
    EXPECT_GE(ReadableColours::contrast(colourOf(view, u("Tmavě modrý")), Qt::black), 4.5);
    EXPECT_GE(ReadableColours::contrast(colourOf(view, u("stránce návodu")), Qt::black), 4.5)
        << "the document's link colour too";

    w.answerPrintDialog();
    app.form2()->LMDMMButton2Click();
    ASSERT_TRUE(QFile::exists(w.pdf));
    EXPECT_TRUE(pdfText(w.pdf).contains(u("Příliš žluťoučký kůň")));
    // Printing changes the colours in the view, so the lifted ones have to be put back afterwards,
    // not the document's original black.
    EXPECT_GE(ReadableColours::contrast(colourOf(view, u("Příliš")), Qt::black), 4.5)
        << "and lifted again after printing";
}

// Ctrl and +, -, 0 and the wheel set the text size in steps; the size is kept in the settings
// and taken by the help window too; printing keeps the designed sizes.
TEST(TextZoom, KeysAndTheWheelStepTheSizeWhichIsKept) {
    ReadingWorld w;
    std::string long_ = "{\\rtf1\\ansi ";
    // Enough paragraphs that the text has to be scrolled at 100 percent, which the comparisons of
    // the scroll range depend on.
    for (int i = 0; i < 120; ++i)
        long_ += "Řádek " + std::to_string(i) + " s textem\\par ";
    long_ += "}";
    w.lib.entry("Dlouhá", "A001").text("A001", long_.c_str());
    Brindlemar& app = w.open();
    w.show("A001");
    RichView* view = w.view();
    EXPECT_EQ(view->zoom(), 100);
    const int tallAt100 = view->maxVerticalScrollPosition();
    // The keys go to the window first and to the text view later, as either may have the focus and
    // both have to work.
    QTest::keyClick(app.form2(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 110);
    EXPECT_EQ(app.settings().textZoom, 110);
    EXPECT_EQ(app.form2()->note(), u("Velikost textu: 110 %"));
    // On many keyboards plus is Shift and the equals key, so Ctrl with the bare key counts as plus
    // too.
    QTest::keyClick(app.form2(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 125);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 110);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 100);
    // Sends the event straight to the viewport, where a real wheel event arrives. A delta of 120
    // is one notch of an ordinary wheel.
    const auto wheel = [&](int delta) {
        const QPoint at = view->viewport()->rect().center();
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
    };
    wheel(120);
    wheel(120);
    EXPECT_EQ(view->zoom(), 125);
    // Fine wheels send parts of a notch. The first -60 changes nothing but is remembered, and the
    // second makes up the full -120, one step down from 125 to 110.
    wheel(-60);
    EXPECT_EQ(view->zoom(), 125) << "half a notch is not yet a step";
    wheel(-60);
    EXPECT_EQ(view->zoom(), 110);
    // Twenty presses are more than there are steps, so this also shows that the size stops at 300
    // and, in the loop further down, at 50.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(app.form2(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 300);
    EXPECT_GT(view->maxVerticalScrollPosition(), 2 * tallAt100) << "the text grew";
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(app.form2(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 50);
    EXPECT_LT(view->maxVerticalScrollPosition(), tallAt100);

    // Without Ctrl the wheel scrolls as before.
    QTest::keyClick(app.form2(), Qt::Key_0, Qt::ControlModifier);
    const QPoint at = view->viewport()->rect().center();
    QWheelEvent plain(at, view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &plain);
    EXPECT_EQ(view->zoom(), 100);
    EXPECT_GT(view->verticalScrollPosition(), 0);

    // Printing lays the document out in its own sizes, whatever the view shows.
    w.answerPrintDialog();
    app.form2()->LMDMMButton2Click();
    const int pagesAt100 = pdfPages(w.pdf);
    // Removed so that the second count cannot come from the first print's file.
    QFile::remove(w.pdf);
    app.form2()->setTextZoom(250);
    app.form2()->LMDMMButton2Click();
    EXPECT_EQ(pdfPages(w.pdf), pagesAt100);
    // If both runs of pdfinfo failed, the counts would be -1 and equal; this rules that out.
    EXPECT_GT(pagesAt100, 0);

    // The help window has the same size, and its keys change both.
    EXPECT_EQ(app.form16()->textView()->zoom(), 250);
    app.form16()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form16()));
    // One step down from 250 is 200. The key is pressed in the help window, yet the viewer has to
    // follow, because both show the one shared size.
    QTest::keyClick(app.form16(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(app.form16()->textView()->zoom(), 200);
    EXPECT_EQ(view->zoom(), 200);
    QTest::keyClick(app.form16(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 250);
    app.form16()->hide();
    // The file is looked at only after closing, when the settings have been written.
    app.form4()->close();
    // The literal is in pieces because a hex escape takes in all hex digits after it: in one
    // piece, the e following \x9a would become part of the escape.
    EXPECT_TRUE(w.settingsBytes().contains("Zv\xec"
                                           "t\x9a"
                                           "en\xed=250"))
        << w.settingsBytes().toStdString();
}

TEST(TextZoom, TheSettingIsReadAtStartAndOlderFilesLackIt) {
    struct Case {
        const char* what;
        QByteArray file;
        int zoom;
        bool written; // the key in the file after the run
    };
    // A size off the steps goes to a neighbouring one: 137 is 12 away from 125 and 13 from 150.
    // Too large a size is held at 300, and a word counts as 100. The last case still expects the
    // key to be written although the size is the default; only a file that never had the key stays
    // without it.
    const Case cases[] = {
        {"an older file", "[Nastaven\xed]\r\nPozad\xed=2\r\n", 100, false},
        {"a kept size",
         "[Nastaven\xed]\r\nZv\xec"
         "t\x9a"
         "en\xed=150\r\n",
         150, true},
        {"a size between the steps",
         "[Nastaven\xed]\r\nZv\xec"
         "t\x9a"
         "en\xed=137\r\n",
         125, true},
        {"a size past the largest",
         "[Nastaven\xed]\r\nZv\xec"
         "t\x9a"
         "en\xed=900\r\n",
         300, true},
        {"a word",
         "[Nastaven\xed]\r\nZv\xec"
         "t\x9a"
         "en\xed=velk\xe9\r\n",
         100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that no settings carry over; the file has to be written
        // before open(), as it is read at the start.
        ReadingWorld w;
        w.lib.entry("Hra", "A001").text("A001", "{\\rtf1 text}");
        w.writeSettings(c.file);
        Brindlemar& app = w.open();
        EXPECT_EQ(app.settings().textZoom, c.zoom);
        EXPECT_EQ(w.view()->zoom(), c.zoom);
        EXPECT_EQ(app.form16()->textView()->zoom(), c.zoom);
        app.form4()->close();
        EXPECT_EQ(w.settingsBytes().contains("Zv\xec"
                                             "t\x9a"
                                             "en\xed="),
                  c.written)
            << w.settingsBytes().toStdString();
    }
}

// At every size the links answer clicks where they are drawn, find selects and shows its hit,
// the automatic scrolling reaches the end, and a screen reader reads the same text.
TEST(TextZoom, LinksFindScrollingAndTheScreenReaderWorkAtEverySize) {
    ReadingWorld w;
    std::string body = "{\\rtf1\\ansi\\ansicpg1250 ";
    // The two hits lie 50 paragraphs apart, so going from one to the other normally has to scroll.
    // The letters outside ASCII are written as RTF escapes.
    for (int i = 0; i < 60; ++i)
        body +=
            "\\'d8\\'e1dek " + std::to_string(i) + (i == 5 || i == 55 ? " poklad" : "") + "\\par ";
    body += "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/konec\"}}{\\fldrslt{\\ul "
            "odkaz na konci}}}\\par hledan\\'e9 slovo\\par}";
    w.lib.entry("Dlouhá", "A001").text("A001", body.c_str());
    Brindlemar& app = w.open();
    w.show("A001");
    RichView* view = w.view();
    // Takes in both ends of the range, 50 and 300, where an error in scaling would show most.
    for (const int zoom : {50, 100, 175, 300}) {
        SCOPED_TRACE(zoom);
        app.form2()->setTextZoom(zoom);
        // The word sought is in the last paragraph, so from the top find has to scroll to it
        // wherever the text is taller than the view.
        view->setVerticalScrollPosition(0);
        // Find the word; the hit is selected and in sight.
        app.form2()->findDialog()->setFindText(u("hledané"));
        // Drops the selection left by the round before, so that each search begins from the same
        // place.
        view->select(0, 0);
        ASSERT_TRUE(view->searchText(u("hledané"), false, false, true));
        EXPECT_EQ(view->selectedText(), u("hledané"));
        const QPoint hit = pointOf(view, u("hledané"));
        EXPECT_TRUE(view->viewport()->rect().contains(hit)) << hit.x() << "," << hit.y();
        // The link is where it is drawn.
        const QPoint link = pointOf(view, u("odkaz na konci"));
        // No scrolling is done for the link: it stands in the paragraph just above the word, so
        // find has brought it into sight as well.
        ASSERT_TRUE(view->viewport()->rect().contains(link));
        EXPECT_EQ(view->linkAt(link), u("https://example.com/konec"));
        // Emptied in each round, or the count of one opened link would hold only in the first.
        w.opened.clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, link);
        ASSERT_EQ(w.opened.size(), 1u);
        EXPECT_EQ(w.opened[0], QUrl(u("https://example.com/konec")));
        // Automatic scrolling steps to the very end and back to the top.
        const int end = view->maxVerticalScrollPosition();
        // Starts just short of the end and calls the timer's handler directly instead of waiting
        // for it. The first call has to land exactly on the end, and only the next may go back to
        // the top.
        view->setVerticalScrollPosition(end - 1);
        app.settings().autoScroll = 1;
        app.form2()->tmrTimer();
        EXPECT_EQ(view->verticalScrollPosition(), end);
        app.form2()->tmrTimer();
        EXPECT_EQ(view->verticalScrollPosition(), 0);
        // Switched off again before the checks that depend on where the view is scrolled to.
        app.settings().autoScroll = 0;
        // The full-text search's hits, F3 from one to the next: each selected and in sight.
        view->setVerticalScrollPosition(0);
        app.form2()->showTextHits(SearchQuery(u("poklad")));
        EXPECT_EQ(view->selectedText(), u("poklad"));
        // Kept so that the check after F3 can tell the second hit from the first, as both select
        // the same word.
        const int first = view->selection().selectionStart();
        EXPECT_TRUE(view->viewport()->rect().contains(pointAt(view, first)));
        QTest::keyClick(app.form2(), Qt::Key_F3);
        EXPECT_EQ(view->selectedText(), u("poklad"));
        EXPECT_GT(view->selection().selectionStart(), first);
        // Measured from the position of the selection, since pointOf() would find the first
        // occurrence again.
        EXPECT_TRUE(
            view->viewport()->rect().contains(pointAt(view, view->selection().selectionStart())));
        // The screen reader's text is the document's.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
        // Both pointers are used directly below, so the test has to stop here if one is null.
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(reader->textInterface(), nullptr);
        EXPECT_TRUE(reader->textInterface()
                        ->text(0, reader->textInterface()->characterCount())
                        .contains(u("hledané slovo")));
    }
}

// A Markdown item packed by vexlib and a plain-text one, opened, followed and printed.
TEST(MarkdownItems, AreShownFollowedAndPrintedInTheViewer) {
    ReadingWorld w;
    const auto markdown =
        markdownToRtf("# Návod\n\nSeber **klíč** a jdi [na web](https://example.com/web).\n\n"
                      "```\nIDDQD\n```\n");
    // Conversion can fail and then has no value, so this must come before value() is called.
    ASSERT_TRUE(markdown);
    const auto text = plainTextToRtf("Kód {IDKFA}\nDruhý řádek\n");
    ASSERT_TRUE(text);
    // The heading has 13 characters, so its CR lies beyond the first eight, which the renderer
    // passes over, and the text begins right after the five tildes.
    const std::string plain = "Plain heading\r\n~~~~~" + text.value();
    // The fixture takes texts in UTF-8.
    w.lib.entry("Markdown", "A001")
        .text("A001", Cp1250::toUtf8(markdown.value()).c_str())
        .entry("Prostý text", "A002")
        .text("A002", Cp1250::toUtf8(plain).c_str());
    Brindlemar& app = w.open();
    w.show("A001");
    RichView* view = w.view();
    // The sentence must read without its asterisks, brackets and address: the markup has become
    // formatting.
    EXPECT_TRUE(view->document()->toPlainText().contains(u("Seber klíč a jdi na web.")));
    QTextCursor heading = view->document()->find(u("Návod"));
    // The cursor returned by find() stands at the end of the match, so this is the format of the
    // heading's last letter.
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    saveScreenshot(app.form2(), QStringLiteral("viewer-markdown"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointOf(view, u("na web")));
    ASSERT_EQ(w.opened.size(), 1u);
    EXPECT_EQ(w.opened[0], QUrl(u("https://example.com/web")));
    w.answerPrintDialog();
    app.form2()->LMDMMButton2Click();
    const QString printed = pdfText(w.pdf);
    EXPECT_TRUE(printed.contains(u("Seber klíč a jdi na web."))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u("IDDQD")));

    w.show("A002");
    // Braces open and close groups in RTF, so their showing up here means they were escaped on the
    // way. toPlainText() gives a line feed for a paragraph end and a line break alike, so either
    // would do between the two lines.
    EXPECT_TRUE(view->document()->toPlainText().contains(u("Kód {IDKFA}\nDruhý řádek")))
        << view->document()->toPlainText().toStdString();
}
