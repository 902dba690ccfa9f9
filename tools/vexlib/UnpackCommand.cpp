/*
 * Writes an opened library out as a folder: one file for each text under texts, and a manifest,
 * library.toml, that lists them in body order. A text gets the first kind, tried as RTF, plain and
 * raw, whose file converts back to exactly the same bytes; if none does, the run stops. The
 * manifest starts with the header and index, gains an entry for each piece of the body, and is
 * written last, when all the texts are on disk.
 */
#include "UnpackCommand.h"

#include "BodyPieces.h"
#include "ItemText.h"
#include "ManifestWriter.h"
#include "OpenedLibrary.h"
#include "PlainRecord.h"
#include "library/Cp1250.h"

#include <QDir>
#include <QString>
#include <cctype>
#include <set>

namespace {

struct UnpackedText {
    TextKind kind = TextKind::Raw;
    std::string file; // UTF-8, or the bytes of an RTF document's own code page
    std::optional<PlainRecord> plain;
};

// Whether an RTF document says that its bytes are of a code page other than 1250: such a
// document reads as written only as the bytes it is.
bool declaresAnotherCodePage(std::string_view rtf) {
    // Only the first \ansicpg counts, and its 8 characters are skipped to reach the digits:
    // "\ansicpg1252\deff0" gives "1252", so true. A document without the word gives false; the
    // word without digits gives true.
    const std::size_t at = rtf.find("\\ansicpg");
    if (at == std::string_view::npos)
        return false;
    std::size_t end = at + 8;
    while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
        ++end;
    return rtf.substr(at + 8, end - at - 8) != "1250";
}

// The file of `kind` that packs back to `content`, if there is one.
std::optional<std::string> fileFor(TextKind kind, std::string_view content) {
    // The comparison is what guarantees the round trip: a file that converts back without error
    // but to other bytes counts as no file.
    std::string file = fileFromContent(kind, content);
    auto back = contentFromFile(kind, file);
    if (!back || back.value() != content)
        return std::nullopt;
    return file;
}

// The most readable kind that gives back the same bytes: RTF, plain, else raw.
std::optional<UnpackedText> unpackText(std::string_view content) {
    if (content.starts_with("{\\rtf")) {
        // Its record ends already escaped; what packs back unchanged is the document itself.
        if (declaresAnotherCodePage(content)) {
            // Tried before fileFor, so that letters of another code page are not read as code page
            // 1250. If the bytes don't come back unchanged, the ordinary ways below still get
            // their turn.
            const auto back = contentFromFile(TextKind::Rtf, content);
            if (back && back.value() == content)
                return UnpackedText{TextKind::Rtf, std::string(content), {}};
        }
        if (auto file = fileFor(TextKind::Rtf, content))
            return UnpackedText{TextKind::Rtf, *file, {}};
    }
    // Only the fragment goes into the file and through the round trip; the heading and the
    // information fields travel in the manifest, put there by addPlainParts.
    if (auto plain = parsePlainContent(content)) {
        if (auto file = fileFor(TextKind::Plain, plain->fragment))
            return UnpackedText{TextKind::Plain, *file, plain};
    }
    if (auto file = fileFor(TextKind::Raw, content))
        return UnpackedText{TextKind::Raw, *file, {}};
    return std::nullopt;
}

ManifestValue value(std::string_view cp1250) {
    return {Cp1250::toUtf8(cp1250), -1};
}

void addPlainParts(ManifestText& t, const PlainRecord& r) {
    if (!r.heading.empty())
        t.heading = value(r.heading);
    // A record without an information block leaves maker, note, type and tip unset, which differs
    // from a block whose fields are empty.
    if (!r.info)
        return;
    t.maker = value(r.info->maker);
    t.note = value(r.info->note);
    t.type = value(r.info->type);
    // '#' is not written out: a tip missing from the manifest beside the other fields stands for
    // it.
    if (r.info->tip != '#')
        t.tip = value(std::string(1, r.info->tip));
}

// "texts/A001.rtf", then "texts/A001-2.rtf" for an older text of the same code.
class FileNames {
public:
    std::string next(std::string_view code, TextKind kind) {
        std::string stem;
        // Anything but letters and digits becomes '_', so the codes "A/1" and "A-1" share the stem
        // "A_1", and the second one is told apart by its number.
        for (char c : code)
            stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        const char* ext = kind == TextKind::Rtf     ? ".rtf"
                          : kind == TextKind::Plain ? ".txt"
                                                    : ".raw";
        for (int n = 1;; ++n) {
            const std::string name = "texts/" + stem + (n > 1 ? "-" + std::to_string(n) : "") + ext;
            // Names are compared in lower case, so that "A001" and "a001" don't overwrite each
            // other where the file system ignores case: the second becomes "a001-2". The extension
            // is part of the comparison, so "A001.rtf" and "A001.txt" can stand side by side.
            std::string folded = name;
            for (char& c : folded)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (m_used.insert(folded).second)
                return name;
        }
    }

private:
    std::set<std::string> m_used;
};

// True when there is at least one code and all of them, in the index and in the body, begin with
// 'R'. A library without codes is therefore not a help library. Separators and stray bytes have no
// say.
bool allHelpCodes(const OpenedLibrary& lib, const std::vector<BodyPiece>& pieces) {
    bool any = false;
    for (const OpenedEntry& e : lib.entries) {
        if (e.code[0] != 'R')
            return false;
        any = true;
    }
    for (const BodyPiece& p : pieces) {
        if (p.kind == BodyPiece::Kind::Text) {
            if (p.code(lib.body.view())[0] != 'R')
                return false;
            any = true;
        }
    }
    return any;
}

Manifest headerAndIndex(const OpenedLibrary& lib, bool help) {
    Manifest m;
    m.kind = help ? LibraryKind::Help : LibraryKind::Library;
    m.version = value(lib.header.libraryVersion);
    m.date = value(lib.header.releaseDate);
    m.name = value(lib.header.libraryName);
    m.count = value(lib.header.itemCountText);
    m.picture = value(lib.header.pictureField);
    for (const OpenedEntry& e : lib.entries) {
        ManifestEntry entry{value(e.name), value(e.code), {}};
        // A blank flag is the ordinary case and stays out of the manifest.
        if (e.flag != ' ')
            entry.flag = value(std::string(1, e.flag));
        m.entries.push_back(std::move(entry));
    }
    return m;
}

// Meant for one library: m_names remembers the names given out, which keeps them distinct across
// the whole run.
class Unpacker {
public:
    Unpacker(const std::string& path, const std::string& dir) : m_path(path), m_dir(dir) {}

