// Feeds arbitrary bytes to the RTF reader as the view uses it: read with text styles adopted,
// export the plain text, scan for links and, for small inputs, lay the document out at the
// viewer's width. Besides the sanitizers it aborts when the document holds more characters than
// the input can account for, which would mean memory growing faster than the input.
#include "richtext/Hypertext.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/TextStyleSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Fontconfig keeps its caches for the life of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Image decoders complain about every broken picture; the noise only slows the search.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TextStyleSheet styles;
    RtfReadOptions options;
    options.adoptFormat = [&styles](const QTextCharFormat& f) { return styles.adopt(f); };
    QTextDocument doc;
    RtfReader(options).read(bytes, doc);
    if (std::size_t(doc.characterCount()) > 2 * size + 16)
        std::abort();
    const QString text = RtfPlainText::fromDocument(doc);
    if (std::size_t(text.size()) > 2 * size + 16)
        std::abort();
    Hypertext::scan(doc, styles,
                    [&styles](int s, bool link) { return styles.linkVariant(s, link); });
    if (size < 16 * 1024) {
        doc.setTextWidth(565);
        (void)doc.documentLayout()->documentSize();
    }
    // Lets Qt's font cache run its clean-up timer, as the event loop would.
    QCoreApplication::processEvents();
    return 0;
}
