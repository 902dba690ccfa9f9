#include "app/Unit4.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "viewer/mordle2.h"
#include "widgets/RichView.h"
#include "richtext/TextStyleSheet.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString pdfText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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

    Brindlemar& openLongItem() {
        for (const char* name : {"navody.vex", "texty.vex"}) {
            const QString from =
                QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/") + QLatin1String(name);
            if (!QFile::copy(from, path(QLatin1String(name))))
                ADD_FAILURE() << "demo library missing: " << from.toStdString();
        }
        pdf = path(QStringLiteral("out.pdf"));
        Brindlemar& a = start();
        a.form4()->categoryList()->setCurrentRow(1);
        a.form4()->ListBox1DblClick();
        const ItemIndex& index = a.library().index;
        for (int i = 0; i < index.count(); ++i) {
            if (index.code(i) == "N001" && index.flag(i) != '!')
                a.form1()->selectIndex(i);
        }
        a.form2()->ShowSelectedItem();
        return a;
    }
    void answerPrintDialog(QPrinter::PrintRange range, int from = 0, int to = 0) {
        app->desktop().printDialog = [this, range, from, to](QPrinter& printer, int, QWidget*) {
            dialogShown = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPrintRange(range);
            if (range == QPrinter::PageRange)
                printer.setFromTo(from, to);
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
    if (const QString shots = qEnvironmentVariable("BRINDLEMAR_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(w.pdf, shots + QStringLiteral("/print-three-pages.pdf"));
    ASSERT_EQ(pdfPages(w.pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(w.pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Stránka %1 z 3").arg(page))) << page;
        EXPECT_TRUE(text.contains(name)) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Vantrel's Brindlemar 1.30"))) << page;
    }
    // The display is back in the item's own colours on black.
    EXPECT_EQ(app.form2()->textView()->backgroundColour(), QColor(Qt::black));
    EXPECT_EQ(app.form2()->textView()->backgroundStyle(), RichView::BackgroundStyle::Centered);
}

TEST(Printing, PagesTwoToTwoPrintOnePage) {
    PrintWorld w;
    Brindlemar& app = w.openLongItem();
    w.answerPrintDialog(QPrinter::PageRange, 2, 2);
    app.form2()->LMDMMButton2Click();
    ASSERT_EQ(pdfPages(w.pdf), 1);
    EXPECT_TRUE(pdfText(w.pdf, 1).contains(QStringLiteral("Stránka 2 z 3")));
}

TEST(Printing, CancellingPrintsNothingAndRestoresTheDisplay) {
    PrintWorld w;
    Brindlemar& app = w.openLongItem();
    const QString before = app.form2()->textView()->document()->toPlainText();
    app.desktop().printDialog = [](QPrinter&, int, QWidget*) { return false; };
    app.form2()->LMDMMButton2Click();
    EXPECT_FALSE(QFile::exists(w.pdf));
    EXPECT_EQ(app.form2()->textView()->document()->toPlainText(), before);
    EXPECT_EQ(app.form2()->textView()->backgroundStyle(), RichView::BackgroundStyle::Centered);
    // Printing turns every style black; text without a colour of its own must not stay so.
    EXPECT_EQ(app.form2()->textView()->styles().format(0).foreground().color(),
              QColor(0xC0, 0xC0, 0xC0));
}

} // namespace
