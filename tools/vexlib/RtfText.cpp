/*
 * Writes plain text as RTF body text in code page 1250. appendRtfText() escapes a run one UTF-16
 * unit at a time; plainTextToRtf() splits a whole text at line ends and tabs, writes those as RTF
 * words and sends the pieces between them through it.
 */
#include "RtfText.h"

#include "TextConversion.h"
#include "library/Cp1250.h"
#include "library/LibraryWriter.h"

#include <QString>
#include <cstdio>

namespace {

void appendUnicode(std::string& rtf, char16_t unit) {
    // RTF's \u takes a signed 16-bit number; the '?' is what a reader that skips \u shows.
    rtf += "\\u" + std::to_string(int(std::int16_t(unit))) + '?';
}

void appendCharacter(std::string& rtf, QChar ch) {
    const char16_t c = ch.unicode();
    if (c == u'\\' || c == u'{' || c == u'}') {
        rtf += '\\';
        rtf += char(c);
        return;
    }
    // Control characters are dropped, so callers must turn tabs and line ends into RTF words
    // first.
    if (c < 0x20 || c == 0x7F)
        return;
    if (c < 0x80) {
        rtf += char(c);
        return;
    }
    const auto byte = Cp1250::fromUnicode(char32_t(c));
    if (!byte) {
        appendUnicode(rtf, c);
    } else if (storableIn(*byte, LibrarySection::Body)) {
        rtf += char(*byte);
    } else {
        char hex[8]; // 0xFA and 0xFF, which end a record
        std::snprintf(hex, sizeof hex, "\\'%02x", unsigned(*byte));
        rtf += hex;
    }
}

} // namespace

void appendRtfText(std::string& rtf, QStringView text) {
    for (const QChar ch : text)
        appendCharacter(rtf, ch);
}

Result<std::string> plainTextToRtf(std::string_view utf8) {
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    if (const auto bad = firstNonUtf8(utf8))
        return FormatError{std::int64_t(*bad), "not valid UTF-8"};
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // CR LF must go first, or each pair would become two line ends.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1); // the end of the last line ends no paragraph of its own
    std::string rtf;
    rtf.reserve(utf8.size() + utf8.size() / 8);
    qsizetype from = 0;
    // The extra step past the end writes the last piece, which has no break after it.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\t')
            continue;
        appendRtfText(rtf, QStringView(text).mid(from, i - from));
        if (i < text.size())
            rtf += text[i] == u'\t' ? "\\tab " : "\\par\r\n";
        from = i + 1;
    }
    return rtf;
}
