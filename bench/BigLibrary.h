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

} // namespace BigLibrary
