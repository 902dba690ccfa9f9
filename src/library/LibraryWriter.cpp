/*
 * Builds the bytes of a library file in memory, in one forward pass: magic and header fields, then
 * the index, then the body. Every text goes through encodeForSection, which turns each decoded
 * character into its stored byte and refuses one that has no stored form or whose stored byte is a
 * marker in that section. The markers themselves and the zero padding are appended raw, after the
 * texts around them have been checked. The first part that does not fit ends the pass with an
 * error, and the bytes gathered so far are dropped.
 */
#include "library/LibraryWriter.h"

#include "library/Cp1250.h"
#include "library/Markers.h"
#include "library/TextSubstitution.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Compares the stored byte, not the decoded character, because markers are recognised before
// decoding. The header also bars IndexEnd: the first one in the file ends the index, so one in a
// header field would end it too early.
bool isMarkerOf(unsigned char stored, LibrarySection section) {
    auto any = [stored](std::initializer_list<unsigned char> markers) {
        for (unsigned char m : markers) {
            if (m == stored)
                return true;
        }
        return false;
    };
    switch (section) {
    case LibrarySection::Header:
        return any({Marker::HeaderField, Marker::HeaderEnd, Marker::IndexEnd});
    case LibrarySection::IndexName:
        return any({Marker::Record, Marker::IndexEnd});
    case LibrarySection::IndexTail:
        return any({Marker::IndexEnd});
    case LibrarySection::Body:
        return any({Marker::ItemEnd, Marker::UpdateSeparator});
    }
    // A value outside the enumeration counts as a marker, so storableIn refuses everything for it.
    return true;
}

const char* sectionName(LibrarySection section) {
    switch (section) {
    case LibrarySection::Header:
        return "the header";
    case LibrarySection::IndexName:
        return "an item name";
    case LibrarySection::IndexTail:
        return "an item code or flag";
    case LibrarySection::Body:
        return "an item text";
    }
    return "";
}

// A printable character gives "'A' (U+0041)"; a control character gives only its number, as
// "U+000A" for a line feed, to keep it out of the message.
std::string describe(unsigned char decoded) {
    const char16_t ch = Cp1250::toUnicode(decoded);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(ch));
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return hex;
    return "'" + QString(QChar(ch)).toStdString() + "' (" + hex + ")";
}

// The inner offset counts within one field, not within the file, so it is replaced by -1 and the
// field's name leads the message instead.
FormatError fieldError(const std::string& what, const FormatError& inner) {
    return {-1, what + ": " + inner.message};
}

// The length is that of the decoded text, one byte a character; npos as maxChars means no limit.
Result<std::string> checkedField(const std::string& what, const std::string& text,
                                 std::size_t maxChars, LibrarySection section) {
    if (text.size() > maxChars)
        return FormatError{-1, what + " has " + std::to_string(text.size()) +
                                   " characters; at most " + std::to_string(maxChars) + " fit"};
    auto stored = encodeForSection(text, section);
    if (!stored)
        return fieldError(what, stored.error());
    return stored;
}

} // namespace

bool storableIn(unsigned char decoded, LibrarySection section) {
    const auto stored = TextSubstitution::encode(decoded);
    return stored && !isMarkerOf(*stored, section);
}

Result<std::string> encodeForSection(const std::string& decoded, LibrarySection section) {
    std::string out(decoded.size(), '\0');
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(decoded[i]);
        if (!storableIn(c, section))
            return FormatError{std::int64_t(i), "character " + describe(c) +
                                                    " cannot be stored in " + sectionName(section)};
        // Dereferencing is valid here because storableIn has just found a stored form for the same
        // character.
        out[i] = static_cast<char>(*TextSubstitution::encode(c));
    }
    return out;
}

Result<QByteArray> writeLibrary(const LibrarySource& src) {
    QByteArray out("VEX-DATA");
    out.append(char(Marker::HeaderField));
    // The order of this table is the order in the file.
    const struct {
        const char* what;
        const std::string& text;
        std::size_t max;
    } fields[] = {{"library version", src.libraryVersion, Limits::VersionChars},
                  {"release date", src.releaseDate, Limits::DateChars},
                  {"library name", src.libraryName, Limits::NameChars},
                  {"item count", src.itemCountText, Limits::CountChars}};
    for (const auto& f : fields) {
        auto stored = checkedField(f.what, f.text, f.max, LibrarySection::Header);
        if (!stored)
            return stored.error();
        out.append(stored.value().data(), qsizetype(stored.value().size()));
        out.append(char(Marker::HeaderField));
    }
    // The last header field has no length limit and closes with HeaderEnd where the four before it
    // close with HeaderField.
    auto picture =
        checkedField("picture number", src.pictureField, std::string::npos, LibrarySection::Header);
    if (!picture)
        return picture.error();
    out.append(picture.value().data(), qsizetype(picture.value().size()));
    out.append(char(Marker::HeaderEnd));

    for (std::size_t i = 0; i < src.entries.size(); ++i) {
        const auto& e = src.entries[i];
        const std::string what = "index entry " + std::to_string(i + 1);
        // Line breaks are no markers of the index, so encodeForSection would not stop them for
        // that reason; they need a check of their own.
        if (e.name.find_first_of("\r\n") != std::string::npos)
            return FormatError{-1, what + ": a name cannot hold a line break"};
        auto name =
            checkedField(what + " name", e.name, Limits::ItemNameChars, LibrarySection::IndexName);
        if (!name)
            return name.error();
        // With exactly four code characters and one flag, the stored tail has five bytes, which
        // the fixed positions t[0] to t[4] below rely on.
        if (e.code.size() != Limits::CodeChars)
            return FormatError{-1, what + ": the code must have exactly 4 characters"};
        auto tail =
            checkedField(what + " code and flag", e.code + e.flag, 5, LibrarySection::IndexTail);
        if (!tail)
            return tail.error();
        const std::string& t = tail.value();
        out.append(name.value().data(), qsizetype(name.value().size()));
        // For code "AB12" the stored code bytes take positions 2 to 5 and the flag position 7. The
        // length is passed to append because the zeros inside would otherwise end the string.
        const char record[11] = {char(Marker::Record), 0, t[0], t[1], t[2], t[3], 0, t[4], 0, 0, 0};
        out.append(record, 11);
    }
    out.append(char(Marker::IndexEnd));

    // One filler byte always stands between IndexEnd and the first text; it is encoded as body
    // text, so it cannot be ItemEnd or UpdateSeparator.
    auto filler = encodeForSection(std::string(1, src.filler), LibrarySection::Body);
    if (!filler)
        return fieldError("filler byte", filler.error());
    out.append(filler.value()[0]);
    for (std::size_t i = 0; i < src.body.size(); ++i) {
        const auto& t = src.body[i];
        // A separator is one raw byte without ItemEnd; its code and content are ignored. It still
        // counts in the numbering of error messages.
        if (t.separator) {
            out.append(char(Marker::UpdateSeparator));
            continue;
        }
        const std::string what = "text " + std::to_string(i + 1) + " [" + t.code + "]";
        if (t.code.size() != Limits::CodeChars)
            return FormatError{-1, what + ": the code must have exactly 4 characters"};
        auto stored = encodeForSection("[" + t.code + "]" + t.content, LibrarySection::Body);
        if (!stored)
            return fieldError(what, stored.error());
        out.append(stored.value().data(), qsizetype(stored.value().size()));
        out.append(char(Marker::ItemEnd));
    }
    return out;
}
