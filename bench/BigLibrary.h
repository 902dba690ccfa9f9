#pragma once

// The libraries the speed measures run on: a help library of 20 articles and a library of
// 100,000 items with about 100 MB of item texts, every flag among them, generated the same way
// every time.

#include <QString>
#include <string>

namespace BigLibrary {

constexpr int kItems = 100000;

// Four characters from an alphabet of 35 (no "R", which marks help codes).
std::string codeFor(int i);

// Writes texty.vex and cheaty.vex into `dir`; false when a file cannot be written.
bool writeTo(const QString& dir, int items = kItems);

// Writes a library of `items` items to `path`. Seed 0 gives cheaty.vex, one text in every item;
// any other seed gives each item a text of its own, of about the same size, drawn from Czech
// cheat vocabulary and made-up words as frequent as words of prose are (a few in nearly every
// item, most in a few), so that indexes and queries meet the spread of real texts.
bool writeItemLibrary(const QString& path, int items = kItems, unsigned seed = 0);

// The four libraries the search is measured over, under the names of a catalogue's files: the
// one at i is writeItemLibrary's of seed i + 1. Every name holds "game" and "number".
inline constexpr const char* SearchFiles[] = {"cheaty.vex", "navody.vex", "eggy.vex", "lib01.vex"};
// Writes texty.vex and the four into `dir`, two at a time; those already there are kept.
bool writeSearchLibraries(const QString& dir);

// A word of those texts found in only about sixty items of each library.
inline constexpr const char* RareWord = "hyperprostor";

} // namespace BigLibrary
