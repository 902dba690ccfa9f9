#pragma once

// Reading small RTF documents in tests and looking at what came out.

#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"

#include <QByteArray>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace rtftest {

inline std::unique_ptr<QTextDocument> read(std::string_view rtf, RtfReadOptions options = {}) {
    auto doc = std::make_unique<QTextDocument>();
    RtfReader(std::move(options)).read(rtf, *doc);
    return doc;
}

inline QString plain(std::string_view rtf) {
    return RtfPlainText::fromDocument(*read(rtf));
}

// The format of the text run that holds the first occurrence of text.
inline QTextCharFormat formatAt(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return {};
    QTextCursor c(found);
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// The item document the viewer wraps around a plain item body.
inline std::string itemDocument(std::string_view body) {
    std::string doc = "{\\rtf1\\ansi\\ansicpg1250\\uc1 \\deff0\\deftab1029{\\fonttbl{\\f0\\fnil MS "
                      "Sans Serif; \\f1\\fmodern\\fcharset238\\fprq1 Courier New CE;}}\r\n";
    doc +=
        "{\\colortbl\\red210\\green210\\blue210;\\red0\\green255\\blue0;\\red0\\green211\\blue211;"
        "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green150\\blue150;"
        "\\red255\\green0\\blue0;}\r\n";
    doc += "{\\f1\\cf0\\fs18 ";
    doc += body;
    doc += "}}";
    return doc;
}

inline std::string view(const QByteArray& b) {
    return std::string(b.constData(), std::size_t(b.size()));
}

} // namespace rtftest
