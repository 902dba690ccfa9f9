#pragma once

// `vexlib grep FILE WORDS...`: the program's full-text search from the command line. One line
// per item holding every word, "CODE<TAB>HITS<TAB>NAME", in the order of the program's list;
// exit status 1 when no item matches, 2 when the file cannot be searched.

#include "CommandLine.h"

#include <ostream>

int grepCommand(const Args& args, std::ostream& out, std::ostream& err);
