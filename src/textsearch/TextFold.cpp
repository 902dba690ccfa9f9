/*
 * Folds by lookup in one table of 65536 bytes, which foldOne fills at first use. Texts and queries
 * share it and differ only where a character is Unknown, which a query turns into Unmatchable.
 */
#include "textsearch/TextFold.h"

#include "library/Cp1250.h"

#include <QChar>
#include <QString>
#include <array>

namespace {

char asciiLower(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? char(ch - u'A' + u'a') : char(ch);
}

bool isAsciiLetter(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

unsigned char foldOne(char16_t u) {
    if (u < 0x80) {
        if (u < 0x20 || u == 0x7F)
            return ' '; // line ends and tabs, and controls no text shows
        return static_cast<unsigned char>(asciiLower(u));
    }
    const QChar ch(u);
    // Each half of a surrogate pair is folded alone, so the pair takes two bytes and positions
    // stay equal.
    if (ch.isSurrogate())
        return TextFold::Unknown;
    if (ch.isSpace())
        return ' ';
    // Letters with a diacritic decompose to a Latin letter and the marks.
    const QString parts = ch.decomposition();
    // Only the first unit counts: "ž" decomposes to "z" and a caron, and folds to "z".
    if (!parts.isEmpty() && isAsciiLetter(parts.front().unicode()))
        return static_cast<unsigned char>(asciiLower(parts.front().unicode()));
    // The stroke of these letters is no combining mark, so they do not decompose and need their
    // own cases.
    switch (u) {
    case u'Ł':
    case u'ł':
        return 'l';
    case u'Đ':
    case u'đ':
        return 'd';
    default:
        break;
    }
    // Lower case is taken first, so both cases of a letter get the same byte.
    if (const auto byte = Cp1250::fromUnicode(ch.toLower().unicode()))
        return *byte;
    return TextFold::Unknown;
}

const std::array<unsigned char, 65536>& table() {
    static const std::array<unsigned char, 65536> folded = [] {
        std::array<unsigned char, 65536> t{};
        // The counter is wider than char16_t, which would wrap from 65535 to 0 and never end the
        // loop.
        for (std::size_t u = 0; u < t.size(); ++u)
            t[u] = foldOne(char16_t(u));
        return t;
    }();
    return folded;
}

} // namespace

namespace TextFold {

unsigned char textByte(char16_t ch) {
    return table()[ch];
}

unsigned char queryByte(char16_t ch) {
    const unsigned char b = table()[ch];
    return b == Unknown ? Unmatchable : b;
}

// Writes no terminating zero; the caller provides room for text.size() bytes.
void foldText(QStringView text, char* out) {
    const auto& t = table();
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(t[in[i]]);
}

std::string foldText(QStringView text) {
    std::string out(std::size_t(text.size()), '\0');
    foldText(text, out.data());
    return out;
}

std::string foldQuery(QStringView text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar ch : text)
        out.push_back(char(queryByte(ch.unicode())));
    return out;
}

} // namespace TextFold
