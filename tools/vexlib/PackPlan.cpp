/*
 * Turns a parsed manifest and the text files it names into a PackPlan. The Planner fills one plan
 * in steps: header fields, index entries, then body texts, each step stopping at the first
 * Failure. Manifest values pass through one conversion to code page 1250, which also enforces
 * length limits. Problems with a value point at its manifest offset, while problems with a text's
 * content name the text file. Last come the warnings, which compare the finished entries with the
 * finished texts.
 */
#include "PackPlan.h"

#include "ItemText.h"
#include "TextConversion.h"
#include "library/FileBytes.h"
#include "library/LibraryFormat.h"
#include "library/Markers.h"

#include <QString>
#include <set>

namespace {

// Keeps a reference to the manifest, which must outlive it, and is good for one run(), since that
// moves the plan out.
class Planner {
public:
    Planner(const Manifest& m, std::string manifestPath, std::string dir)
        : m_manifest(m), m_path(std::move(manifestPath)), m_dir(std::move(dir)) {}

    Outcome<PackPlan> run();

private:
    // A failure located in the manifest; an offset of -1 means there is no single value to point
    // at.
    Failure at(std::int64_t offset, std::string message) const {
        return {m_path, offset, std::move(message)};
    }
    Outcome<std::string> field(const ManifestValue& v, const std::string& what,
                               LibrarySection section, std::size_t maxChars) const;
    Outcome<std::string> code(const ManifestValue& v, const std::string& where,
                              LibrarySection section) const;
    std::optional<Failure> header();
    std::optional<Failure> entries();
    std::optional<Failure> texts();
    Outcome<PlannedText> text(const ManifestText& t, const std::string& where) const;
    Outcome<PlainRecord> plainParts(const ManifestText& t, const std::string& where,
                                    std::string fragment) const;
    void warnAboutCodesWithoutText();

