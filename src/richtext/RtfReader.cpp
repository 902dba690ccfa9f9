#include "richtext/RtfReader.h"

#include "library/Cp1250.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfParser.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool looksLikeRtf(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                              bytes.front() == '\r' || bytes.front() == '\n'))
        bytes.remove_prefix(1);
    return bytes.substr(0, 5) == "{\\rtf";
}

// Text that is not RTF is shown as it is: UTF-8 when it is valid UTF-8, else code page 1250.
QString plainText(std::string_view bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        text = Cp1250::toQString(bytes);
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

void RtfReader::read(std::string_view bytes, QTextDocument& document) const {
    // A document already laid out would lay its new content out whole, right away; with the
    // layout off while reading, switching it back on starts Qt's lazy layout from the top.
    const bool layoutEnabled = document.isLayoutEnabled();
    document.setLayoutEnabled(false);
    readInto(bytes, document);
    document.setLayoutEnabled(layoutEnabled);
}

void RtfReader::readInto(std::string_view bytes, QTextDocument& document) const {
    if (!looksLikeRtf(bytes)) {
        document.setUndoRedoEnabled(false);
        document.clear();
        QTextCharFormat f;
        if (m_options.defaultColour.isValid())
            f.setForeground(m_options.defaultColour);
        if (m_options.adoptFormat)
            f = m_options.adoptFormat(f);
        QTextCursor cursor(&document);
        cursor.setBlockCharFormat(f);
        cursor.insertText(plainText(bytes), f);
        return;
    }
    rtf::RtfParser parser(m_options);
    const rtf::Content content = parser.parse(bytes);
    rtf::RtfDocumentBuilder(content, m_options.dpi).build(document);
}
