/*
 * Prints header fields and counts for a library, or for the block of an update. The block is first
 * turned into library bytes, so both paths share one opener and one printer. Everything is opened
 * before the first line is printed, so a failure to open leaves the output stream empty.
 */
#include "InfoCommand.h"

#include "BodyPieces.h"
#include "OpenedLibrary.h"
#include "OpenedUpdate.h"
#include "library/Cp1250.h"

namespace {

struct EntryCounts {
    int listed = 0, items = 0, fresh = 0, supplemented = 0, jump = 0, top = 0, hidden = 0;
};

// A hidden entry is counted as hidden and nowhere else. Any other entry is either an item or a
// jump, so items + jump equals listed, while fresh, supplemented and top are counted besides.
// Visible entries flagged ' ', '*' and '!' give listed 3, items 2, fresh 1, jump 1.
EntryCounts countEntries(const std::vector<OpenedEntry>& entries) {
    EntryCounts c;
    for (const OpenedEntry& e : entries) {
        if (isHiddenFlag(e.flag)) {
            ++c.hidden;
            continue;
        }
        ++c.listed;
        c.items += e.flag != '!';
        c.fresh += e.flag == '*';
        c.supplemented += e.flag == '+';
        c.jump += e.flag == '!';
        c.top += isTopFlag(e.flag);
    }
    return c;
}

// Counts pieces of kind Text only, so the result can be smaller than the number of pieces.
int countTexts(std::string_view body) {
    int texts = 0;
    for (const BodyPiece& p : splitBody(body))
        texts += p.kind == BodyPiece::Kind::Text;
    return texts;
}

void printLibrary(const OpenedLibrary& l, std::ostream& out) {
    const EntryCounts c = countEntries(l.entries);
    // The picture number goes through int so that a char-sized value would still print as digits.
    // body-bytes includes the filler in front of the texts, and entries includes the hidden ones.
    out << "version: " << Cp1250::toUtf8(l.header.libraryVersion) << '\n'
        << "date: " << Cp1250::toUtf8(l.header.releaseDate) << '\n'
        << "name: " << Cp1250::toUtf8(l.header.libraryName) << '\n'
        << "count: " << Cp1250::toUtf8(l.header.itemCountText) << '\n'
        << "picture: " << int(l.header.pictureNumber) << '\n'
        << "entries: " << l.entries.size() << '\n'
        << "listed: " << c.listed << '\n'
        << "items: " << c.items << '\n'
        << "new: " << c.fresh << '\n'
        << "supplemented: " << c.supplemented << '\n'
        << "jump: " << c.jump << '\n'
        << "top: " << c.top << '\n'
        << "hidden: " << c.hidden << '\n'
        << "body-bytes: " << l.body.view().size() << '\n'
        << "texts: " << countTexts(l.body.view()) << '\n';
}

// An update: its two fields, then the library its block begins.
int updateInfo(const std::string& path, std::ostream& out, std::ostream& err) {
    auto update = openUpdate(path);
    if (!update)
        return report(err, update.failure());
    const OpenedUpdate& u = update.value();
    auto lib = openLibraryBytes(path, u.library);
    if (!lib) {
        // The opener counts offsets from the start of the rebuilt library, which the user never
        // sees, so they are mapped back to the update file. An offset of -1 names no place and is
        // left alone.
        Failure f = lib.failure();
        if (f.offset >= 0)
            f.offset = updateOffset(u, f.offset);
        f.message = "in the update's block: " + f.message;
        return report(err, f);
    }
    out << "target-version: " << Cp1250::toUtf8(u.targetVersion) << '\n'
        << "target-file: " << Cp1250::toUtf8(u.targetFileName) << '\n';
    printLibrary(lib.value(), out);
    return 0;
}

} // namespace

int infoCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1)
        return usage(err, "info FILE");
    if (isUpdatePath(args[0]))
        return updateInfo(args[0], out, err);
    auto lib = openLibrary(args[0]);
    if (!lib)
        return report(err, lib.failure());
    printLibrary(lib.value(), out);
    return 0;
}
