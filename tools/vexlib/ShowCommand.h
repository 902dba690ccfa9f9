#pragma once

// `vexlib show FILE CODE`: the current text of CODE as the viewer takes it, from "[" to before
// the FA, in UTF-8. Exit status 1 when the code has no text.

#include "CommandLine.h"

#include <ostream>

int showCommand(const Args& args, std::ostream& out, std::ostream& err);
