// Reading and laying out a large item: a 1 MB item document with 5,000 paragraphs in mixed
// colours and a table, laid out at the viewer's width, beside plain setPlainText() of the same
// text as the baseline.
#include "appearance/FontSubstitutions.h"
#include "widgets/rtf/RtfPlainText.h"
#include "widgets/rtf/RtfReader.h"
#include "widgets/rtf/TextStyleSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// The viewer's text area is 585 pixels wide with margins of 5 and 15.
constexpr qreal textWidth = 585 - 5 - 15;

std::string largeItem() {
    std::string body;
    const char* colours[] = {"\\cf1 ", "\\cf2 ", "\\cf3 ", "\\cf4 ", "\\cf5 ", "\\cf6 "};
    for (int i = 0; i < 5000; ++i) {
        body +=
            "Radek " + std::to_string(i) + ": {" + colours[i % 6] +
            "P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2} \\'fap\\'ecl "
            "\\'ef\\'e1belsk\\'e9 \\'f3dy, {\\b cheat} {\\cf3 GODMODE} zapne nesmrtelnost a "
            "{\\cf1 ALLWEAPONS} d\\'e1 v\\'9aechny zbran\\'ec; k\\'f3d zadejte v konzoli.\\par ";
        if (i == 2500) {
            for (int r = 0; r < 40; ++r) {
                body += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl {\\cf3 Level " +
                        std::to_string(r) + "}\\cell heslo\\cell {\\cf6 XYZZY}\\cell\\row ";
            }
            body += "\\pard ";
        }
    }
    std::string doc = "{\\rtf1\\ansi\\ansicpg1250\\uc1 \\deff0\\deftab1029{\\fonttbl{\\f0\\fnil "
                      "MS Sans Serif; \\f1\\fmodern\\fcharset238\\fprq1 Courier New CE;}}\r\n"
                      "{\\colortbl\\red210\\green210\\blue210;\\red0\\green255\\blue0;\\red0\\green"
                      "211\\blue211;\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0"
                      "\\green150\\blue150;\\red255\\green0\\blue0;}\r\n{\\f1\\cf0\\fs18 ";
    doc += body;
    doc += "}}";
    return doc;
}

const std::string& item() {
    static const std::string doc = largeItem();
    return doc;
}

void layOut(QTextDocument& doc) {
    doc.setTextWidth(textWidth);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
}

void BM_ReadRtf(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader().read(item(), doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(item().size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtfAndLayOut(benchmark::State& state) {
    TextStyleSheet styles;
    RtfReadOptions options;
    options.adoptFormat = [&styles](const QTextCharFormat& f) { return styles.adopt(f); };
    const RtfReader reader(options);
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        reader.read(item(), doc);
        layOut(doc);
    }
    state.counters["bytes"] = double(item().size());
}
BENCHMARK(BM_ReadRtfAndLayOut)->Unit(benchmark::kMillisecond);

void BM_PlainTextAndLayOut(benchmark::State& state) {
    QTextDocument source;
    RtfReader().read(item(), source);
    const QString text = RtfPlainText::fromDocument(source);
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setPlainText(text);
        layOut(doc);
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_PlainTextAndLayOut)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontSubstitutions::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
