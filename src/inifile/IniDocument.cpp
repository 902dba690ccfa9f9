/*
 * Splits INI bytes into lines, looks keys up by scanning those lines, and writes the same lines
 * back. Nothing is cached: a lookup in the document walks the lines again through find(), while
 * section() copies one section's values into a map that no longer depends on the document.
 * setValue() changes the lines in memory only, and save() is what puts them on disk. The integer
 * readers of both the document and a section convert their text through wholeNumber().
 */
#include "inifile/IniDocument.h"

#include "library/Cp1250.h"
#include "library/RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <charconv>
#include <limits>

namespace {

// Cuts spaces and tabs only. The result still points into the caller's bytes, so it must not
// outlive them.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return Cp1250::toQString(a).compare(Cp1250::toQString(b), Qt::CaseInsensitive) == 0;
}

std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// The section name of a "[name]" line, if it is one.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    // The first ']' ends the name and the rest of the line is ignored: "[ Main ] x" gives "Main".
    // "[]" is a section with an empty name.
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line) {
    if (isComment(line))
        return std::nullopt;
    // The first '=' splits the line, so a value may hold more of them: "path = a=b" gives "path"
    // and "a=b".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return std::pair{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

std::optional<long long> parseWhole(std::string_view text, int base) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // from_chars stops at the first character it cannot use, so the whole text counts as a number
    // only if ptr has reached the end: "12px" is refused, not read as 12.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    IniDocument doc;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.bytes = bytes.mid(start);
            start = bytes.size();
        } else {
            line.bytes = bytes.mid(start, nl - start);
            line.lineEnd = "\n";
            start = nl + 1;
        }
        // Moving the carriage return into the line end leaves bare text for the parser and still
        // lets toBytes() give the same bytes back: "a=1\r\n" is held as "a=1" and "\r\n".
        if (line.bytes.endsWith('\r')) {
            line.bytes.chop(1);
            line.lineEnd.prepend('\r');
        }
        // The last line end met is the one used for lines added later; a document without any
        // keeps the "\n" default.
        if (!line.lineEnd.isEmpty())
            doc.m_newLineEnd = line.lineEnd;
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

IniDocument IniDocument::load(const QString& path, QString* error) {
    if (!QFile::exists(path))
        return {};
    const auto bytes = readRegularFile(path, MaxFileBytes);
    if (!bytes) {
        if (error)
            *error = QString::fromStdString(bytes.error().message);
        return {};
    }
    return fromBytes(bytes.value());
}

IniDocument::Found IniDocument::find(std::string_view section, std::string_view key) const {
    Found found;
    bool inSection = false;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const std::string_view line = view(m_lines[std::size_t(i)].bytes);
        if (auto name = sectionName(line)) {
            if (inSection)
                break; // only the first matching section counts
            inSection = sameName(*name, section);
            // The heading stands as the section's last line at first, so a key added to a section
            // without keys goes directly below it.
            if (inSection)
                found.sectionLine = found.lastLineOfSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (auto kv = keyValue(line)) {
            found.lastLineOfSection = i;
            // The test for a negative keyLine makes the first of several equal keys count, while
            // the scan goes on to find the section's last key.
            if (found.keyLine < 0 && sameName(kv->first, key))
                found.keyLine = i;
        }
    }
    return found;
}

