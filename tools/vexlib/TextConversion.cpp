/*
 * Converts texts between UTF-8 and the code page 1250 bytes of a library, refusing what cannot be
 * stored, with its byte offset, instead of replacing it. One decoder, nextCodePoint, feeds the
 * conversions from UTF-8 and the test for UTF-8, while RTF taken as raw bytes is first run through
 * the tokenizer to find its \bin data. Two parallel tables pair the bytes 0xFA and 0xFF with their
 * RTF escapes; both directions use them, so a letter escaped on the way in is a letter again on
 * the way out.
 */
#include "TextConversion.h"

#include "library/Cp1250.h"
#include "richtext/RtfTokenizer.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// kEscapedByte[i] is written as kEscape[i], so the two must keep the same order. Two loops below
// run to a literal 2 and have to change with the tables if a pair is added.
constexpr unsigned char kEscapedByte[] = {0xFA, 0xFF};
constexpr std::string_view kEscape[] = {"\\'fa", "\\'ff"};

// One code point at `pos`, or nothing for a malformed sequence.
bool nextCodePoint(std::string_view s, std::size_t& pos, char32_t& out) {
    // `pos` must lie inside `s`. On failure neither `pos` nor `out` is changed; on success `pos`
    // stands after the sequence.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // The leading bits give the length. 0xC3 is 110 followed by 00011, so two bytes; with 0xBA
    // after it the result is (3 << 6) | 0x3A = 0xFA, "ú". A continuation byte in first place gives
    // 0 and is refused.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (length == 0 || pos + std::size_t(length) > s.size())
        return false;
    char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + std::size_t(i)]);
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. The pair 0xC0 0x80 decodes
    // to 0, below 0x80, and is refused as an overlong form. Surrogates and values above 0x10FFFF
    // are refused too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    pos += std::size_t(length);
    out = cp;
    return true;
}

FormatError invalidUtf8(std::size_t at) {
    return {std::int64_t(at), "not valid UTF-8"};
}

FormatError noByte(std::size_t at, char32_t ch) {
    return {std::int64_t(at), "character " + describeCharacter(ch) + " has no code page 1250 byte"};
}

bool isInfoControl(unsigned char c) {
    return c >= 0x16 && c <= 0x18;
}

std::string hexByte(unsigned char byte) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", unsigned(byte));
    return hex;
}

} // namespace

std::string describeCharacter(char32_t ch) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(ch));
    // Control characters are named by number alone, since printing one could break up the message.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return hex;
    return "'" + QString::fromUcs4(&ch, 1).toStdString() + "' (" + hex + ")";
}

Result<std::string> textFileToCp1250(std::string_view utf8, TextEscapes escapes) {
    std::size_t pos = utf8.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::string out;
    out.reserve(utf8.size());
    while (pos < utf8.size()) {
        // The decoder moves `pos` on, so the start is kept for the error messages.
        const std::size_t at = pos;
        char32_t ch = 0;
        if (!nextCodePoint(utf8, pos, ch))
            return invalidUtf8(at);
        const auto byte = Cp1250::fromUnicode(ch);
        if (!byte)
            return noByte(at, ch);
        if (escapes == TextEscapes::Rtf && isInfoControl(*byte))
            return FormatError{std::int64_t(at), "control character " + describeCharacter(ch) +
                                                     " is kept for the information block"};
        bool escaped = false;
        // With TextEscapes::None the loop does not run, and a byte 0xFA or 0xFF goes on to the
        // storableIn check like any other.
        for (std::size_t i = 0; i < 2 && escapes == TextEscapes::Rtf; ++i) {
            if (*byte == kEscapedByte[i]) {
                out += kEscape[i];
                escaped = true;
            }
        }
        if (escaped)
            continue;
        if (!storableIn(*byte, LibrarySection::Body))
            return FormatError{std::int64_t(at), "character " + describeCharacter(ch) +
                                                     " cannot be stored in an item text"};
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

std::optional<std::size_t> firstNonUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        char32_t ch = 0;
        if (!nextCodePoint(bytes, pos, ch))
            return at;
    }
    return std::nullopt;
}

