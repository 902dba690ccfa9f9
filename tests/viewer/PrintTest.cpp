/*
 * Prints items through the viewer's own button and inspects the PDF that results. The print dialog
 * is replaced by a callback that points the printer at a file and answers yes or no, and external
 * tools then give the page count, the text or an image of the page. The callback can be set only
 * once the application is started, and it must be in place before the button is clicked. The tests
 * also look at the viewer after printing, because its text is turned black for the print and has
 * to get its colours back.
 */
#include "app/Unit4.h"
#include "itemlist/mordle1.h"
#include "richtext/TextStyleSheet.h"
#include "support/AppWorld.h"
#include "viewer/mordle2.h"
#include "widgets/RichView.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Page numbers count from 1 in the PDF file, whatever the printed header says. If the tool is
// missing or fails the result is empty, so a check for some expected text fails rather than
// passes.
QString pdfText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of the tool's output. Without such a line the result is
// -1, which no expected count equals.
int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The demo's long walkthrough, printed through the viewer's Print button into a PDF.
struct PrintWorld : AppWorld {
    QString pdf;
    bool dialogShown = false;

    // Copies the demo libraries before the application starts, then opens the category and the
    // item as a user would. Call it before answerPrintDialog(), which needs the started
    // application and the pdf path set here.
    Brindlemar& openLongItem() {
        for (const char* name : {"navody.vex", "texty.vex"}) {
            const QString from =
                QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/") + QLatin1String(name);
            // ADD_FAILURE rather than an ASSERT, because ASSERT macros return without a value and
            // this function has to return a reference.
            if (!QFile::copy(from, path(QLatin1String(name))))
                ADD_FAILURE() << "demo library missing: " << from.toStdString();
        }
        pdf = path(QStringLiteral("out.pdf"));
        Brindlemar& a = start();
        a.form4()->categoryList()->setCurrentRow(1);
        a.form4()->ListBox1DblClick();
        const ItemIndex& index = a.library().index;
        for (int i = 0; i < index.count(); ++i) {
            // Entries flagged '!' are jumps that may share the code, so they are passed over. The
            // loop does not stop at a hit: with several matches the last one stays selected.
            if (index.code(i) == "N001" && index.flag(i) != '!')
                a.form1()->selectIndex(i);
        }
        a.form2()->ShowSelectedItem();
        return a;
    }
    // The callback keeps a pointer to this world, so it must not be called after the world is
    // gone. The page numbers are used for PageRange alone; the zeros are just placeholders for the
    // other ranges.
    void answerPrintDialog(QPrinter::PrintRange range, int from = 0, int to = 0) {
        app->desktop().printDialog = [this, range, from, to](QPrinter& printer, int, QWidget*) {
            dialogShown = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPrintRange(range);
            if (range == QPrinter::PageRange)
                printer.setFromTo(from, to);
            // True stands for the user's OK; the cancelling test returns false at this place.
            return true;
        };
    }
};

