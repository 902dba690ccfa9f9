#pragma once

// What applying one update file came to: the library rewritten, or why nothing changed.

#include <cstdint>
#include <string>

enum class UpdateStatus {
    Applied,
    UpdateUnreadable, // the picked file cannot be opened or read: reason
    NameTooLong,      // the picked file's name has more than 79 characters
    FieldTooLong,     // field: the update's target version or file name is over its limit
    FieldEmpty,       // field: the update's target version or file name is empty
    NotPlainName,     // the target file name has a directory or drive, or is "." or ".."
    TargetUnreadable, // the target is missing, not a regular file, a link, or unreadable: reason
    VersionsDiffer,   // libraryVersion and targetVersion differ
    CutShort,         // file ends at offset before marker
    TargetReadOnly,   // the user made the target read-only: reason; it is untouched
    WriteFailed,      // step failed with reason; the old library is untouched
    Busy,             // another update holds the folder's lock; nothing was read or changed
};

// The markers whose absence makes a file unusable, in the order they are searched for.
enum class UpdateMarker {
    LeadInEnd,         // the update's first 0x03
    TargetVersionEnd,  // the 0x03 after the target version
    TargetFileNameEnd, // the 0x03 after the target file name
    MagicEnd,          // the library's first 0x03
    LibraryVersionEnd, // the 0x03 after the library's version
    IndexEnd,          // the library's first 0xFE
};

enum class UpdateField { TargetVersion, TargetFileName };

enum class WriteStep { Create, Write, Sync, Close, Replace };

struct UpdateOutcome {
    UpdateStatus status = UpdateStatus::Applied;
    std::string updateFile;     // the picked name, as the file system spells it
    std::string targetFileName; // code page 1250, once read
    std::string targetVersion;  // code page 1250, once read
    std::string libraryVersion; // the target's version before, code page 1250, once read
    std::string newVersion;     // the version in the update's block, code page 1250

    bool aboutLibrary = false; // a cut or an unreadable byte is in the library, not the update
    UpdateMarker marker = UpdateMarker::LeadInEnd;
    UpdateField field = UpdateField::TargetVersion;
    WriteStep step = WriteStep::Create;
    std::int64_t offset = -1; // where a file ended or a field ran over its limit
    std::string reason;       // the system's words for a failed operation

    // The library was replaced, but making the directory entry durable failed (reason here).
    std::string warning;

    bool applied() const { return status == UpdateStatus::Applied; }
};

// One line of English for authors' tools and logs (file names and texts in UTF-8).
std::string describe(const UpdateOutcome& outcome);
