#pragma once

// `vexlib diff OLD NEW -o FILE.upd [--target NAME]`: an update that turns OLD into a library
// in which every code shows NEW's text. Its block is NEW's header and whole index followed by
// only the texts that OLD lacks or holds otherwise.

#include "CommandLine.h"

#include <ostream>

int diffCommand(const Args& args, std::ostream& out, std::ostream& err);