namespace {

std::string unquoted(std::string_view v) {
    // Quotes come off only as a pair, and the length check keeps a lone quote character from
    // counting as both. Blanks inside the quotes survive, as trimming took place outside them.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

int toInt(const std::optional<std::string>& text, int fallback) {
    if (!text)
        return fallback;
    return IniDocument::wholeNumber(*text).value_or(fallback);
}

QString foldedName(std::string_view name) {
    return Cp1250::toQString(name).toCaseFolded();
}

} // namespace

std::optional<int> IniDocument::wholeNumber(std::string_view t) {
    // A bare "0x" is too short for this branch and is refused by the decimal one.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Hexadecimal is a bit pattern: 0xFFFFFFFF reads as -1.
        const auto n = parseWhole(t.substr(2), 16);
        // from_chars accepts a minus sign, so "0x-5" gets as far as this check and is refused
        // here.
        if (!n || *n < 0 || *n > 0xFFFFFFFFll)
            return std::nullopt;
        return int(static_cast<std::int32_t>(static_cast<std::uint32_t>(*n)));
    }
    // One sign at most: "+5" is 5, "+-5" no number at all.
    const bool plus = t.size() > 1 && t[0] == '+' && t[1] != '-';
    const auto n = parseWhole(plus ? t.substr(1) : t, 10);
    // The number is parsed as long long and then held against the range of int: 2147483647 passes,
    // 2147483648 gives nothing.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const Found f = find(section, key);
    if (f.keyLine < 0)
        return std::nullopt;
    // find() sets keyLine only for a line that keyValue() has accepted, so the pair is there to be
    // dereferenced.
    return unquoted(keyValue(view(m_lines[std::size_t(f.keyLine)].bytes))->second);
}

int IniDocument::readInt(std::string_view section, std::string_view key, int fallback) const {
    return toInt(value(section, key), fallback);
}

IniDocument::Section IniDocument::section(std::string_view name) const {
    Section s;
    bool inSection = false;
    for (const Line& l : m_lines) {
        const std::string_view line = view(l.bytes);
        if (auto heading = sectionName(line)) {
            if (inSection)
                break;
            inSection = sameName(*heading, name);
            continue;
        }
        if (!inSection)
            continue;
        // try_emplace leaves an entry that exists alone, so the first of equal keys wins here as
        // it does in find().
        if (auto kv = keyValue(line))
            s.m_values.try_emplace(foldedName(kv->first), unquoted(kv->second));
    }
    return s;
}

std::optional<std::string> IniDocument::Section::value(std::string_view key) const {
    // The name must be folded just as section() folded it when filling the map, or keys would no
    // longer match without regard to case.
    const auto found = m_values.find(foldedName(key));
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

int IniDocument::Section::readInt(std::string_view key, int fallback) const {
    return toInt(value(key), fallback);
}

std::string IniDocument::Section::readString(std::string_view key,
                                             std::string_view fallback) const {
    auto v = value(key);
    return v ? *v : std::string(fallback);
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    auto v = value(section, key);
    return v ? *v : std::string(fallback);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const QByteArray line = QByteArray(key.data(), qsizetype(key.size())) + '=' +
                            QByteArray(value.data(), qsizetype(value.size()));
    const Found f = find(section, key);
    if (f.keyLine >= 0) {
        // The whole text of the line is replaced, including the key's spelling and any blanks
        // around '='; its line end stays as it was.
        m_lines[std::size_t(f.keyLine)].bytes = line;
        return;
    }
    if (f.sectionLine < 0) {
        // Without a line end here, the new heading would run on from the last line: "a=1" and
        // "[New]" would be written as "a=1[New]".
        if (!m_lines.empty() && m_lines.back().lineEnd.isEmpty())
            m_lines.back().lineEnd = m_newLineEnd;
        m_lines.push_back(
            {'[' + QByteArray(section.data(), qsizetype(section.size())) + ']', m_newLineEnd});
        m_lines.push_back({line, m_newLineEnd});
        return;
    }
    auto& previous = m_lines[std::size_t(f.lastLineOfSection)];
    if (previous.lineEnd.isEmpty())
        previous.lineEnd = m_newLineEnd;
    // Inserting may move the lines in memory, so `previous` must not be used after this.
    m_lines.insert(m_lines.begin() + f.lastLineOfSection + 1, Line{line, m_newLineEnd});
}

QByteArray IniDocument::toBytes() const {
    QByteArray out;
    for (const auto& l : m_lines)
        out += l.bytes + l.lineEnd;
    return out;
}

bool IniDocument::save(const QString& path, QString* error) const {
    QSaveFile file(path);
    const QByteArray bytes = toBytes();
    // The steps stop at the first that fails, and a short write counts as a failure. QSaveFile
    // replaces the old file only in commit(), so that must come last.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
