#pragma once

// `vexlib search [-C DIR] [--exact] WORDS...`: the program's search over every library of a
// folder, through the kept indexes the program keeps (built or brought up to date first). One
// line per matching item, best first, "FILE<TAB>CODE<TAB>HITS<TAB>NAME". When the words as
// typed find nothing, mistyped ones are corrected as the program corrects them (not with
// --exact), and the note the program shows goes to standard error. Exit status 1 when nothing
// matches, 2 when no library of the folder can be searched.

#include "CommandLine.h"

#include <ostream>

int searchCommand(const Args& args, std::ostream& out, std::ostream& err);
