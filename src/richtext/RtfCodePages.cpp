/*
 * Turns the bytes of a text run into Unicode by one of three routes: glyph tables for symbol
 * fonts, the program's own table for code page 1250, and Qt decoders for other pages. forCharset
 * and glyphsFor supply the code page and glyph set that decode takes, and a glyph set outranks the
 * code page. Decoders are built on first use and kept in m_decoders as long as the object lives. A
 * run is decoded with no memory of the one before, so it must not end in the middle of a
 * double-byte character.
 */
#include "richtext/RtfCodePages.h"

#include "library/Cp1250.h"

#include <QByteArray>

namespace {

// Adobe Symbol glyphs 0x20..0xFF; 0 where the font has no character of its own.
constexpr char16_t symbolTable[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2, 0x2032, 0x2264,
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// The Wingdings glyphs that documents use as list bullets and marks.
char16_t wingdings(unsigned char b) {
    // Zero tells decodeGlyphs that the byte has no entry here, so that it falls back to a private
    // use character.
    switch (b) {
    case 0x4A:
        return 0x263A;
    case 0x4C:
        return 0x2639;
    case 0x6C:
        return 0x25CF;
    case 0x6E:
        return 0x25A0;
    case 0x6F:
        return 0x25A1;
    case 0x71:
        return 0x2751;
    case 0x75:
        return 0x25C6;
    case 0x76:
        return 0x2756;
    case 0x77:
        return 0x2B25;
    case 0x9F:
        return 0x2022;
    case 0xA1:
        return 0x25CB;
    case 0xA7:
        return 0x25AA;
    case 0xA8:
        return 0x25FB;
    case 0xD8:
        return 0x27A2;
    case 0xE0:
        return 0x2192;
    case 0xFB:
        return 0x2718;
    case 0xFC:
        return 0x2714;
    default:
        return 0;
    }
}

// ITC Zapf Dingbats: mostly the Dingbats block in glyph order.
char16_t dingbats(unsigned char b) {
    // Several of these bytes also lie inside a range below, so they must be settled first: 0x48
    // would otherwise become 0x2701 + 0x27 = 0x2728 instead of the star 0x2605.
    switch (b) {
    case 0x20:
        return 0x0020;
    case 0x25:
        return 0x260E;
    case 0x2A:
        return 0x261B;
    case 0x2B:
        return 0x261E;
    case 0x48:
        return 0x2605;
    case 0x6C:
        return 0x25CF;
    case 0x6E:
        return 0x25A0;
    case 0x73:
        return 0x25B2;
    case 0x74:
        return 0x25BC;
    case 0x75:
        return 0x25C6;
    case 0x77:
        return 0x25D7;
    case 0xA8:
        return 0x2663;
    case 0xA9:
        return 0x2666;
    case 0xAA:
        return 0x2665;
    case 0xAB:
        return 0x2660;
    case 0xD5:
        return 0x2192;
    case 0xD6:
        return 0x2194;
    case 0xD7:
        return 0x2195;
    default:
        break;
    }
    // Within a row, characters follow one another as the bytes do: 0xB8 lies in the row from 0xB6
    // and gives 0x2776 + 2 = 0x2778. Bytes in no row, such as 0x7F or 0xF0, give 0.
    const struct {
        unsigned char first, last;
        char16_t to;
    } ranges[] = {{0x21, 0x7E, 0x2701}, {0x80, 0x8D, 0x2768}, {0xA1, 0xA7, 0x2761},
                  {0xAC, 0xB5, 0x2460}, {0xB6, 0xD4, 0x2776}, {0xD8, 0xEF, 0x2798},
                  {0xF1, 0xFE, 0x27B1}};
    for (const auto& r : ranges) {
        if (b >= r.first && b <= r.last)
            return char16_t(r.to + (b - r.first));
    }
    return 0;
}

// Glyphs without a character of their own keep their number in the private use area, as
// Windows does for symbol fonts.
void decodeGlyphs(std::string_view bytes, RtfCodePages::Glyphs glyphs, QString& out) {
    // One character comes out for each byte, so the size is known before the loop writes through
    // the raw pointer.
    out.resize(qsizetype(bytes.size()));
    QChar* to = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char16_t ch = 0;
        if (glyphs == RtfCodePages::Glyphs::Wingdings)
            ch = wingdings(b);
        else if (glyphs == RtfCodePages::Glyphs::Dingbats)
            ch = dingbats(b);
        else if (glyphs == RtfCodePages::Glyphs::Symbol && b >= 0x20)
            ch = symbolTable[b - 0x20];
        // Bytes below 0x20 stay as they are, so a tab remains a tab in a symbol font; the unlisted
        // Wingdings byte 0x41 becomes 0xF041.
        if (ch == 0)
            ch = b < 0x20 ? char16_t(b) : char16_t(0xF000 + b);
        *to++ = QChar(ch);
    }
}

void decodeCp1250(std::string_view bytes, QString& out) {
    out.resize(qsizetype(bytes.size()));
    QChar* to = out.data();
    for (char c : bytes)
        *to++ = QChar(Cp1250::toUnicode(static_cast<unsigned char>(c)));
}

bool isPrintableAscii(std::string_view bytes) {
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// The name QStringDecoder is opened with. Page 1250 is absent because decode handles it before a
// decoder is looked up; 0, 1252 and numbers not listed share windows-1252.
const char* icuName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 874:
        return "windows-874";
    case 932:
        return "windows-31j";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10081:
        return "x-mac-turkish";
    case 10029:
        return "x-mac-ce";
    case 65001:
        return "UTF-8";
    default:
        return "windows-1252";
    }
}

} // namespace

