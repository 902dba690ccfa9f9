#pragma once

#include <QString>
#include <QStringDecoder>
#include <map>
#include <memory>
#include <string_view>

// Turns the 8-bit bytes of an RTF document into text by Windows code page number. Runs of
// bytes are decoded whole, so the two bytes of a double-byte character survive. The symbol
// fonts have no code page: their bytes are glyph numbers, mapped here to the characters they
// draw.
class RtfCodePages {
public:
    enum class Glyphs { None, Symbol, Wingdings, Dingbats };

    static constexpr int symbolCodePage = 42;

    // The code page a font's \fcharset asks for, or 0 when it defers to the document's.
    static int forCharset(int charset);
    // Which glyph table a font uses: by a well-known symbol face name; any other font of
    // charset 2 is taken for Symbol, by far the most common one (list bullets).
    static Glyphs glyphsFor(int charset, const QString& faceName);

    QString decode(std::string_view bytes, int codePage, Glyphs glyphs = Glyphs::None);
    // The same into out, which is replaced; a buffer reused this way saves an allocation for
    // every run of text.
    void decode(std::string_view bytes, int codePage, Glyphs glyphs, QString& out);

private:
    struct Decoder {
        std::unique_ptr<QStringDecoder> decoder;
        bool printableAscii = false; // bytes 0x20..0x7E are their own characters
    };
    const Decoder& decoderFor(int codePage);

    std::map<int, Decoder> m_decoders;
};