bool isUtf8(std::string_view bytes) {
    return !firstNonUtf8(bytes);
}

namespace {

// Where the data of each \binN lies, as the reader will skip it.
std::vector<std::pair<std::size_t, std::size_t>> binaryRanges(std::string_view rtf) {
    // The tokenizer reads forwards, so the ranges come out in ascending order without overlap;
    // rtfBytesToBody needs that to get by with a single iterator.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    RtfTokenizer tokens(rtf);
    for (auto t = tokens.next(); t.kind != RtfTokenizer::Kind::End; t = tokens.next()) {
        if (t.kind == RtfTokenizer::Kind::Binary && !t.text.empty()) {
            // The token's text is a view into `rtf`, so the distance between the pointers is its
            // offset.
            const auto begin = std::size_t(t.text.data() - rtf.data());
            ranges.emplace_back(begin, begin + t.text.size());
        }
    }
    return ranges;
}

} // namespace

Result<std::string> rtfBytesToBody(std::string_view bytes) {
    const auto binary = binaryRanges(bytes);
    auto range = binary.begin();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Ranges are half-open and passed ones are dropped for good: with 10 to 14, bytes 10 to 13
        // count as binary, and at 14 the iterator moves on.
        while (range != binary.end() && range->second <= at)
            ++range;
        const bool inBinary = range != binary.end() && range->first <= at;
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const auto escape = std::find(std::begin(kEscapedByte), std::end(kEscapedByte), byte);
        if (escape != std::end(kEscapedByte) && !inBinary) {
            out += kEscape[std::size_t(escape - std::begin(kEscapedByte))];
            continue;
        }
        if (escape != std::end(kEscapedByte))
            return FormatError{std::int64_t(at), "byte 0x" + hexByte(byte) +
                                                     " in \\bin data, which an item text cannot "
                                                     "hold (save pictures as hexadecimal)"};
        if (isInfoControl(byte) || !storableIn(byte, LibrarySection::Body))
            return FormatError{std::int64_t(at),
                               "byte 0x" + hexByte(byte) + " cannot be stored in an item text"};
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

std::string textFileFromCp1250(std::string_view cp1250, TextEscapes escapes) {
    if (escapes == TextEscapes::None)
        return Cp1250::toUtf8(cp1250);
    // The escapes are undone while the text is still code page bytes: "a\'fab" becomes a, 0xFA, b,
    // and the conversion at the end makes "aúb" of it.
    std::string unescaped;
    unescaped.reserve(cp1250.size());
    for (std::size_t pos = 0; pos < cp1250.size();) {
        bool matched = false;
        for (std::size_t i = 0; i < 2 && !matched; ++i) {
            // Only the lower-case spelling that the other direction writes is matched; "\'FA"
            // stays as it stands.
            if (cp1250.substr(pos).starts_with(kEscape[i])) {
                unescaped.push_back(static_cast<char>(kEscapedByte[i]));
                pos += kEscape[i].size();
                matched = true;
            }
        }
        if (!matched)
            unescaped.push_back(cp1250[pos++]);
    }
    return Cp1250::toUtf8(unescaped);
}

// Unlike textFileToCp1250, this writes no escapes, so a character either fits the section as one
// byte or is refused. A leading byte order mark is not skipped; having no byte, it is an error.
Result<std::string> fieldToCp1250(std::string_view utf8, LibrarySection section) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        char32_t ch = 0;
        if (!nextCodePoint(utf8, pos, ch))
            return invalidUtf8(at);
        const auto byte = Cp1250::fromUnicode(ch);
        if (!byte)
            return noByte(at, ch);
        if (!storableIn(*byte, section))
            return FormatError{std::int64_t(at),
                               "character " + describeCharacter(ch) + " cannot be stored here"};
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}
