/*
 * Builds an update that turns the library OLD into NEW, and proves it before writing it. Both
 * libraries are kept as stored and as decoded: texts are compared decoded, while the update is put
 * together from stored bytes. diffCommand() fills a Plan, starting with the texts that differ,
 * then builds the update, applies it to OLD in memory and compares what each code shows. Codes
 * that still show the wrong text are added to the Plan and the trial is repeated; only a result
 * that matches is written to the output.
 */
#include "DiffCommand.h"

#include "BodyPieces.h"
#include "OpenedLibrary.h"
#include "library/Cp1250.h"
#include "library/FileBytes.h"
#include "library/Markers.h"
#include "library/TextSubstitution.h"
#include "update/MemoryFiles.h"
#include "update/UpdateApplier.h"
#include "update/UpdateFile.h"

#include <QFileInfo>
#include <set>

namespace {

constexpr char kLeadIn[] = "VEX-UPDATE";
// This name exists only in the in-memory trial; the real file gets the path given with -o.
constexpr char kUpdateName[] = "diff.upd";

struct DiffArgs {
    std::string oldPath, newPath, output, target;
};

// Options and inputs may come in any order, but the first input is OLD and the second is NEW. An
// option given twice or without a value is refused.
std::optional<DiffArgs> parseArgs(const Args& args) {
    DiffArgs d;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--target") && i + 1 < args.size()) {
            std::string& slot = args[i] == "-o" ? d.output : d.target;
            if (!slot.empty())
                return std::nullopt;
            slot = args[++i];
        } else if (args[i] != "-o" && args[i] != "--target") {
            inputs.push_back(args[i]);
        } else {
            return std::nullopt;
        }
    }
    if (inputs.size() != 2 || d.output.empty())
        return std::nullopt;
    d.oldPath = inputs[0];
    d.newPath = inputs[1];
    return d;
}

// A library as stored and as decoded.
struct Side {
    std::string path;
    QByteArray stored;
    OpenedLibrary lib;

    std::string_view body() const { return lib.body.view(); }
    std::string_view bytes() const { return {stored.constData(), std::size_t(stored.size())}; }
};

Outcome<Side> openSide(const std::string& path) {
    auto file = readWholeFile(QString::fromStdString(path));
    if (!file)
        return Failure::in(path, file.error());
    auto lib = openLibraryBytes(path, file.value());
    if (!lib)
        return lib.failure();
    return Side{path, file.take(), std::move(lib.value())};
}

// The stored bytes between the file's first and second 03: its version as stored.
std::string storedVersion(const Side& side) {
    // The version is copied undecoded because the update must carry it in stored form. Two 03
    // bytes side by side give an empty string, which diffCommand() refuses.
    const std::string_view b = side.bytes();
    const std::size_t first = b.find(char(Marker::HeaderField));
    const std::size_t second = b.find(char(Marker::HeaderField), first + 1);
    return std::string(b.substr(first + 1, second - first - 1));
}

// Finds the name of the library the update is for: --target, or else OLD's file name. It goes from
// UTF-8 to CP1250 and then byte by byte into stored form, and any step that cannot be done is a
// failure.
Outcome<std::string> storedTarget(const DiffArgs& d) {
    const std::string utf8 =
        d.target.empty() ? QFileInfo(QString::fromStdString(d.oldPath)).fileName().toStdString()
                         : d.target;
    const auto name = Cp1250::fromUtf8(utf8);
    if (!name || !UpdateFile::isPlainFileName(*name) || *name == UpdateFile::TemporaryName)
        return Failure{utf8, -1, "not a plain file name an update can name"};
    if (name->size() > UpdateFile::MaxFileNameChars)
        return Failure{utf8, -1, "an update's target file name has at most 59 characters"};
    std::string stored;
    for (char c : *name) {
        const auto s = TextSubstitution::encode(static_cast<unsigned char>(c));
        // A character stored as 03 would end the name field too early, since 03 is what separates
        // the fields.
        if (!s || *s == Marker::HeaderField)
            return Failure{utf8, -1, "a character of this name cannot be stored in an update"};
        stored += char(*s);
    }
    return stored;
}