    const Manifest& m_manifest;
    std::string m_path, m_dir;
    PackPlan m_plan;
};

// Converts a value under the rules of the section it will be stored in, then checks its length.
// Code page 1250 uses one byte a character, so the byte count is the character count; npos as the
// limit means no limit.
Outcome<std::string> Planner::field(const ManifestValue& v, const std::string& what,
                                    LibrarySection section, std::size_t maxChars) const {
    auto bytes = fieldToCp1250(v.text, section);
    if (!bytes)
        return at(v.offset, what + ": " + bytes.error().message);
    if (bytes.value().size() > maxChars)
        return at(v.offset, what + " has " + std::to_string(bytes.value().size()) +
                                " characters; at most " + std::to_string(maxChars) + " fit");
    return bytes.take();
}

Outcome<std::string> Planner::code(const ManifestValue& v, const std::string& where,
                                   LibrarySection section) const {
    auto c = field(v, where + ": code", section, Limits::CodeChars);
    if (!c)
        return c;
    // field() has already refused longer codes, so this catches shorter ones such as "AB". It also
    // guarantees the first character that the checks below read.
    if (c.value().size() != Limits::CodeChars)
        return at(v.offset, where + ": a code has exactly 4 characters");
    const bool help = m_manifest.kind == LibraryKind::Help;
    if (help && c.value()[0] != 'R')
        return at(v.offset, where + ": a help library's codes begin with \"R\"");
    if (!help && c.value()[0] == 'R')
        return at(v.offset, where + ": a library's codes never begin with \"R\" (the viewer "
                                    "looks those up in the help library)");
    return c;
}

std::optional<Failure> Planner::header() {
    LibrarySource& s = m_plan.source;
    // Each row ties a manifest value to its limit and to the plan field it fills, so a new header
    // field needs only a new row.
    const struct {
        const char* what;
        const ManifestValue& value;
        std::size_t max;
        std::string& out;
    } fields[] = {{"version", m_manifest.version, Limits::VersionChars, s.libraryVersion},
                  {"date", m_manifest.date, Limits::DateChars, s.releaseDate},
                  {"name", m_manifest.name, Limits::NameChars, s.libraryName},
                  {"picture", m_manifest.picture, std::string::npos, s.pictureField}};
    for (const auto& f : fields) {
        auto bytes =
            field(f.value, std::string("[library] ") + f.what, LibrarySection::Header, f.max);
        if (!bytes)
            return bytes.failure();
        f.out = bytes.value();
    }
    if (s.pictureField.empty() ||
        s.pictureField.find_first_not_of("0123456789") != std::string::npos)
        return at(m_manifest.picture.offset, "[library] picture must be a digit \"0\" to \"9\"");
    // A count given in the manifest is kept as written, even if it differs from the number of
    // entries; without one, entries() fills it in.
    if (m_manifest.count) {
        auto bytes =
            field(*m_manifest.count, "[library] count", LibrarySection::Header, Limits::CountChars);
        if (!bytes)
            return bytes.failure();
        s.itemCountText = bytes.value();
    }
    return std::nullopt;
}

// Adds one plan entry for each manifest entry, in the same order; warnAboutCodesWithoutText()
// relies on the matching indexes.
std::optional<Failure> Planner::entries() {
    int items = 0;
    for (std::size_t i = 0; i < m_manifest.entries.size(); ++i) {
        const ManifestEntry& e = m_manifest.entries[i];
        const std::string where = "entry " + std::to_string(i + 1);
        if (e.name.text.find_first_of("\r\n") != std::string::npos)
            return at(e.name.offset, where + ": a name cannot hold a line break");
        auto name =
            field(e.name, where + ": name", LibrarySection::IndexName, Limits::ItemNameChars);
        if (!name)
            return name.failure();
        auto c = code(e.code, where, LibrarySection::IndexTail);
        if (!c)
            return c.failure();
        // An entry without a flag is stored with a space.
        char flag = ' ';
        if (e.flag) {
            auto f = field(*e.flag, where + ": flag", LibrarySection::IndexTail, 1);
            if (!f)
                return f.failure();
            if (f.value().size() != 1)
                return at(e.flag->offset, where + ": a flag is one character");
            flag = f.value()[0];
        }
        // Hidden entries and those flagged '!' are left out of the count: one ordinary entry, one
        // '!' and one hidden make 1.
        if (!isHiddenFlag(flag) && flag != '!')
            ++items;
        m_plan.source.entries.push_back({name.value(), c.value(), flag});
    }
    if (!m_manifest.count)
        m_plan.source.itemCountText = std::to_string(items);
    // A count from the manifest was already limited in header(), so this is for the computed one:
    // 100000 items need six digits. No manifest value holds that number, hence the offset of -1.
    if (m_plan.source.itemCountText.size() > std::size_t(Limits::CountChars))
        return at(-1, "[library] count: " + m_plan.source.itemCountText +
                          " has more than 5 "
                          "characters");
    return std::nullopt;
}

// Converts the parts of a plain text that the manifest gives and checks that the record layout can
// hold them together with the fragment.
Outcome<PlainRecord> Planner::plainParts(const ManifestText& t, const std::string& where,
                                         std::string fragment) const {
    PlainRecord r;
    r.fragment = std::move(fragment);
    // The rows must keep the order of PlainPart, because a problem's part is used as an index
    // here, and `bytes` below uses the same positions.
    const struct {
        const char* key;
        const std::optional<ManifestValue>& value;
        PlainPart part;
    } parts[] = {{"heading", t.heading, PlainPart::Heading},
                 {"maker", t.maker, PlainPart::Maker},
                 {"note", t.note, PlainPart::Note},
                 {"type", t.type, PlainPart::Type},
                 {"tip", t.tip, PlainPart::Tip}};
    std::string bytes[5];
    for (std::size_t i = 0; i < 5; ++i) {
        if (!parts[i].value)
            continue;
        auto b = field(*parts[i].value, where + ": " + parts[i].key, LibrarySection::Body,
                       std::string::npos);
        if (!b)
            return b.failure();
        bytes[i] = b.value();
    }
    r.heading = bytes[0];
    // Any one of the four values brings in the whole information block; the others stay empty and
    // a missing tip becomes '#'. A note alone gives an empty maker, the note, an empty type and
    // '#'.
    if (t.maker || t.note || t.type || t.tip) {
        // Only a given tip can have filled bytes[4], so t.tip holds a value whenever this is true.
        if (bytes[4].size() > 1)
            return at(t.tip->offset, where + ": tip must be one digit \"0\" to \"9\"");
        r.info = InfoBlock{bytes[1], bytes[2], bytes[3], bytes[4].empty() ? '#' : bytes[4][0]};
    }
    if (auto problem = plainRecordProblem(r)) {
        const auto& p = parts[std::size_t(problem->part)];
        // A part missing from the manifest has no offset of its own, so the text's offset is used.
        return at(p.value ? p.value->offset : t.offset,
                  where + ": " + p.key + " " + problem->error.message);
    }
    return r;
}

// Builds one body text: checks its code, reads its file relative to the source directory and
// converts the content according to its kind.
Outcome<PlannedText> Planner::text(const ManifestText& t, const std::string& where) const {
    PlannedText planned{t.offset, t.kind, {}, {}, {}};
    auto c = code(t.code, where, LibrarySection::Body);
    if (!c)
        return c.failure();
    planned.code = c.value();
    const std::string filePath = m_dir + "/" + t.file.text;
    auto file = readWholeFile(QString::fromStdString(filePath));
    if (!file)
        return Failure::in(filePath, file.error());
    const QByteArray& b = file.value();
    auto content = contentFromFile(t.kind, std::string_view(b.constData(), std::size_t(b.size())));
    if (!content)
        return Failure::in(filePath, content.error());
    // Document kinds store the converted file as the whole content; plain ones go on to have the
    // heading and information block put in front.
    if (!isPlainLayout(t.kind)) {
        planned.content = content.take();
        return planned;
    }
    auto plain = plainParts(t, where, content.take());
    if (!plain)
        return plain.failure();
    planned.content = composePlainContent(plain.value());
    // Kept beside the composed content so that the packed file can later be compared part by part.
    planned.plain = plain.value();
    return planned;
}

// Separators go into the body but not into the plan's list of texts. They still count in messages:
// with a separator second, the text after it is "text 3".
std::optional<Failure> Planner::texts() {
    for (std::size_t i = 0; i < m_manifest.texts.size(); ++i) {
        const ManifestText& t = m_manifest.texts[i];
        if (t.separator) {
            m_plan.source.body.push_back({true, {}, {}});
            continue;
        }
        auto planned = text(t, "text " + std::to_string(i + 1));
        if (!planned)
            return planned.failure();
        // Copies the code and content before the next line moves the planned text away.
        m_plan.source.body.push_back({false, planned.value().code, planned.value().content});
        m_plan.texts.push_back(std::move(planned.value()));
    }
    return std::nullopt;
}

// Collects the codes that have a text, then warns about each visible entry whose code is not among
// them. Hidden entries may lack a text without a warning.
void Planner::warnAboutCodesWithoutText() {
    std::set<std::string> withText;
    for (const PlannedText& t : m_plan.texts)
        withText.insert(t.code);
    for (std::size_t i = 0; i < m_plan.source.entries.size(); ++i) {
        const auto& e = m_plan.source.entries[i];
        if (!withText.count(e.code) && !isHiddenFlag(e.flag))
            m_plan.warnings.push_back(at(m_manifest.entries[i].code.offset,
                                         "entry " + std::to_string(i + 1) + ": code " +
                                             m_manifest.entries[i].code.text + " has no text"));
    }
}

// The order matters: entries() needs the count header() may have set, and the warnings need both
// entries and texts complete.
Outcome<PackPlan> Planner::run() {
    if (auto f = header())
        return *f;
    if (auto f = entries())
        return *f;
    if (auto f = texts())
        return *f;
    warnAboutCodesWithoutText();
    return std::move(m_plan);
}

} // namespace

Outcome<PackPlan> planPack(const Manifest& manifest, const std::string& manifestPath,
                           const std::string& sourceDir) {
    return Planner(manifest, manifestPath, sourceDir).run();
}
