/*
 * Reads the head of an update file and checks the names it gives. readFields() skips the lead-in,
 * then takes two fields in file order from the same reader, each ended by 03 and decoded byte by
 * byte. The first refusal ends the reading, with its status and offset left in the outcome;
 * success leaves the status alone.
 */
#include "update/UpdateFile.h"

#include "library/Markers.h"
#include "library/TextSubstitution.h"

namespace UpdateFile {

namespace {

bool refuse(UpdateOutcome& o, UpdateStatus status, std::int64_t offset) {
    o.status = status;
    o.offset = offset;
    return false;
}

// One field up to its 03, decoded, refused past `limit` characters or when empty.
bool readField(BlockReader& reader, UpdateOutcome& o, UpdateField field, std::size_t limit,
               UpdateMarker end, std::string& text) {
    o.field = field;
    std::int64_t overAt = -1;
    const auto scan = reader.through(
        Marker::HeaderField, [&](const char* data, std::size_t size, std::int64_t at) {
            // A field may arrive in several pieces, so the room shrinks with what text already
            // holds; text must start empty. With a limit of 11, a 12-byte piece at offset 20 keeps
            // 11 bytes and sets overAt to 31, the first byte too many. Exactly 11 bytes pass.
            const std::size_t room = limit - text.size();
            const std::size_t keep = size < room ? size : room;
            for (std::size_t i = 0; i < keep; ++i)
                text += char(TextSubstitution::decode(static_cast<unsigned char>(data[i])));
            if (keep == size)
                return true;
            overAt = at + std::int64_t(keep);
            return false;
        });
    if (scan == BlockReader::Scan::Stopped)
        return refuse(o, UpdateStatus::FieldTooLong, overAt);
    if (scan == BlockReader::Scan::ReadError) {
        o.reason = reader.failure();
        return refuse(o, UpdateStatus::UpdateUnreadable, reader.offset());
    }
    if (scan == BlockReader::Scan::EndOfFile) {
        o.marker = end;
        return refuse(o, UpdateStatus::CutShort, reader.offset());
    }
    // The reader already stands past the 03, so one less is the offset of that 03, where the text
    // should have begun.
    if (text.empty())
        return refuse(o, UpdateStatus::FieldEmpty, reader.offset() - 1);
    return true;
}

} // namespace

bool readFields(BlockReader& reader, UpdateOutcome& o) {
    const auto leadIn = reader.through(Marker::HeaderField,
                                       [](const char*, std::size_t, std::int64_t) { return true; });
    if (leadIn == BlockReader::Scan::ReadError) {
        o.reason = reader.failure();
        return refuse(o, UpdateStatus::UpdateUnreadable, reader.offset());
    }
    if (leadIn == BlockReader::Scan::EndOfFile) {
        o.marker = UpdateMarker::LeadInEnd;
        return refuse(o, UpdateStatus::CutShort, reader.offset());
    }
    // The && matters: after a refused version the reader is not at the start of the file name.
    return readField(reader, o, UpdateField::TargetVersion, MaxVersionChars,
                     UpdateMarker::TargetVersionEnd, o.targetVersion) &&
           readField(reader, o, UpdateField::TargetFileName, MaxFileNameChars,
                     UpdateMarker::TargetFileNameEnd, o.targetFileName);
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length 4 keeps the NUL in the set; without it the view would end before the
    // NUL.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

// A two-byte letter counts once: "č.txt" has six bytes and gives 5.
std::size_t utf8Length(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace UpdateFile
