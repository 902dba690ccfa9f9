#pragma once

// `vexlib list FILE`: every index entry in file order, hidden ones too: flag TAB code TAB name.

#include "CommandLine.h"

#include <ostream>

int listCommand(const Args& args, std::ostream& out, std::ostream& err);
