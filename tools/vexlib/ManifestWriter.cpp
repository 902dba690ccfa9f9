/*
 * Writes a Manifest as TOML, using the keys that readManifest looks for. manifestToml appends the
 * [library] table, then the entries and the texts in the order of their vectors, and tomlString
 * picks the quoting of each value. Nothing is validated here, and an optional field without a
 * value leaves no line.
 */
#include "ManifestWriter.h"

#include <cstdio>

namespace {

// In UTF-8 the C1 controls are the byte C2 followed by 80 to 9F, hence the look at the next byte.
bool isControl(unsigned char c, unsigned char next) {
    return c < 0x20 || c == 0x7F || (c == 0xC2 && next >= 0x80 && next < 0xA0); // C0, DEL, C1
}

std::string basicString(std::string_view utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (isControl(c, next)) {
            const unsigned code = c == 0xC2 ? next : c;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", code);
            out += escape;
            i += c == 0xC2;
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

// Literal strings keep RTF control words readable; they can't hold "'" or controls.
std::string tomlString(std::string_view utf8) {
    // Only a text with a backslash gains from the literal form: {\rtf1} becomes '{\rtf1}', while
    // it's \b has to become "it's \\b".
    bool literal =
        utf8.find('\\') != std::string_view::npos && utf8.find('\'') == std::string_view::npos;
    for (std::size_t i = 0; literal && i < utf8.size(); ++i) {
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        literal = !isControl(static_cast<unsigned char>(utf8[i]), next);
    }
    return literal ? "'" + std::string(utf8) + "'" : basicString(utf8);
}

void line(std::string& out, const char* key, std::string_view value) {
    out += key;
    out += " = ";
    out += tomlString(value);
    out += '\n';
}

void optionalLine(std::string& out, const char* key, const std::optional<ManifestValue>& v) {
    if (v)
        line(out, key, v->text);
}

// These names must match kKinds in Manifest.cpp, or the manifest cannot be read back.
const char* kindName(TextKind kind) {
    switch (kind) {
    case TextKind::Rtf:
        return "rtf";
    case TextKind::Plain:
        return "plain";
    case TextKind::Raw:
        return "raw";
    case TextKind::Markdown:
        return "markdown";
    case TextKind::Text:
        return "text";
    }
    return "";
}

} // namespace

std::string manifestToml(const Manifest& m) {
    // The library's keys must precede the first [[entry]], because TOML gives a key to the nearest
    // table header above it.
    std::string out = "[library]\n";
    line(out, "kind", m.kind == LibraryKind::Help ? "help" : "library");
    line(out, "version", m.version.text);
    line(out, "date", m.date.text);
    line(out, "name", m.name.text);
    optionalLine(out, "count", m.count);
    line(out, "picture", m.picture.text);
    for (const ManifestEntry& e : m.entries) {
        out += "\n[[entry]]\n";
        line(out, "name", e.name.text);
        line(out, "code", e.code.text);
        optionalLine(out, "flag", e.flag);
    }
    for (const ManifestText& t : m.texts) {
        out += "\n[[text]]\n";
        if (t.separator) {
            out += "separator = true\n";
            // The reader refuses any other key beside separator.
            continue;
        }
        line(out, "code", t.code.text);
        line(out, "kind", kindName(t.kind));
        line(out, "file", t.file.text);
        optionalLine(out, "heading", t.heading);
        optionalLine(out, "maker", t.maker);
        optionalLine(out, "note", t.note);
        optionalLine(out, "type", t.type);
        optionalLine(out, "tip", t.tip);
    }
    return out;
}
