// Reading and laying out a large item: a 1 MB item document with 5,000 paragraphs in mixed
// colours and a table, laid out at the viewer's width, beside plain setPlainText() of the same
// text as the baseline.
//
// What a reader waits for is the document read and its first screen laid out and drawn (the
// "FirstScreen" benchmarks, and BM_ViewShowsFirstScreen through the real view); the rest of the
// layout happens later in the event loop, and the "Whole" benchmarks measure all of it.
#include "appearance/FontSubstitutions.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/TextStyleSheet.h"
#include "widgets/RichView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// The viewer's text area is 585 by 320 pixels with margins of 5 and 15.
constexpr int viewWidth = 585;
constexpr int viewHeight = 320;
constexpr qreal textWidth = viewWidth - 5 - 15;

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

// The same item in a word processor's colours for white paper, all of them too dark for the
// viewer's black: every run's colour is lifted.
const std::string& darkItem() {
    static const std::string doc = [] {
        std::string d = largeItem();
        const std::size_t from = d.find("{\\colortbl");
        const std::size_t to = d.find('}', from);
        return d.replace(from, to + 1 - from,
                         "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red64"
                         "\\green64\\blue64;\\red128\\green0\\blue0;\\red0\\green0\\blue0;"
                         "\\red0\\green64\\blue0;\\red32\\green0\\blue64;}");
    }();
    return doc;
}

const QString& itemText() {
    static const QString text = [] {
        QTextDocument source;
        RtfReader().read(item(), source);
        return RtfPlainText::fromDocument(source);
    }();
    return text;
}

// As the view does: the first screen now (Qt lays a document out lazily, from the top down,
// as far as something asks for), the rest later.
void layOutFirstScreen(QTextDocument& doc) {
    doc.setTextWidth(textWidth);
    benchmark::DoNotOptimize(doc.documentLayout()->hitTest(QPointF(0, viewHeight), Qt::FuzzyHit));
}

void layOutWhole(QTextDocument& doc) {
    doc.setTextWidth(textWidth);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
}

// Reads the item as the view does, its formats adopted as text styles.
void readAsTheView(QTextDocument& doc, TextStyleSheet& styles) {
    RtfReadOptions options;
    options.adoptFormat = [&styles](const QTextCharFormat& f) { return styles.adopt(f); };
    doc.setDocumentMargin(0);
    RtfReader(options).read(item(), doc);
}

// Tokenizing and parsing alone, without building the document.
void BM_ParseRtf(benchmark::State& state) {
    const RtfReadOptions options;
    for (auto _ : state) {
        rtf::RtfParser parser(options);
        benchmark::DoNotOptimize(parser.parse(item()).blocks.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(item().size()));
}
BENCHMARK(BM_ParseRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader().read(item(), doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(item().size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtfAndLayOutFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        TextStyleSheet styles;
        QTextDocument doc;
        readAsTheView(doc, styles);
        layOutFirstScreen(doc);
    }
    state.counters["bytes"] = double(item().size());
}
BENCHMARK(BM_ReadRtfAndLayOutFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ReadRtfAndLayOutWhole(benchmark::State& state) {
    for (auto _ : state) {
        TextStyleSheet styles;
        QTextDocument doc;
        readAsTheView(doc, styles);
        layOutWhole(doc);
    }
    state.counters["bytes"] = double(item().size());
}
BENCHMARK(BM_ReadRtfAndLayOutWhole)->Unit(benchmark::kMillisecond);

void BM_PlainTextAndLayOutFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setPlainText(itemText());
        layOutFirstScreen(doc);
    }
    state.counters["chars"] = double(itemText().size());
}
BENCHMARK(BM_PlainTextAndLayOutFirstScreen)->Unit(benchmark::kMillisecond);

void BM_PlainTextAndLayOutWhole(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setPlainText(itemText());
        layOutWhole(doc);
    }
    state.counters["chars"] = double(itemText().size());
}
BENCHMARK(BM_PlainTextAndLayOutWhole)->Unit(benchmark::kMillisecond);

// The viewer's sequence through the real widget: load, format, and draw the first screen.
void BM_ViewShowsFirstScreen(benchmark::State& state) {
    RichView view;
    view.setMargins(5, 15, 5, 5);
    view.resize(viewWidth, viewHeight);
    view.show();
    QImage screen(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.clear();
        view.loadRtf(item());
        view.format();
        QPainter painter(&screen);
        view.viewport()->render(&painter);
    }
}
BENCHMARK(BM_ViewShowsFirstScreen)->Unit(benchmark::kMillisecond);

// The same, with the document's colours lifted for the black background: arg 0 the item in
// readable colours (nothing to lift), 1 in a word processor's dark ones (every run lifted).
void BM_ViewShowsFirstScreenReadable(benchmark::State& state) {
    RichView view;
    view.setMargins(5, 15, 5, 5);
    view.resize(viewWidth, viewHeight);
    view.setReadableColours(true);
    view.show();
    const std::string& doc = state.range(0) ? darkItem() : item();
    QImage screen(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.clear();
        view.loadRtf(doc);
        view.format();
        QPainter painter(&screen);
        view.viewport()->render(&painter);
    }
}
BENCHMARK(BM_ViewShowsFirstScreenReadable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, then everything laid out (as asking for the exact scroll maximum does).
void BM_ViewLaysOutWhole(benchmark::State& state) {
    RichView view;
    view.setMargins(5, 15, 5, 5);
    view.resize(viewWidth, viewHeight);
    view.show();
    for (auto _ : state) {
        view.clear();
        view.loadRtf(item());
        view.format();
        benchmark::DoNotOptimize(view.maxVerticalScrollPosition());
    }
}
BENCHMARK(BM_ViewLaysOutWhole)->Unit(benchmark::kMillisecond);

// What the viewer does after loading a top item: clear links, then scan the text for new ones
// (the item has none, so the document stays as it is between iterations).
void BM_ViewScansLinks(benchmark::State& state) {
    RichView view;
    view.resize(viewWidth, viewHeight);
    view.loadRtf(item());
    TextStyleSheet& styles = view.styles();
    const Hypertext::StyleEvent event = [&styles](int style, bool link) {
        return styles.linkVariant(style, link);
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.clearHypertext(event));
        benchmark::DoNotOptimize(view.scanUrls(event));
    }
}
BENCHMARK(BM_ViewScansLinks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontSubstitutions::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
