/*
 * Packs a source directory into a library file. The manifest is read, planned and written to bytes
 * in memory; those bytes are then read back with the viewer's own functions and compared with the
 * plan. The output file is written only after that comparison succeeds, so an earlier failure
 * leaves the output path untouched.
 */
#include "PackCommand.h"

#include "BodyPieces.h"
#include "Manifest.h"
#include "PackPlan.h"
#include "library/DecodedText.h"
#include "library/LibraryFormat.h"
#include "viewer/ItemRenderer.h"

#include <set>

namespace {

std::string key(const std::string& code) {
    return "[" + code + "]";
}

// Whether the viewer takes the text at `piece` as planned; a message when not.
std::optional<std::string> viewerMismatch(std::string_view body, const BodyPiece& piece,
                                          const PlannedText& planned) {
    // The lookup by code must land on this very piece. If it finds the key at another position,
    // the viewer would show that place instead.
    ItemRecord found;
    if (!locateItem(body, planned.code, found) || found.begin != piece.begin)
        return key(planned.code) + " stands earlier in another text, so the viewer would never "
                                   "show this one";
    const auto shown = ItemRenderer::itemBody(body, planned.code);
    const bool document = planned.kind == TextKind::Rtf || planned.kind == TextKind::Markdown;
    if (document && (!shown || !shown->rtfItem))
        return std::string("the viewer would not take this text as an RTF document");
    // Only plain texts have parts to compare; documents are done here.
    if (!planned.plain)
        return std::nullopt;
    const PlainRecord& p = *planned.plain;
    if (!shown || shown->rtfItem || shown->text != p.fragment)
        return std::string("the viewer would not find this plain text's body where it is");
    // Without an information block this stays default, so the comparison below also catches a bar
    // the viewer would read where none was planned.
    ItemRenderer::ItemInfo intended;
    if (p.info) {
        // The tip goes through the viewer's own conversion, so both sides are compared in the same
        // form.
        intended = {p.info->maker, p.info->note, p.info->type,
                    ItemRenderer::tipNumberOf(p.info->tip)};
        for (char& c : intended.gameType) {
            if (static_cast<unsigned char>(c) == 0xD9) // the viewer shows "Ů" as "á"
                c = static_cast<char>(0xE1);
        }
    }
    if (ItemRenderer::readItemInfo(body, planned.code) != intended)
        return std::string("the viewer would read another information bar from this text");
    return std::nullopt;
}

// Reads the packed file back the way the viewer does and checks each current text.
std::optional<Failure> checkAsViewer(const QByteArray& file, const PackPlan& plan,
                                     const std::string& manifestPath) {
    auto layout = findLibraryLayout(std::string_view(file.constData(), std::size_t(file.size())));
    if (!layout)
        return Failure{manifestPath, -1, "packed file unreadable: " + layout.error().message};
    const DecodedText decoded = DecodedText::fromFile(file, layout.value().bodyBegin);
    const std::string_view body = decoded.view();
    std::set<std::string> seen;
    // Pairs body pieces with planned texts by position: both leave out separators and keep the
    // body's order.
    std::size_t next = 0;
    for (const BodyPiece& piece : splitBody(body)) {
        if (piece.kind != BodyPiece::Kind::Text || next >= plan.texts.size())
            continue;
        // Advances even for a text that is then skipped as a repeat; otherwise all later pairs
        // would be off by one.
        const PlannedText& planned = plan.texts[next++];
        // The first text of a code is the current one. With codes A, B, A the first two are
        // checked and the third is passed over.
        if (!seen.insert(planned.code).second)
            continue; // an older text of a code: never shown
        if (auto why = viewerMismatch(body, piece, planned))
            return Failure{manifestPath, planned.manifestOffset,
                           "text " + key(planned.code) + ": " + *why};
    }
    return std::nullopt;
}

} // namespace

int packCommand(const Args& args, std::ostream&, std::ostream& err) {
    const auto io = inputAndOutput(args);
    if (!io)
        return usage(err, "pack SRC_DIR -o FILE");
    const std::string manifestPath = io->input + "/library.toml";
    auto manifest = readManifest(manifestPath);
    if (!manifest)
        return report(err, manifest.failure());
    auto plan = planPack(manifest.value(), manifestPath, io->input);
    if (!plan)
        return report(err, plan.failure());
    // Warnings are printed but do not change the exit status or stop the packing.
    for (const Failure& w : plan.value().warnings)
        report(err, {w.path, w.offset, "warning: " + w.message});
    auto bytes = writeLibrary(plan.value().source);
    if (!bytes)
        return report(err, Failure::in(manifestPath, bytes.error()));
    // Must stay ahead of the write below, so that a library the viewer would misread never reaches
    // the output path.
    if (auto f = checkAsViewer(bytes.value(), plan.value(), manifestPath))
        return report(err, *f);
    const QByteArray& b = bytes.value();
    if (auto e = writeWholeFile(io->output, std::string_view(b.constData(), std::size_t(b.size()))))
        return report(err, {io->output, -1, *e});
    return 0;
}
