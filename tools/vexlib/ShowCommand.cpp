#include "ShowCommand.h"

#include "OpenedLibrary.h"
#include "library/Cp1250.h"

int showCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2)
        return usage(err, "show FILE CODE");
    auto lib = openLibrary(args[0]);
    if (!lib)
        return report(err, lib.failure());
    const auto code = Cp1250::fromUtf8(args[1]);
    const std::string_view body = lib.value().body.view();
    ItemRecord record;
    if (!code || !locateItem(body, *code, record))
        return report(err, {args[0], -1, "no text has the code " + args[1]});
    out << Cp1250::toUtf8(body.substr(record.begin, record.end - record.begin));
    return 0;
}
