#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the command name.
using Args = std::vector<std::string>;

// "INPUT -o OUTPUT" (in either order), or nothing; INPUT without trailing slashes.
struct InputOutput {
    std::string input, output;
};
std::optional<InputOutput> inputAndOutput(const Args& args);

// "vexlib: usage: ..." on err; returns the exit status 2.
int usage(std::ostream& err, const char* synopsis);

// Writes `bytes` to `path` whole or not at all.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);
