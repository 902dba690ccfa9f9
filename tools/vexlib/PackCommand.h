#pragma once

// `vexlib pack SRC_DIR -o FILE`: a library from its source form (README.md).

#include "CommandLine.h"

#include <ostream>

int packCommand(const Args& args, std::ostream& out, std::ostream& err);
