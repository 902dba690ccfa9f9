#pragma once

// An INI file held as its lines of bytes, with the semantics the settings rely on: section and
// key names match without regard to case; the first matching section and key count; writing a
// key rewrites only that key's line (or adds one) and keeps every other byte of the file.
// Names and values are code page 1250 bytes, as they are stored.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
public:
    // Far more than every key of the settings with the user's own notes: a larger file is not
    // ours, and reading it would hold up the start.
    static constexpr std::int64_t MaxFileBytes = std::int64_t(1) << 20;

    static IniDocument fromBytes(const QByteArray& bytes);
    // An empty document for a file that does not exist. One that exists but cannot be read
    // (not a regular file, larger than MaxFileBytes, a read error) gives an empty document
    // too, and its reason in `error`.
    static IniDocument load(const QString& path, QString* error = nullptr);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // A value as readInt takes it, or nothing when it is not a whole 32-bit number.
    static std::optional<int> wholeNumber(std::string_view text);
    // Decimal, or hexadecimal after "0x"/"0X" when the text is longer than two characters; a
    // missing key or anything but a whole 32-bit number gives the default.
    int readInt(std::string_view section, std::string_view key, int fallback) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;

    // The keys of the first section of a name, read in one pass over the lines, for a reader of
    // many keys; values and numbers as above.
    class Section {
    public:
        std::optional<std::string> value(std::string_view key) const;
        int readInt(std::string_view key, int fallback) const;
        std::string readString(std::string_view key, std::string_view fallback = {}) const;

    private:
        friend class IniDocument;
        std::map<QString, std::string> m_values; // by case-folded key name
    };
    Section section(std::string_view name) const;

    void setValue(std::string_view section, std::string_view key, std::string_view value);

    QByteArray toBytes() const;
    // Writes a new file and renames it over the old one, so a failed write never leaves a
    // truncated settings file behind.
    bool save(const QString& path, QString* error) const;

private:
    struct Line {
        QByteArray bytes;   // as in the file, without its line end
        QByteArray lineEnd; // "\n", "\r\n" or empty for a last line without one
    };
    struct Found {
        int sectionLine = -1;
        int lastLineOfSection = -1;
        int keyLine = -1;
    };
    Found find(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
    QByteArray m_newLineEnd = "\n";
};
