/*
 * Reads an update's fields with the update reader, then copies its block behind a library magic so
 * that the library code can open it. The block's place in the file is kept, which lets
 * updateOffset undo the shift for messages.
 */
#include "OpenedUpdate.h"

#include "library/FileBytes.h"
#include "library/Markers.h"
#include "update/MemoryFiles.h"
#include "update/UpdateFile.h"

#include <QString>

namespace {

constexpr char kMagic[] = "VEX-DATA\x03";
// Leaves out the literal's terminating zero.
constexpr std::int64_t kMagicSize = sizeof kMagic - 1;

} // namespace

// Offsets inside the added magic have no counterpart in the update and come back unchanged. With
// the 9-byte magic and a block at 40, library offset 12 becomes 12 - 9 + 40 = 43.
std::int64_t updateOffset(const OpenedUpdate& update, std::int64_t libraryOffset) {
    if (libraryOffset < kMagicSize)
        return libraryOffset;
    return libraryOffset - kMagicSize + update.blockOffset;
}

Outcome<OpenedUpdate> openUpdate(const std::string& path) {
    auto file = readWholeFile(QString::fromStdString(path));
    if (!file)
        return Failure::in(path, file.error());
    MemoryFiles memory;
    memory.put("update", file.take().toStdString());
    auto input = memory.openInput("update");
    BlockReader reader(*input.file);
    UpdateOutcome fields;
    fields.updateFile = path;
    if (!UpdateFile::readFields(reader, fields))
        return Failure{path, -1, describe(fields)};
    OpenedUpdate update;
    update.targetVersion = fields.targetVersion;
    update.targetFileName = fields.targetFileName;
    // Taken between reading the fields and copying the block, while the reader stands at the
    // block's start.
    update.blockOffset = reader.offset();
    update.library = QByteArray(kMagic, kMagicSize);
    reader.through(Marker::UpdateSeparator, [&](const char* data, std::size_t size, std::int64_t) {
        update.library.append(data, qsizetype(size));
        return true;
    });
    update.library.append(char(Marker::UpdateSeparator));
    return update;
}

// Goes by the name alone and ignores case, so NEW.UPD counts too.
bool isUpdatePath(const std::string& path) {
    return QString::fromStdString(path).endsWith(QStringLiteral(".upd"), Qt::CaseInsensitive);
}
