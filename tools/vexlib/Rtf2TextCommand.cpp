/*
 * Loads one RTF file into a QTextDocument and writes the document's plain text to standard output.
 */
#include "Rtf2TextCommand.h"

#include "GuiApplication.h"
#include "library/FileBytes.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"

#include <QTextDocument>
#include <cstdio>

int rtf2textCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("usage: vexlib rtf2text FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[0]);
    const Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "vexlib: %s: %s\n", argv[0], bytes.error().message.c_str());
        return 1;
    }
    // Held until the function ends, because the QTextDocument made after it relies on a GUI
    // application for its fonts.
    const auto app = ensureGuiApplication();
    QTextDocument document;
    const QByteArray& data = bytes.value();
    RtfReader().read(std::string_view(data.constData(), std::size_t(data.size())), document);
    const QByteArray text = RtfPlainText::fromDocument(document).toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    // Text may still sit in the stdio buffer, so a failed flush counts as a failed command.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
