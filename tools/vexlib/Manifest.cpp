/*
 * Parses a library manifest from TOML into a Manifest, checking its keys and value types and
 * stopping at the first fault. readManifest loads the bytes and lets toml++ build the tree;
 * ManifestReader then walks that tree, header first, then entries, then texts, copying the strings
 * out. OffsetMap turns toml++'s positions back into byte offsets, both for messages and for the
 * offset kept beside each value. The map only views the loaded bytes, so they must stay alive
 * while reading; the finished Manifest owns its strings.
 */
#include "Manifest.h"

#include "library/FileBytes.h"

#include <QString>
#include <initializer_list>
#include <toml++/toml.h>

namespace {

// Byte offsets from toml++'s line and column (counted in code points).
class OffsetMap {
public:
    // Records where each line begins: "a\nbc\n" gives 0, 2 and 5. The start after a final newline
    // lets a position at the very end of the text resolve too.
    explicit OffsetMap(std::string_view text) : m_text(text) {
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                m_lineStarts.push_back(i + 1);
        }
    }
    // Walks from the start of the line, one code point per column, since a character can take
    // several bytes. In a="é" the closing quote is column 5 but byte 5, not 4, because é takes two
    // bytes. Gives -1, the mark for no particular place, when the line is 0 or past the last one.
    std::int64_t offset(const toml::source_position& at) const {
        if (at.line == 0 || at.line > m_lineStarts.size())
            return -1;
        std::size_t pos = m_lineStarts[at.line - 1];
        for (toml::source_index col = 1; col < at.column && pos < m_text.size(); ++col) {
            ++pos;
            while (pos < m_text.size() && (static_cast<unsigned char>(m_text[pos]) & 0xC0) == 0x80)
                ++pos;
        }
        return std::int64_t(pos);
    }

private:
    std::string_view m_text;
    std::vector<std::size_t> m_lineStarts;
};

// The checks return a Failure when something is wrong and nothing when all is well, so "if (auto f
// = ...) return f;" hands the first fault up to read().
class ManifestReader {
public:
    ManifestReader(std::string path, std::string_view text)
        : m_path(std::move(path)), m_map(text) {}

    Outcome<Manifest> read(const toml::table& root);

private:
    Failure fail(const toml::source_region& at, std::string message) const {
        return {m_path, m_map.offset(at.begin), std::move(message)};
    }
    std::optional<Failure> unknownKeys(const toml::table& t, const std::string& where,
                                       std::initializer_list<std::string_view> known) const;
    std::optional<Failure> readString(const toml::table& t, const std::string& where,
                                      std::string_view key,
                                      std::optional<ManifestValue>& out) const;
    std::optional<Failure> required(const toml::table& t, const std::string& where,
                                    std::string_view key, ManifestValue& out) const;
    std::optional<Failure> tables(const toml::table& root, std::string_view key,
                                  std::vector<const toml::table*>& out) const;
    std::optional<Failure> header(const toml::table& root, Manifest& m) const;
    std::optional<Failure> entry(const toml::table& t, std::size_t n, Manifest& m) const;
    std::optional<Failure> text(const toml::table& t, std::size_t n, Manifest& m) const;

    std::string m_path;
    OffsetMap m_map;
};

// Catches misspelt optional keys, which would otherwise be ignored in silence, since the lookups
// ask only for names they know. The message points at the key, not its value.
std::optional<Failure>
ManifestReader::unknownKeys(const toml::table& t, const std::string& where,
                            std::initializer_list<std::string_view> known) const {
    for (auto&& [key, value] : t) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || key.str() == k;
        if (!ok)
            return fail(key.source(), where + ": unknown key \"" + std::string(key.str()) + "\"");
    }
    return std::nullopt;
}

std::optional<Failure> ManifestReader::readString(const toml::table& t, const std::string& where,
                                                  std::string_view key,
                                                  std::optional<ManifestValue>& out) const {
    // An absent key is no fault here and leaves out as it was; callers that need the key go
    // through required().
    const toml::node* node = t.get(key);
    if (!node)
        return std::nullopt;
    const auto* s = node->as_string();
    // Nothing is converted: version = 5 fails, version = "5" passes.
    if (!s)
        return fail(node->source(),
                    where + ": " + std::string(key) + " must be a string in quotes");
    out = ManifestValue{s->get(), m_map.offset(node->source().begin)};
    return std::nullopt;
}

std::optional<Failure> ManifestReader::required(const toml::table& t, const std::string& where,
                                                std::string_view key, ManifestValue& out) const {
    std::optional<ManifestValue> value;
    if (auto f = readString(t, where, key, value))
        return f;
    // A missing key has no position of its own, so the message points at the table that should
    // hold it. An empty string counts as present.
    if (!value)
        return fail(t.source(), where + ": " + std::string(key) + " is missing");
    out = *value;
    return std::nullopt;
}

// Collects the tables of an array such as [[entry]] in file order; an absent key adds nothing. The
// pointers lead into root, which must outlive them. An inline array of tables passes as well, but
// a single [entry] table does not.
std::optional<Failure> ManifestReader::tables(const toml::table& root, std::string_view key,
                                              std::vector<const toml::table*>& out) const {
    const toml::node* node = root.get(key);
    if (!node)
        return std::nullopt;
    const auto* array = node->as_array();
    if (!array)
        return fail(node->source(),
                    std::string(key) + " must be written as [[" + std::string(key) + "]] tables");
    for (const toml::node& element : *array) {
        const auto* table = element.as_table();
        if (!table)
            return fail(element.source(), std::string(key) + " must be written as [[" +
                                              std::string(key) + "]] tables");
        out.push_back(table);
    }
    return std::nullopt;
}

