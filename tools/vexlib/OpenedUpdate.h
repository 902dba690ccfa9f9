#pragma once

// An update file read for inspection: its two named fields, read by the program's own reader,
// and its block made into the library bytes it would start ("VEX-DATA" 03 block FF).

#include "Failure.h"

#include <QByteArray>
#include <cstdint>
#include <string>

struct OpenedUpdate {
    std::string targetVersion;  // code page 1250
    std::string targetFileName; // code page 1250
    std::int64_t blockOffset = 0;
    QByteArray library; // the block behind a magic, ended by one FF
};

// Library offsets from `library` above back to offsets in the update file.
std::int64_t updateOffset(const OpenedUpdate& update, std::int64_t libraryOffset);

Outcome<OpenedUpdate> openUpdate(const std::string& path);

// Whether a path names an update file rather than a library (by its ".upd" ending).
bool isUpdatePath(const std::string& path);
