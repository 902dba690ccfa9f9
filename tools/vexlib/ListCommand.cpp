/*
 * Opens a library and prints its entries as tab-separated UTF-8 lines; nothing is printed when
 * opening fails.
 */
#include "ListCommand.h"

#include "OpenedLibrary.h"
#include "library/Cp1250.h"

int listCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1)
        return usage(err, "list FILE");
    auto lib = openLibrary(args[0]);
    if (!lib)
        return report(err, lib.failure());
    for (const OpenedEntry& e : lib.value().entries) {
        // The flag is a single char without a terminator, hence the view of length 1.
        out << Cp1250::toUtf8(std::string_view(&e.flag, 1)) << '\t' << Cp1250::toUtf8(e.code)
            << '\t' << Cp1250::toUtf8(e.name) << '\n';
    }
    return 0;
}
