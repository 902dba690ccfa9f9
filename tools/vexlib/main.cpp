// vexlib: making and inspecting Brindlemar libraries (README.md beside this file).

#include "ApplyCommand.h"
#include "DiffCommand.h"
#include "GrepCommand.h"
#include "InfoCommand.h"
#include "ListCommand.h"
#include "PackCommand.h"
#include "Rtf2TextCommand.h"
#include "SearchCommand.h"
#include "ShowCommand.h"
#include "SkinCommand.h"
#include "UnpackCommand.h"

#include <cstring>
#include <iostream>

namespace {

using Command = int (*)(const Args&, std::ostream&, std::ostream&);

// Commands that share one signature, found by exact name. A new one needs a row here and a line in
// usage().
const struct {
    const char* name;
    Command run;
} kCommands[] = {{"info", infoCommand},    {"list", listCommand},     {"show", showCommand},
                 {"pack", packCommand},    {"unpack", unpackCommand}, {"diff", diffCommand},
                 {"apply", applyCommand},  {"skin", skinCommand},     {"grep", grepCommand},
                 {"search", searchCommand}};

// Goes to the error stream and returns 2, both for a missing command and for an unknown one.
int usage() {
    std::cerr << "usage: vexlib info FILE\n"
                 "       vexlib list FILE\n"
                 "       vexlib show FILE CODE\n"
                 "       vexlib pack SRC_DIR -o FILE\n"
                 "       vexlib unpack FILE -o DIR\n"
                 "       vexlib rtf2text FILE\n"
                 "       vexlib grep FILE WORDS...\n"
                 "       vexlib search [-C DIR] WORDS...\n"
                 "       vexlib diff OLD NEW -o FILE.upd [--target NAME]\n"
                 "       vexlib apply FILE.upd\n"
                 "       vexlib skin pack DIR -o FILE.vsk\n"
                 "       vexlib skin unpack FILE.vsk -o DIR\n"
                 "       vexlib skin info FILE.vsk\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    // Handled ahead of the table because its function takes a count and a pointer instead of Args
    // and streams. Both skip the program and command names.
    if (std::strcmp(argv[1], "rtf2text") == 0)
        return rtf2textCommand(argc - 2, argv + 2);
    for (const auto& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            // Args holds only what follows the command name: "vexlib show FILE CODE" passes FILE
            // and CODE. The argc check above keeps argv + 2 from passing the end.
            const int status = c.run(Args(argv + 2, argv + argc), std::cout, std::cerr);
            // Pushes out buffered output before the status goes back to the caller.
            std::cout.flush();
            return status;
        }
    }
    return usage();
}
