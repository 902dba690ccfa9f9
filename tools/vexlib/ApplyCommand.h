#pragma once

// `vexlib apply FILE.upd`: applies an update as the program does, to the library it names in
// the folder that holds FILE.upd.

#include "CommandLine.h"

#include <ostream>

int applyCommand(const Args& args, std::ostream& out, std::ostream& err);