// Charsets 77 to 89 are the Macintosh ones; 83 and 84 give the same Windows pages as 177 and 178.
// A result of 0 has to be replaced by the document's page before decode, which would read it as
// windows-1252.
int RtfCodePages::forCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return symbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 1255;
    case 84:
        return 1256;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 874;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// The face name is tried before the charset, so a font called Symbol gets its table even when its
// charset is 0.
RtfCodePages::Glyphs RtfCodePages::glyphsFor(int charset, const QString& faceName) {
    QString face = faceName;
    // Makes "Zapf Dingbats" and "ZapfDingbats" equal for the tests below.
    face.remove(u' ');
    if (face.startsWith(u"Wingdings", Qt::CaseInsensitive))
        return Glyphs::Wingdings;
    if (face.startsWith(u"ZapfDingbats", Qt::CaseInsensitive) ||
        face.compare(u"Dingbats", Qt::CaseInsensitive) == 0)
        return Glyphs::Dingbats;
    // Symbol must match in full, so that a longer name such as Symbola is not taken for it by
    // name.
    if (face.compare(u"Symbol", Qt::CaseInsensitive) == 0 ||
        face.startsWith(u"SymbolMT", Qt::CaseInsensitive))
        return Glyphs::Symbol;
    return charset == 2 ? Glyphs::Symbol : Glyphs::None;
}

QString RtfCodePages::decode(std::string_view bytes, int codePage, Glyphs glyphs) {
    QString out;
    decode(bytes, codePage, glyphs, out);
    return out;
}

void RtfCodePages::decode(std::string_view bytes, int codePage, Glyphs glyphs, QString& out) {
    if (glyphs != Glyphs::None) {
        decodeGlyphs(bytes, glyphs, out);
        return;
    }
    // forCharset gives this page for charset 2, and icuName has no name for it, so it must be
    // caught before the decoders.
    if (codePage == symbolCodePage) {
        decodeGlyphs(bytes, Glyphs::Symbol, out);
        return;
    }
    if (codePage == 1250) {
        decodeCp1250(bytes, out);
        return;
    }
    const Decoder& d = decoderFor(codePage);
    const QByteArrayView in(bytes.data(), qsizetype(bytes.size()));
    // A single byte outside 0x20 to 0x7E, even a tab, sends the whole run through the decoder.
    if (d.printableAscii && isPrintableAscii(bytes)) {
        // resize(0) keeps the buffer's memory for the append, where clear() would free it.
        out.resize(0);
        out.append(QLatin1StringView(in));
        return;
    }
    // requiredSpace is an upper bound, so double-byte text leaves unused room at the end.
    // appendToBuffer returns where it stopped, and truncating there removes the leftover
    // characters.
    out.resize(d.decoder->requiredSpace(in.size()));
    const QChar* end = d.decoder->appendToBuffer(out.data(), in);
    out.truncate(end - out.constData());
}

// The reference returned stays valid while later pages are added, because std::map does not move
// its elements.
const RtfCodePages::Decoder& RtfCodePages::decoderFor(int codePage) {
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second;
    Decoder d;
    // Stateless keeps an incomplete byte pair at the end of one run from being joined to the start
    // of the next.
    d.decoder =
        std::make_unique<QStringDecoder>(icuName(codePage), QStringConverter::Flag::Stateless);
    // An encoding name the installed Qt does not know gives an invalid decoder. The replacement is
    // stored under the page asked for, so the failed lookup is not repeated.
    if (!d.decoder->isValid())
        d.decoder =
            std::make_unique<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
    // Most code pages leave printable ASCII as it is, and such runs need no decoder; the
    // decoder itself says which do.
    QByteArray ascii;
    QString expected;
    // Puts the 95 characters from 0x20 to 0x7E into both forms; c ends at 0x7F, which still fits a
    // signed char.
    for (char c = 0x20; c <= 0x7E; ++c) {
        ascii.append(c);
        expected.append(QChar(c));
    }
    // One differing character turns the shortcut off for the page, for example a byte 0x5C that
    // decodes to a yen sign instead of a backslash.
    d.printableAscii = d.decoder->decode(ascii) == expected;
    return m_decoders.emplace(codePage, std::move(d)).first->second;
}