// NEW's header, whole index, index end and filler, as stored.
Outcome<std::string> blockHead(const Side& side) {
    const std::string_view b = side.bytes();
    const std::size_t begin = b.find(char(Marker::HeaderField)) + 1;
    std::string head(b.substr(begin, side.lib.bodyOffset - begin));
    // When the library ends where its body would begin, there is no filler to copy, so an encoded
    // space takes its place.
    head += side.lib.bodyOffset < b.size() ? b[side.lib.bodyOffset]
                                           : char(*TextSubstitution::encode(' '));
    const std::size_t ff = head.find(char(Marker::UpdateSeparator));
    // `head` starts at `begin` in the file, so the two are added to report a file offset: an FF at
    // 5 in a head that begins at 20 is at 25.
    if (ff != std::string::npos)
        return Failure{side.path, std::int64_t(begin + ff),
                       "a byte 0xFF in the header or index would end an update's block there"};
    return head;
}

// The codes of the texts in a body, in body order, each once.
std::vector<std::string> textCodes(std::string_view body) {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    for (const BodyPiece& p : splitBody(body)) {
        const std::string code(p.kind == BodyPiece::Kind::Text ? p.code(body) : std::string_view());
        // insert() tells whether the code is new, so the first occurrence sets the order;
        // separators and stray pieces have an empty code and drop out.
        if (!code.empty() && seen.insert(code).second)
            codes.push_back(code);
    }
    return codes;
}

// Gives nothing when the body has no such text, which compares as different even from an empty
// text. The view points into `body`, which must outlive it.
std::optional<std::string_view> currentText(std::string_view body, const std::string& code) {
    ItemRecord r;
    if (!locateItem(body, code, r))
        return std::nullopt;
    return body.substr(r.begin, r.end - r.begin);
}

// The current text of `code` as stored, "[CODE]" through its end byte.
Outcome<std::string> storedText(const Side& side, const std::string& code) {
    // The code must come from this side's own body, as the codes in Plan do for NEW, because the
    // result of locateItem() is not checked here.
    ItemRecord r;
    locateItem(side.body(), code, r);
    // Decoded and stored bodies match byte for byte, so an offset in one plus bodyOffset is the
    // place in the file. With bodyOffset 100, begin 1 and end 8, the copy is the 8 bytes from 101
    // to 108, the last being the end byte.
    const std::size_t at = side.lib.bodyOffset + r.begin;
    if (r.end >= side.body().size())
        return Failure{side.path, std::int64_t(at),
                       "text [" + code + "] has no end byte 0xFA, so an update cannot carry it"};
    std::string text(side.bytes().substr(at, r.end - r.begin + 1));
    if (text.find(char(Marker::UpdateSeparator)) != std::string::npos)
        return Failure{side.path, std::int64_t(at),
                       "text [" + code + "] holds a byte 0xFF, which would end the update there"};
    return text;
}

// What goes into the update. The three strings are in stored form and the codes are decoded;
// `carried` is always a subset of `codes` and only grows.
struct Plan {
    std::string targetVersion, target, head;
    std::vector<std::string> codes; // NEW's text codes
    std::set<std::string> carried;  // those whose text the update carries
};

// The layout is the lead-in, then 03 before each of version, target and head, then the carried
// texts and a closing FF. Nothing may hold an FF before that last one, which blockHead() and
// storedText() check for their parts.
Outcome<std::string> updateBytes(const Side& newSide, const Plan& plan) {
    std::string out = kLeadIn;
    out += char(Marker::HeaderField) + plan.targetVersion + char(Marker::HeaderField) +
           plan.target + char(Marker::HeaderField) + plan.head;
    // Walking `codes` and not the sorted set keeps the texts in NEW's body order.
    for (const std::string& code : plan.codes) {
        if (!plan.carried.count(code))
            continue;
        auto text = storedText(newSide, code);
        if (!text)
            return text.failure();
        out += text.value();
    }
    out += char(Marker::UpdateSeparator);
    return out;
}

// Applies the update to OLD in memory, as the program would, and names the codes whose shown
// text is not NEW's; a failure when the program would refuse the update.
Outcome<std::vector<std::string>> wrongAfterApply(const Side& oldSide, const Side& newSide,
                                                  const Plan& plan, const std::string& update) {
    MemoryFiles files;
    const std::string target = Cp1250::toUtf8(TextSubstitution::decode(plan.target));
    files.put(kUpdateName, update);
    // OLD is stored under the name the update carries, which --target can make different from its
    // real file name, so that the applier finds it.
    files.put(target, oldSide.stored.toStdString());
    const UpdateOutcome o = UpdateApplier(files).apply(kUpdateName);
    if (!o.applied())
        return Failure{oldSide.path, -1, "the update would be refused: " + describe(o)};
    // The applier has replaced the library in `files` by now, so this reads the updated one.
    auto result = openLibraryBytes(target, QByteArray::fromStdString(*files.find(target)));
    if (!result)
        return result.failure();
    std::vector<std::string> wrong;
    // Every code of NEW is compared, not just the carried ones, since a carried text can change
    // what another code shows.
    for (const std::string& code : plan.codes) {
        if (currentText(result.value().body.view(), code) != currentText(newSide.body(), code))
            wrong.push_back(code);
    }
    return wrong;
}