TEST(Printing, ThreePagesWithTheirHeaders) {
    PrintWorld w;
    Brindlemar& app = w.openLongItem();
    ASSERT_TRUE(app.form2()->isVisible());
    const QString name = QStringLiteral("Kroniky Šedého Lesa – kompletní návod");
    ASSERT_EQ(app.form2()->titleLabel()->text(), name);
    w.answerPrintDialog(QPrinter::AllPages);
    app.form2()->LMDMMButton2Click();
    ASSERT_TRUE(w.dialogShown);
    // Keeps a copy for viewing by hand when the variable is set. QFile::copy does not overwrite,
    // so a file left from an earlier run stays as it was.
    if (const QString shots = qEnvironmentVariable("BRINDLEMAR_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(w.pdf, shots + QStringLiteral("/print-three-pages.pdf"));
    ASSERT_EQ(pdfPages(w.pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(w.pdf, page);
        // The header gives both the page and the total, so the total has to be known before the
        // first page is finished.
        EXPECT_TRUE(text.contains(QStringLiteral("Stránka %1 z 3").arg(page))) << page;
        EXPECT_TRUE(text.contains(name)) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Vantrel's Brindlemar 1.30"))) << page;
    }
    // The display is back in the item's own colours on black.
    EXPECT_EQ(app.form2()->textView()->backgroundColour(), QColor(Qt::black));
    EXPECT_EQ(app.form2()->textView()->backgroundStyle(), RichView::BackgroundStyle::Centered);
}

// Pixels of the printed text area (below the top margin and its header) whose ink is not grey.
int colouredPixelsBelowHeader(const QString& pdf) {
    QTemporaryDir dir;
    QProcess p;
    // With -singlefile the tool renders one page and adds no page number to the name, which is why
    // the image is found as page.png.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(30000);
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    // No image gives -1, not 0, so a failed rendering cannot pass for a page without colour.
    if (page.isNull())
        return -1;
    // 21 mm at 50 dots per inch is 41.3, so rows 0 to 40 are left out: the margin and one
    // millimetre more.
    const int top = qRound(21 / 25.4 * 50); // the 20 mm margin holds the header
    int coloured = 0;
    for (int y = top; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The distance between the strongest and the weakest channel is 0 for any grey and 255
            // for pure red. Up to 40 is let through, so slightly tinted edge pixels do not count.
            const int spread =
                qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
            if (spread > 40)
                ++coloured;
        }
    }
    return coloured;
}

// The world is new and nothing has been printed in it before, so the result cannot depend on what
// an earlier print left behind. The item puts colour in text, paragraph backgrounds, highlights,
// cell backgrounds and cell borders, and none of these may reach the paper.
TEST(Printing, TheFirstPrintOfARunIsBlackInkOnly) {
    AppWorld w;
    fixture::Library help;
    help.entry("- Nápověda", "R001").text("R001", "help");
    help.writeTo(w.path(QStringLiteral("texty.vex")));
    fixture::Library lib;
    // The colour table starts with an empty entry, so \cf1 is red, \cf2 green, \cf3 yellow and
    // \cf4 blue. The neighbouring literals ending in \cellx40 and holding 00 join into \cellx4000.
    lib.entry("Barevná", "A001")
        .text(
            "A001",
            "{\\rtf1\\ansi\\ansicpg1250{\\colortbl;\\red255\\green0\\blue0;\\red0\\green160\\blue0;"
            "\\red255\\green255\\blue0;\\red0\\green0\\blue255;}"
            "\\pard\\cbpat3\\highlight3\\cf1\\fs48 Červený text na žlutém\\par"
            "\\pard\\cf4\\chcbpat2\\fs48 Modrý na zeleném\\par"
            "\\trowd\\clcbpat2\\clbrdrt\\brdrs\\brdrw40\\brdrcf1\\clbrdrl\\brdrs\\brdrw40"
            "\\brdrcf1\\clbrdrb\\brdrs\\brdrw40\\brdrcf1\\clbrdrr\\brdrs\\brdrw40\\brdrcf1\\cellx40"
            "00"
            "\\clcbpat3\\cellx8000\\pard\\intbl\\cf2\\fs48 Zelená\\cell\\cf1 Červená\\cell\\row"
            "\\pard\\cf2 Konec\\par}");
    lib.writeTo(w.path(QStringLiteral("cheaty.vex")));
    Brindlemar& app = w.start();
    app.form4()->categoryList()->setCurrentRow(0);
    app.form4()->ListBox1DblClick();
    app.form1()->selectIndex(1);
    app.form2()->ShowSelectedItem();
    ASSERT_TRUE(app.form2()->isVisible());
    const QString pdf = w.path(QStringLiteral("colours.pdf"));
    app.desktop().printDialog = [&](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    app.form2()->LMDMMButton2Click();
    if (const QString shots = qEnvironmentVariable("BRINDLEMAR_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(pdf, shots + QStringLiteral("/print-colours.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // Shows that the coloured item really was printed; an empty page would have no coloured pixels
    // either.
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Červený text na žlutém")));
    EXPECT_EQ(colouredPixelsBelowHeader(pdf), 0);
}

TEST(Printing, PagesTwoToTwoPrintOnePage) {
    PrintWorld w;
    Brindlemar& app = w.openLongItem();
    w.answerPrintDialog(QPrinter::PageRange, 2, 2);
    app.form2()->LMDMMButton2Click();
    ASSERT_EQ(pdfPages(w.pdf), 1);
    // The only page of the file still calls itself the second of three: the header counts in the
    // whole document, not in the printed range.
    EXPECT_TRUE(pdfText(w.pdf, 1).contains(QStringLiteral("Stránka 2 z 3")));
}

// The colour of every piece of text in the viewer, in order.
QStringList textColours(const RichView* view) {
    // Gives one "#rrggbb" name for each fragment, a run of equal format within a paragraph. A
    // fragment without a foreground gives "#000000" too, as an empty QBrush reports black.
    QStringList colours;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            colours << it.fragment().charFormat().foreground().color().name();
    return colours;
}

// The user picked a PDF file as printer, then cancelled: no file is written, and the viewer
// shows its item in the colours it had, although the dialog came when all of them were black.
TEST(Printing, CancellingPrintsNothingAndRestoresTheDisplay) {
    PrintWorld w;
    Brindlemar& app = w.openLongItem();
    const QStringList before = textColours(app.form2()->textView());
    // If everything were black from the start, the later comparison with the colours seen during
    // the dialog could not show a difference.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const QString& c) { return c != QStringLiteral("#000000"); }));
    QStringList whileAsked;
    // Takes the colours from inside the callback, the one moment at which the test can see the
    // viewer prepared for printing. The printer is set up completely before the refusal, so it is
    // the false alone that must keep the file from being written.
    app.desktop().printDialog = [&](QPrinter& printer, int, QWidget*) {
        whileAsked = textColours(app.form2()->textView());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(w.pdf);
        printer.setPrintRange(QPrinter::AllPages);
        return false;
    };
    app.form2()->LMDMMButton2Click();
    ASSERT_FALSE(whileAsked.isEmpty()) << "the print dialog was shown";
    EXPECT_NE(whileAsked, before) << "the text was black for printing";
    EXPECT_FALSE(QFile::exists(w.pdf));
    EXPECT_EQ(textColours(app.form2()->textView()), before);
    EXPECT_EQ(app.form2()->textView()->backgroundStyle(), RichView::BackgroundStyle::Centered);
    // Printing turns every style black; text without a colour of its own must not stay so.
    EXPECT_EQ(app.form2()->textView()->styles().format(0).foreground().color(),
              QColor(0xC0, 0xC0, 0xC0));
}

} // namespace
