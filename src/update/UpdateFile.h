#pragma once

// The update file layout (all boundaries are marker bytes, no lengths):
//
//   lead-in (anything but 03) 03  targetVersion 03  targetFileName 03      (fields substituted)
//   replacementBlock: version 03 date 03 name 03 count 03 picture 04 index FE filler texts FF
//   trailer (ignored)
//
// Only the two named fields are decoded. The block is everything after the third 03 up to and
// including its first FF; it is copied as it stands and never looked into.

#include "update/BlockReader.h"
#include "update/UpdateOutcome.h"

#include <string>

namespace UpdateFile {

inline constexpr std::size_t MaxPickedNameChars = 79;
inline constexpr std::size_t MaxVersionChars = 11;
inline constexpr std::size_t MaxFileNameChars = 59;
inline constexpr char TemporaryName[] = "pokus.tmp";

// Reads the lead-in and the two named fields into `outcome`, leaving `reader` at the block's
// first byte. On a refusal it sets the outcome's status and returns false.
bool readFields(BlockReader& reader, UpdateOutcome& outcome);

// Whether a decoded target file name names a file of the working directory itself: no
// directory or drive part, not "." or "..", no NUL.
bool isPlainFileName(const std::string& cp1250);

// Characters of a UTF-8 name (continuation bytes not counted).
std::size_t utf8Length(const std::string& utf8);

} // namespace UpdateFile
