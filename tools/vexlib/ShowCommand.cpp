/*
 * Looks up one code in a library's decoded body with the viewer's own functions and prints the
 * information fields and the RTF document.
 */
#include "ShowCommand.h"

#include "OpenedLibrary.h"
#include "library/Cp1250.h"
#include "viewer/ItemRenderer.h"

namespace {

// The empty line after the tip separates the fields from the RTF that follows.
void printInfo(const ItemRenderer::ItemInfo& info, std::ostream& out) {
    out << "maker: " << Cp1250::toUtf8(info.maker) << '\n';
    out << "note: " << Cp1250::toUtf8(info.makerNote) << '\n';
    out << "type: " << Cp1250::toUtf8(info.gameType) << '\n';
    out << "tip: " << info.tipNumber << "\n\n";
}

} // namespace

int showCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2)
        return usage(err, "show FILE CODE");
    auto lib = openLibrary(args[0]);
    if (!lib)
        return report(err, lib.failure());
    const auto code = Cp1250::fromUtf8(args[1]);
    const std::string_view body = lib.value().body.view();
    // A code that code page 1250 cannot hold leaves `document` empty too, so once the check below
    // has passed, `code` is known to have a value.
    const auto document = code ? ItemRenderer::renderItem(body, *code) : std::nullopt;
    if (!document)
        return report(err, {args[0], -1, "no text has the code " + args[1]});
    // Help texts never get an information bar, whatever their record holds.
    const ItemRenderer::ItemInfo info = ItemRenderer::readItemInfo(body, *code);
    if (!info.isEmpty() && code->front() != 'R')
        printInfo(info, out);
    out << Cp1250::toUtf8(document->document);
    return 0;
}
