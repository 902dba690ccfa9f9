/*
 * Turns the result of applying an update file into one line of English. describe() chooses the
 * sentence by status and reads only the fields that belong to that status, while small helpers
 * supply the words for a marker, a field or a write step. The library's name and versions are held
 * in code page 1250 and are converted to UTF-8 on the way out; updateFile and reason go into the
 * text as they are.
 */
#include "update/UpdateOutcome.h"

#include "library/Cp1250.h"

namespace {

std::string quoted(const std::string& cp1250) {
    return "\"" + Cp1250::toUtf8(cp1250) + "\"";
}

const char* markerName(UpdateMarker m) {
    switch (m) {
    case UpdateMarker::LeadInEnd:
        return "the 0x03 that ends the lead-in";
    case UpdateMarker::TargetVersionEnd:
        return "the 0x03 that ends the target version";
    case UpdateMarker::TargetFileNameEnd:
        return "the 0x03 that ends the target file name";
    case UpdateMarker::MagicEnd:
        return "the 0x03 that ends the library's magic";
    case UpdateMarker::LibraryVersionEnd:
        return "the 0x03 that ends the library's version";
    case UpdateMarker::IndexEnd:
        return "the 0xFE that ends the library's index";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at a new marker without a text.
    return "";
}

const char* fieldName(UpdateField f) {
    return f == UpdateField::TargetVersion ? "target version" : "target file name";
}

// The texts spell out the temporary file's name, which UpdateFile::TemporaryName holds separately;
// a change to one needs the other.
const char* stepName(WriteStep s) {
    switch (s) {
    case WriteStep::Create:
        return "cannot create pokus.tmp";
    case WriteStep::Write:
        return "cannot write pokus.tmp";
    case WriteStep::Sync:
        return "cannot flush pokus.tmp to disk";
    case WriteStep::Close:
        return "cannot close pokus.tmp";
    case WriteStep::Replace:
        return "cannot put pokus.tmp in the library's place";
    }
    return "";
}

// Names the file that the offset belongs to. An offset of -1 means that no position is known and
// leaves it out; 0 is a real position, so a cut there reads "name at offset 0".
std::string where(const UpdateOutcome& o) {
    const std::string file = o.aboutLibrary ? Cp1250::toUtf8(o.targetFileName) : o.updateFile;
    return file + (o.offset >= 0 ? " at offset " + std::to_string(o.offset) : std::string());
}

} // namespace

std::string describe(const UpdateOutcome& o) {
    switch (o.status) {
    case UpdateStatus::Applied:
        return "updated " + Cp1250::toUtf8(o.targetFileName) + " from " +
               Cp1250::toUtf8(o.libraryVersion) + " to " + Cp1250::toUtf8(o.newVersion);
    case UpdateStatus::UpdateUnreadable:
        return "cannot read the update file: " + o.reason;
    case UpdateStatus::NameTooLong:
        return "the update file's name is longer than 79 characters";
    case UpdateStatus::FieldTooLong:
        // The limits are repeated here as text: 11 is MaxVersionChars and 59 is MaxFileNameChars
        // in UpdateFile.h.
        return std::string("the ") + fieldName(o.field) + " runs past its limit of " +
               (o.field == UpdateField::TargetVersion ? "11" : "59") + " characters at offset " +
               std::to_string(o.offset);
    case UpdateStatus::FieldEmpty:
        return std::string("the ") + fieldName(o.field) + " is empty";
    case UpdateStatus::NotPlainName:
        return "the target " + quoted(o.targetFileName) + " is not a plain file name";
    case UpdateStatus::TargetUnreadable:
        return "cannot use the target library " + quoted(o.targetFileName) + ": " + o.reason;
    case UpdateStatus::VersionsDiffer:
        return "the library " + quoted(o.targetFileName) + " has version " +
               quoted(o.libraryVersion) + "; this update is only for version " +
               quoted(o.targetVersion);
    case UpdateStatus::CutShort:
        return where(o) + ": the file ends before " + markerName(o.marker);
    case UpdateStatus::TargetReadOnly:
        return "the library " + quoted(o.targetFileName) + " is read-only (" + o.reason +
               "); it is unchanged";
    case UpdateStatus::WriteFailed:
        return std::string(stepName(o.step)) + ": " + o.reason + "; " +
               Cp1250::toUtf8(o.targetFileName) + " is unchanged";
    case UpdateStatus::Busy:
        return "another update is running in this folder; try again when it has finished "
               "(nothing was changed)";
    }
    return {};
}