    std::optional<Failure> run(const OpenedLibrary& lib);

private:
    std::optional<Failure> text(std::string_view body, const BodyPiece& piece,
                                std::size_t bodyOffset, Manifest& m);
    std::optional<Failure> write(const std::string& name, std::string_view bytes) {
        if (auto e = writeWholeFile(m_dir + "/" + name, bytes))
            return Failure{m_dir + "/" + name, -1, *e};
        return std::nullopt;
    }

    std::string m_path, m_dir;
    FileNames m_names;
};

std::optional<Failure> Unpacker::text(std::string_view body, const BodyPiece& piece,
                                      std::size_t bodyOffset, Manifest& m) {
    // Errors name the library file, so the piece's place in the body is moved by where the body
    // starts: 35 in a body at 200 is reported as 235.
    const std::int64_t at = std::int64_t(bodyOffset + piece.begin);
    if (piece.kind == BodyPiece::Kind::Separator) {
        // A separator has no file, but its entry keeps its place between the texts.
        m.texts.push_back(ManifestText{-1, true, {}, {}, {}, {}, {}, {}, {}, {}});
        return std::nullopt;
    }
    if (piece.kind == BodyPiece::Kind::Stray)
        return Failure{m_path, at, "bytes in the body that belong to no \"[CODE]\" text"};
    if (!piece.terminated)
        return Failure{m_path, at, "file ends inside a text (no 0xFA end byte follows it)"};
    auto unpacked = unpackText(piece.content(body));
    if (!unpacked)
        return Failure{m_path, at, "this text has characters no source file can give back"};
    ManifestText t;
    t.code = value(piece.code(body));
    t.kind = unpacked->kind;
    // The name can be chosen only now, since its extension follows from the kind unpackText
    // settled on.
    t.file = {m_names.next(piece.code(body), t.kind), -1};
    if (unpacked->plain)
        addPlainParts(t, *unpacked->plain);
    if (auto f = write(t.file.text, unpacked->file))
        return f;
    m.texts.push_back(std::move(t));
    return std::nullopt;
}

std::optional<Failure> Unpacker::run(const OpenedLibrary& lib) {
    // Makes the output folder along with texts, and also succeeds when both already exist.
    if (!QDir().mkpath(QString::fromStdString(m_dir + "/texts")))
        return Failure{m_dir, -1, "cannot create the directory"};
    const std::string_view body = lib.body.view();
    const std::vector<BodyPiece> pieces = splitBody(body);
    // The library's kind stands at the head of the manifest but depends on all the codes, so the
    // body is split before the manifest is begun.
    Manifest m = headerAndIndex(lib, allHelpCodes(lib, pieces));
    for (const BodyPiece& piece : pieces) {
        if (auto f = text(body, piece, lib.bodyOffset, m))
            return f;
    }
    return write("library.toml", manifestToml(m));
}

} // namespace

// Prints nothing on success. After a failure the files already written stay in the folder.
int unpackCommand(const Args& args, std::ostream&, std::ostream& err) {
    const auto io = inputAndOutput(args);
    if (!io)
        return usage(err, "unpack FILE -o DIR");
    auto lib = openLibrary(io->input);
    if (!lib)
        return report(err, lib.failure());
    if (auto f = Unpacker(io->input, io->output).run(lib.value()))
        return report(err, *f);
    return 0;
}
