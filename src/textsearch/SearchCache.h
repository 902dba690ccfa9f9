#pragma once

// Where the kept search indexes live: $XDG_CACHE_HOME/brindlemar (~/.cache/brindlemar when it is
// not set), one file per library, named by a hash of the library's absolute path.

#include <QString>

namespace SearchCache {

QString defaultFolder();
QString fileFor(const QString& folder, const QString& absoluteLibraryPath);

} // namespace SearchCache