// Called once the update has passed its trial. Both findings are only warnings and do not change
// the exit status.
void warnAboutShape(const Side& oldSide, const Side& newSide, const Plan& plan, std::ostream& err) {
    if (oldSide.lib.header.libraryVersion == newSide.lib.header.libraryVersion)
        report(err, {newSide.path, -1,
                     "warning: OLD and NEW have the same version " +
                         Cp1250::toUtf8(newSide.lib.header.libraryVersion) +
                         ", so the update also applies to its own result: applied twice, it "
                         "puts its texts in front twice"});
    const std::set<std::string> newCodes(plan.codes.begin(), plan.codes.end());
    for (const std::string& code : textCodes(oldSide.body())) {
        if (!newCodes.count(code))
            report(err, {newSide.path, -1,
                         "warning: NEW has no text [" + Cp1250::toUtf8(code) +
                             "]; after the update OLD's text of it is still shown"});
    }
}

} // namespace

int diffCommand(const Args& args, std::ostream& out, std::ostream& err) {
    const auto d = parseArgs(args);
    if (!d)
        return usage(err, "diff OLD NEW -o FILE.upd [--target NAME]");
    auto oldSide = openSide(d->oldPath);
    if (!oldSide)
        return report(err, oldSide.failure());
    auto newSide = openSide(d->newPath);
    if (!newSide)
        return report(err, newSide.failure());
    Plan plan;
    plan.targetVersion = storedVersion(oldSide.value());
    // The length limit is checked on the decoded version, the empty case on the stored one.
    if (oldSide.value().lib.header.libraryVersion.size() > UpdateFile::MaxVersionChars ||
        plan.targetVersion.empty())
        return report(err, {d->oldPath, -1,
                            "an update can only name a version of 1 to 11 "
                            "characters"});
    auto target = storedTarget(*d);
    if (!target)
        return report(err, target.failure());
    plan.target = target.value();
    auto head = blockHead(newSide.value());
    if (!head)
        return report(err, head.failure());
    plan.head = head.value();
    plan.codes = textCodes(newSide.value().body());
    for (const std::string& code : plan.codes) {
        // A text missing from OLD counts as different, so new texts are carried as well as changed
        // ones.
        if (currentText(oldSide.value().body(), code) != currentText(newSide.value().body(), code))
            plan.carried.insert(code);
    }
    // A carried text can hide an unchanged one behind it (its "[CODE]" standing inside the
    // carried text); carry those as well until every code shows NEW's text.
    for (;;) {
        // Each further round carries at least one code more than the last, so there are at most as
        // many retries as codes.
        auto bytes = updateBytes(newSide.value(), plan);
        if (!bytes)
            return report(err, bytes.failure());
        auto wrong = wrongAfterApply(oldSide.value(), newSide.value(), plan, bytes.value());
        if (!wrong)
            return report(err, wrong.failure());
        std::size_t added = 0;
        // Only codes not carried before are counted. If A and B are wrong and A was already
        // carried, `added` is 1 and another round is worth trying.
        for (const std::string& code : wrong.value())
            added += plan.carried.insert(code).second;
        if (!wrong.value().empty() && added > 0)
            continue;
        // All the wrong codes are carried already, so another round would build the same bytes;
        // giving up here keeps the loop from running forever.
        if (!wrong.value().empty())
            return report(err, {d->newPath, -1,
                                "no update can make [" + Cp1250::toUtf8(wrong.value().front()) +
                                    "] show NEW's text on top of OLD"});
        warnAboutShape(oldSide.value(), newSide.value(), plan, err);
        // Nothing is written before this point, so any earlier failure leaves an existing output
        // file alone.
        if (auto e = writeWholeFile(d->output, bytes.value()))
            return report(err, {d->output, -1, *e});
        // The first count includes unchanged texts that had to be carried along, so it can exceed
        // the number of texts that differ.
        out << d->output << ": " << Cp1250::toUtf8(TextSubstitution::decode(plan.target))
            << " from " << Cp1250::toUtf8(oldSide.value().lib.header.libraryVersion) << " to "
            << Cp1250::toUtf8(newSide.value().lib.header.libraryVersion) << ", "
            << plan.carried.size() << " of " << plan.codes.size() << " texts\n";
        return 0;
    }
}
