#pragma once

// `vexlib unpack FILE -o DIR`: the source form of a library, which packs back to the same bytes.

#include "CommandLine.h"

#include <ostream>

int unpackCommand(const Args& args, std::ostream& out, std::ostream& err);
