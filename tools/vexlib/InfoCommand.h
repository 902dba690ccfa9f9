#pragma once

// `vexlib info FILE`: header fields and counts of a library, one "key: value" line each; for an
// update file (".upd") its target version and file first, then the same for its block.

#include "CommandLine.h"

#include <ostream>

int infoCommand(const Args& args, std::ostream& out, std::ostream& err);
