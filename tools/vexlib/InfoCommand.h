#pragma once

// `vexlib info FILE`: header fields and counts of a library, one "key: value" line each.

#include "CommandLine.h"

#include <ostream>

int infoCommand(const Args& args, std::ostream& out, std::ostream& err);
