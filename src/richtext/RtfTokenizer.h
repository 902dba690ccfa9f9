#pragma once

#include <cstdint>
#include <string_view>

// Splits RTF bytes into tokens. It never reads past the end, keeps control word names and
// numbers within fixed bounds, and takes the bytes of \binN itself, so a caller that skips a
// group is never confused by braces inside binary data.
class RtfTokenizer {
public:
    enum class Kind : std::uint8_t {
        End,
        GroupStart,
        GroupEnd,
        ControlWord,   // name, hasParam, param
        ControlSymbol, // symbol: the character after the backslash
        HexByte,       // byte (a malformed escape has valid == false)
        Text,          // text: bytes up to the next backslash, brace or line end
        Binary,        // text: the bytes of \binN (fewer when the input ends first)
    };

    struct Token {
        Kind kind = Kind::End;
        std::string_view name;
        std::string_view text;
        std::int32_t param = 0;
        bool hasParam = false;
        bool valid = true;
        char symbol = 0;
        unsigned char byte = 0;
    };

    static constexpr std::size_t maxNameLength = 32;

    // The value of a hexadecimal digit, or -1.
    static int hexValue(char c);

    explicit RtfTokenizer(std::string_view input) : m_in(input) {}

    Token next();
    // Skips to just after the brace that closes the group whose opening brace was just read.
    void skipGroup();
    std::size_t offset() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_in.size(); }

private:
    Token readControl();
    Token readHex();
    std::int32_t readNumber(bool& hasParam);

    std::string_view m_in;
    std::size_t m_pos = 0;
};