std::optional<Failure> ManifestReader::header(const toml::table& root, Manifest& m) const {
    // Null both when the key is absent and when it holds something other than a table, so both
    // cases give the same message.
    const toml::table* lib = root.get_as<toml::table>("library");
    if (!lib)
        return fail(root.source(), "the [library] table is missing");
    const std::string where = "[library]";
    if (auto f = unknownKeys(*lib, where, {"kind", "version", "date", "name", "count", "picture"}))
        return f;
    std::optional<ManifestValue> kind;
    if (auto f = readString(*lib, where, "kind", kind))
        return f;
    if (kind && kind->text != "library" && kind->text != "help")
        return Failure{m_path, kind->offset, where + ": kind must be \"library\" or \"help\""};
    // An absent kind means a library.
    m.kind = kind && kind->text == "help" ? LibraryKind::Help : LibraryKind::Library;
    for (auto [key, out] : {std::pair{"version", &m.version}, std::pair{"date", &m.date},
                            std::pair{"name", &m.name}, std::pair{"picture", &m.picture}}) {
        if (auto f = required(*lib, where, key, *out))
            return f;
    }
    // The count may be left out; it is kept as text and not compared here with the number of
    // entries.
    return readString(*lib, where, "count", m.count);
}

std::optional<Failure> ManifestReader::entry(const toml::table& t, std::size_t n,
                                             Manifest& m) const {
    // n counts from 1, so the first [[entry]] is "entry 1" in messages.
    const std::string where = "entry " + std::to_string(n);
    if (auto f = unknownKeys(t, where, {"name", "code", "flag"}))
        return f;
    ManifestEntry e;
    if (auto f = required(t, where, "name", e.name))
        return f;
    if (auto f = required(t, where, "code", e.code))
        return f;
    if (auto f = readString(t, where, "flag", e.flag))
        return f;
    m.entries.push_back(std::move(e));
    return std::nullopt;
}

std::optional<Failure> ManifestReader::text(const toml::table& t, std::size_t n,
                                            Manifest& m) const {
    const std::string where = "text " + std::to_string(n);
    ManifestText text;
    text.offset = m_map.offset(t.source().begin);
    // A separator has no other key, so it is settled before the required ones are asked for. A
    // value of false, a non-boolean or a second key in the same table is refused.
    if (const toml::node* sep = t.get("separator")) {
        if (!sep->is_boolean() || !sep->value_or(false) || t.size() != 1)
            return fail(sep->source(), where + ": a separator is written as the one line "
                                               "\"separator = true\"");
        text.separator = true;
        m.texts.push_back(std::move(text));
        return std::nullopt;
    }
    if (auto f = unknownKeys(t, where,
                             {"code", "kind", "file", "heading", "maker", "note", "type", "tip"}))
        return f;
    ManifestValue kind;
    for (auto [key, out] :
         {std::pair{"code", &text.code}, std::pair{"kind", &kind}, std::pair{"file", &text.file}}) {
        if (auto f = required(t, where, key, *out))
            return f;
    }
    static const std::pair<std::string_view, TextKind> kKinds[] = {{"rtf", TextKind::Rtf},
                                                                   {"plain", TextKind::Plain},
                                                                   {"raw", TextKind::Raw},
                                                                   {"markdown", TextKind::Markdown},
                                                                   {"text", TextKind::Text}};
    bool known = false;
    for (const auto& [name, k] : kKinds) {
        if (kind.text == name) {
            text.kind = k;
            known = true;
        }
    }
    if (!known)
        return Failure{m_path, kind.offset,
                       where + ": kind must be \"rtf\", \"plain\", \"raw\", \"markdown\" or "
                               "\"text\""};
    // Optional for the two plain layouts, refused for the rest: a heading beside kind = "rtf"
    // fails at the heading's offset. The check needs text.kind, so the kind must be looked up
    // before this loop.
    for (auto [key, out] : {std::pair{"heading", &text.heading}, std::pair{"maker", &text.maker},
                            std::pair{"note", &text.note}, std::pair{"type", &text.type},
                            std::pair{"tip", &text.tip}}) {
        if (auto f = readString(t, where, key, *out))
            return f;
        if (*out && !isPlainLayout(text.kind))
            return Failure{m_path, (*out)->offset,
                           where + ": only a plain or text item has " + std::string(key)};
    }
    m.texts.push_back(std::move(text));
    return std::nullopt;
}

Outcome<Manifest> ManifestReader::read(const toml::table& root) {
    Manifest m;
    if (auto f = unknownKeys(root, "the manifest", {"library", "entry", "text"}))
        return *f;
    if (auto f = header(root, m))
        return *f;
    // Both arrays are gathered before any element is read, so a malformed "text" key is reported
    // ahead of a fault inside an entry.
    std::vector<const toml::table*> entries, texts;
    if (auto f = tables(root, "entry", entries))
        return *f;
    if (auto f = tables(root, "text", texts))
        return *f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto f = entry(*entries[i], i + 1, m))
            return *f;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (auto f = text(*texts[i], i + 1, m))
            return *f;
    }
    return m;
}

} // namespace

Outcome<Manifest> readManifest(const std::string& path) {
    auto bytes = readWholeFile(QString::fromStdString(path));
    if (!bytes)
        return Failure::in(path, bytes.error());
    const std::string_view text(bytes.value().constData(), std::size_t(bytes.value().size()));
    toml::table root;
    try { // the Debian build of toml++ reports parse errors as exceptions only
        root = toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        // No reader exists yet when parsing fails, so a map is built from the text just to place
        // the message.
        return Failure{path, OffsetMap(text).offset(e.source().begin),
                       std::string(e.description())};
    }
    return ManifestReader(path, text).read(root);
}
