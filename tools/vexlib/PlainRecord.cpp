/*
 * Checks, composes and parses the head line and fragment of a plain item. composePlainContent()
 * does no checks, so a record should have passed plainRecordProblem() first. parsePlainContent()
 * splits the content and then runs both of them on the result, so a record it returns is valid and
 * composes to the same bytes.
 */
#include "PlainRecord.h"

namespace {

constexpr std::size_t kMinLine = 8;
constexpr std::string_view kInfoStart = "\x16\x17\x18";
constexpr std::string_view kLineEnd = "\r\n~~~~~";

std::optional<std::size_t> firstOf(std::string_view s, std::string_view chars) {
    const std::size_t at = s.find_first_of(chars);
    return at == std::string_view::npos ? std::nullopt : std::optional(at);
}

std::optional<FormatError> fieldProblem(std::string_view text, std::size_t max, bool hashAllowed) {
    // The offset names the first character that does not fit: index 49 for a limit of 49.
    if (text.size() > max)
        return FormatError{std::int64_t(max), "has " + std::to_string(text.size()) +
                                                  " characters; at most " + std::to_string(max) +
                                                  " fit"};
    if (auto at = firstOf(text, std::string_view("\r\n\x16\x17\x18", 5)))
        return FormatError{std::int64_t(*at), "cannot hold a line break or the bytes 0x16-0x18"};
    if (!hashAllowed) {
        if (auto at = firstOf(text, "#"))
            return FormatError{std::int64_t(*at), "cannot hold \"#\", which ends the field"};
    }
    return std::nullopt;
}

// A heading may have any length and hold "#", because the marker bytes or the end of the line
// close it.
std::optional<PlainProblem> headingProblem(std::string_view heading) {
    if (auto e = fieldProblem(heading, std::string_view::npos, true))
        return PlainProblem{PlainPart::Heading, *e};
    if (heading.starts_with("{\\r"))
        return PlainProblem{PlainPart::Heading,
                            {0, "cannot begin with \"{\\r\": the viewer would take an RTF item"}};
    // Short lines are padded with spaces, and parsePlainContent() strips them from a heading
    // without an information block, so a space belonging to the heading would be lost.
    if (heading.ends_with(' '))
        return PlainProblem{PlainPart::Heading,
                            {std::int64_t(heading.size() - 1), "cannot end with a space"}};
    return std::nullopt;
}

} // namespace

std::optional<PlainProblem> plainRecordProblem(const PlainRecord& record) {
    if (auto p = headingProblem(record.heading))
        return p;
    if (!record.info)
        return std::nullopt;
    const InfoBlock& info = *record.info;
    const struct {
        PlainPart part;
        const std::string& text;
        std::size_t max;
    } fields[] = {{PlainPart::Maker, info.maker, 49},
                  {PlainPart::Note, info.note, 4},
                  {PlainPart::Type, info.type, 52}};
    for (const auto& f : fields) {
        if (auto e = fieldProblem(f.text, f.max, false))
            return PlainProblem{f.part, *e};
    }
    if (info.tip != '#' && (info.tip < '0' || info.tip > '9'))
        return PlainProblem{PlainPart::Tip, {0, "must be one digit \"0\" to \"9\""}};
    return std::nullopt;
}

std::string composePlainContent(const PlainRecord& record) {
    std::string line = record.heading;
    if (record.info) {
        const InfoBlock& i = *record.info;
        line += kInfoStart;
        line += i.maker + '#' + i.note + '#' + i.type + '#' + i.tip;
    }
    // The heading "Abc" gets five spaces. With no heading and an information block of empty fields
    // the line has 3 + 4 = 7 characters and gets one.
    if (line.size() < kMinLine)
        line.resize(kMinLine, ' ');
    return line + std::string(kLineEnd) + record.fragment;
}

std::optional<PlainRecord> parsePlainContent(std::string_view content) {
    // No heading or field that passed the checks holds a CR, so the first one must end the line.
    const std::size_t cr = content.find('\r');
    if (cr == std::string_view::npos || content.substr(cr, kLineEnd.size()) != kLineEnd)
        return std::nullopt;
    std::string_view line = content.substr(0, cr);
    PlainRecord record;
    record.fragment = content.substr(cr + kLineEnd.size());
    const std::size_t block = line.find(kInfoStart);
    if (block == std::string_view::npos) {
        const std::size_t last = line.find_last_not_of(' ');
        record.heading = line.substr(0, last == std::string_view::npos ? 0 : last + 1);
    } else {
        record.heading = line.substr(0, block);
        std::string_view rest = line.substr(block + kInfoStart.size());
        InfoBlock info;
        std::string* fields[] = {&info.maker, &info.note, &info.type};
        // Each field runs to the next "#", and `rest` then starts behind it, so after three rounds
        // it begins with the tip.
        for (std::string* field : fields) {
            const std::size_t hash = rest.find('#');
            if (hash == std::string_view::npos)
                return std::nullopt;
            *field = rest.substr(0, hash);
            rest.remove_prefix(hash + 1);
        }
        if (rest.empty())
            return std::nullopt;
        info.tip = rest[0];
        record.info = info;
    }
    // Whatever the splitting passed over shows up here. "Abc" with six spaces parses as "Abc" but
    // composes with five, so it is refused, as are stray characters after the tip.
    if (plainRecordProblem(record) || composePlainContent(record) != content)
        return std::nullopt;
    return record;
}
