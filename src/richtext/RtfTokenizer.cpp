/*
 * Cuts RTF bytes into tokens with one position that only moves forward. Names and texts are views
 * into the input, which must therefore outlive the tokens. next() chooses by the first character
 * and leaves backslashes to readControl(), which passes on to readHex() and readNumber().
 * skipGroup() goes through readControl() as well, so both ways of reading agree on where an escape
 * ends.
 */
#include "richtext/RtfTokenizer.h"

#include <limits>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool endsText(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\0';
}

} // namespace

int RtfTokenizer::hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfTokenizer::Token RtfTokenizer::next() {
    Token t;
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
            continue;
        }
        if (c == '{') {
            ++m_pos;
            t.kind = Kind::GroupStart;
            return t;
        }
        if (c == '}') {
            ++m_pos;
            t.kind = Kind::GroupEnd;
            return t;
        }
        if (c == '\\')
            return readControl();
        // c is none of the characters that end a text, so the run holds at least one byte and the
        // position moves on.
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && !endsText(m_in[m_pos]))
            ++m_pos;
        t.kind = Kind::Text;
        t.text = m_in.substr(start, m_pos - start);
        return t;
    }
    return t;
}

RtfTokenizer::Token RtfTokenizer::readControl() {
    Token t;
    ++m_pos; // the backslash
    // A lone backslash at the end of the input gives an End token.
    if (m_pos >= m_in.size())
        return t;
    const char c = m_in[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'')
            return readHex();
        // Escaped braces and backslashes come out here as symbols, so they never open or close a
        // group. Of a CR LF after a backslash only the CR is taken; next() drops the LF.
        t.kind = Kind::ControlSymbol;
        // A backslash before a line end is an old way of writing \par.
        t.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return t;
    }
    const std::size_t start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
        ++m_pos;
    t.kind = Kind::ControlWord;
    // Only the stored name is cut to the limit. The whole word has been passed over, so its tail
    // does not turn up as text.
    t.name = m_in.substr(start, std::min(m_pos - start, maxNameLength));
    t.param = readNumber(t.hasParam);
    // One space belongs to the control word as its delimiter; a second one is text.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ')
        ++m_pos;
    if (t.name == "bin") {
        // A missing or negative count takes no bytes.
        const std::size_t want = t.hasParam && t.param > 0 ? std::size_t(t.param) : 0;
        const std::size_t n = std::min(want, m_in.size() - m_pos);
        t.kind = Kind::Binary;
        t.text = m_in.substr(m_pos, n);
        m_pos += n;
    }
    return t;
}

std::int32_t RtfTokenizer::readNumber(bool& hasParam) {
    hasParam = false;
    bool negative = false;
    // A minus sign counts only before a digit: \li-720 gives -720, while in \b-x the "-x" is left
    // as text.
    if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        hasParam = true;
        // Clamping at each digit keeps the product within 64 bits however long the number is:
        // 99999999999 ends as 2147483647.
        value = std::min(limit, value * 10 + (m_in[m_pos] - '0'));
        ++m_pos;
    }
    return std::int32_t(negative ? -value : value);
}

RtfTokenizer::Token RtfTokenizer::readHex() {
    // Two characters always belong to the escape, even when they are not hex digits, as
    // other readers agree; a brace or backslash is never swallowed.
    Token t;
    t.kind = Kind::HexByte;
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        if (m_pos >= m_in.size() || m_in[m_pos] == '\\' || m_in[m_pos] == '{' ||
            m_in[m_pos] == '}') {
            t.valid = false;
            break;
        }
        const int digit = hexValue(m_in[m_pos++]);
        if (digit < 0)
            t.valid = false;
        // \'e9 gives 14 * 16 + 9 = 233; \'4g gives 64 with valid false.
        value = value * 16 + (digit < 0 ? 0 : digit);
    }
    t.byte = static_cast<unsigned char>(value);
    return t;
}

// Escaped braces do not change the depth, and an unclosed group ends with the input.
void RtfTokenizer::skipGroup() {
    int depth = 1;
    while (depth > 0 && m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        if (c == '{') {
            ++depth;
            ++m_pos;
        } else if (c == '}') {
            --depth;
            ++m_pos;
        } else if (c == '\\') {
            // Control words are read whole so \binN can take its bytes.
            const Token t = readControl();
            (void)t;
        } else {
            ++m_pos;
        }
    }
}
