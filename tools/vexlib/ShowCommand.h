#pragma once

// `vexlib show FILE CODE`: what the viewer shows for CODE, read by the viewer's own functions:
// the information bar's fields (when the record has them and the code is not a help code),
// then the RTF document the viewer loads, in UTF-8. Exit status 1 when the code has no text.

#include "CommandLine.h"

#include <ostream>

int showCommand(const Args& args, std::ostream& out, std::ostream& err);
