#pragma once

// `vexlib skin pack DIR -o FILE.vsk`, `vexlib skin unpack FILE.vsk -o DIR` and
// `vexlib skin info FILE.vsk`: skin files from and to a folder of NN.png pictures and a UTF-8
// skin.ini, and what a skin file holds.

#include "CommandLine.h"

#include <ostream>

int skinCommand(const Args& args, std::ostream& out, std::ostream& err);
