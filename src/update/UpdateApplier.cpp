#include "update/UpdateApplier.h"

#include "library/Cp1250.h"
#include "library/Markers.h"
#include "library/TextSubstitution.h"
#include "update/BlockReader.h"
#include "update/UpdateFile.h"

#include <cstring>

namespace {

constexpr char kMagic[] = {'V', 'E', 'X', '-', 'D', 'A', 'T', 'A', char(Marker::HeaderField)};
// Decoded fields are held in a 60-byte buffer: 59 characters at most.
constexpr std::size_t kFieldChars = UpdateFile::MaxFileNameChars;

// Each of these records a refusal in the outcome and returns false.
bool refuse(UpdateOutcome& o, UpdateStatus status) {
    o.status = status;
    return false;
}

bool cutShort(UpdateOutcome& o, UpdateMarker marker, bool aboutLibrary, std::int64_t offset) {
    o.marker = marker;
    o.aboutLibrary = aboutLibrary;
    o.offset = offset;
    return refuse(o, UpdateStatus::CutShort);
}

bool unreadable(UpdateOutcome& o, const BlockReader& reader, bool aboutLibrary) {
    o.reason = reader.failure();
    o.aboutLibrary = aboutLibrary;
    o.offset = reader.offset();
    return refuse(o,
                  aboutLibrary ? UpdateStatus::TargetUnreadable : UpdateStatus::UpdateUnreadable);
}

bool writeFailed(UpdateOutcome& o, WriteStep step, std::string reason) {
    o.step = step;
    o.reason = std::move(reason);
    return refuse(o, UpdateStatus::WriteFailed);
}

// Appends decoded bytes up to the first 03 (or `limit` characters); true once that is reached.
bool collectField(std::string& text, const char* data, std::size_t size, std::size_t limit) {
    const void* end = std::memchr(data, Marker::HeaderField, size);
    const std::size_t stop = end ? std::size_t(static_cast<const char*>(end) - data) : size;
    for (std::size_t i = 0; i < stop && text.size() < limit; ++i)
        text += char(TextSubstitution::decode(static_cast<unsigned char>(data[i])));
    return end != nullptr || text.size() >= limit;
}

// Holds the folder's update lock for as long as it is in scope.
class FolderLock {
public:
    explicit FolderLock(UpdateFiles& files) : m_files(files), m_held(files.lock()) {}
    ~FolderLock() {
        if (m_held)
            m_files.unlock();
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return m_held; }

private:
    UpdateFiles& m_files;
    bool m_held;
};

// Removes the temporary file on every way out but the one where it became the library.
class TemporaryGuard {
public:
    explicit TemporaryGuard(UpdateFiles& files) : m_files(files) {}
    ~TemporaryGuard() {
        if (!m_kept)
            m_files.remove(UpdateFile::TemporaryName);
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    void keep() { m_kept = true; }

private:
    UpdateFiles& m_files;
    bool m_kept = false;
};

struct LibraryStart {
    std::int64_t firstIndexEnd = -1; // an FE met before the version's end, or -1
};

// The library's magic and version into o.libraryVersion, noting any FE on the way, since the
// part kept from the old library begins after the file's first FE wherever that is.
bool readLibraryVersion(BlockReader& reader, UpdateOutcome& o, LibraryStart& start) {
    auto noteIndexEnd = [&](const char* data, std::size_t size, std::int64_t at) {
        if (start.firstIndexEnd >= 0)
            return;
        if (const void* fe = std::memchr(data, Marker::IndexEnd, size))
            start.firstIndexEnd = at + (static_cast<const char*>(fe) - data);
    };
    auto magic = reader.through(Marker::HeaderField,
                                [&](const char* data, std::size_t size, std::int64_t at) {
                                    noteIndexEnd(data, size, at);
                                    return true;
                                });
    if (magic == BlockReader::Scan::ReadError)
        return unreadable(o, reader, true);
    if (magic == BlockReader::Scan::EndOfFile)
        return cutShort(o, UpdateMarker::MagicEnd, true, reader.offset());
    auto version = reader.through(Marker::HeaderField, [&](const char* data, std::size_t size,
                                                           std::int64_t at) {
        noteIndexEnd(data, size, at);
        for (std::size_t i = 0; i < size; ++i) {
            if (o.libraryVersion.size() == kFieldChars)
                return false;
            o.libraryVersion += char(TextSubstitution::decode(static_cast<unsigned char>(data[i])));
        }
        return true;
    });
    if (version == BlockReader::Scan::ReadError)
        return unreadable(o, reader, true);
    // A version this long can never be the update's: refused as a mismatch.
    if (version == BlockReader::Scan::Stopped)
        return refuse(o, UpdateStatus::VersionsDiffer);
    if (version == BlockReader::Scan::EndOfFile)
        return cutShort(o, UpdateMarker::LibraryVersionEnd, true, reader.offset());
    return true;
}

class Rebuild {
public:
    Rebuild(UpdateFiles& files, UpdateOutcome& o, OutputFile& out)
        : m_files(files), m_o(o), m_out(out) {}

    bool write(const char* data, std::size_t size) {
        m_written = m_out.write(data, size);
        return m_written.ok;
    }
    bool failedWrite() { return writeFailed(m_o, WriteStep::Write, m_written.reason); }

    // The update's block, through its first FF, noting the block's own version on the way.
    bool copyBlock(BlockReader& update) {
        bool versionRead = false;
        const auto scan = update.through(
            Marker::UpdateSeparator, [&](const char* data, std::size_t size, std::int64_t) {
                if (!versionRead)
                    versionRead = collectField(m_o.newVersion, data, size, kFieldChars);
                return write(data, size);
            });
        if (scan == BlockReader::Scan::Stopped)
            return failedWrite();
        if (scan == BlockReader::Scan::ReadError)
            return unreadable(m_o, update, false);
        // Found or not, the block ends with one FF.
        const char separator = char(Marker::UpdateSeparator);
        return write(&separator, 1) || failedWrite();
    }

    // Everything after the library's first FE and the filler byte after it.
    template <class Report>
    bool copyKeptPart(BlockReader& library, const LibraryStart& start, Report&& report) {
        BlockReader::Scan scan = BlockReader::Scan::Found;
        if (start.firstIndexEnd >= 0)
            scan = library.seek(start.firstIndexEnd + 1);
        else
            scan = library.through(Marker::IndexEnd,
                                   [](const char*, std::size_t, std::int64_t) { return true; });
        if (scan == BlockReader::Scan::EndOfFile)
            return cutShort(m_o, UpdateMarker::IndexEnd, true, library.offset());
        if (scan == BlockReader::Scan::Found)
            scan = library.skipByte();
        if (scan == BlockReader::Scan::ReadError)
            return unreadable(m_o, library, true);
        report(75);
        if (scan == BlockReader::Scan::EndOfFile)
            return true; // the FE was the last byte: nothing follows
        scan = library.rest([&](const char* data, std::size_t size) { return write(data, size); });
        if (scan == BlockReader::Scan::Stopped)
            return failedWrite();
        if (scan == BlockReader::Scan::ReadError)
            return unreadable(m_o, library, true);
        return true;
    }

    // Onto the disk, then in the library's place.
    bool commit(TemporaryGuard& guard, const std::string& targetName) {
        if (IoStatus s = m_out.sync(); !s)
            return writeFailed(m_o, WriteStep::Sync, s.reason);
        if (IoStatus s = m_out.close(); !s)
            return writeFailed(m_o, WriteStep::Close, s.reason);
        if (IoStatus s = m_files.replace(UpdateFile::TemporaryName, targetName); !s)
            return writeFailed(m_o, WriteStep::Replace, s.reason);
        guard.keep();
        if (IoStatus s = m_files.syncDirectory(); !s)
            m_o.warning = s.reason;
        return true;
    }

private:
    UpdateFiles& m_files;
    UpdateOutcome& m_o;
    OutputFile& m_out;
    IoStatus m_written;
};

} // namespace

UpdateApplier::UpdateApplier(UpdateFiles& files, std::size_t blockSize)
    : m_files(files), m_blockSize(blockSize ? blockSize : BlockReader::DefaultBlock) {}

UpdateOutcome UpdateApplier::apply(const std::string& updateName, const UpdateProgress& progress) {
    UpdateOutcome o;
    o.updateFile = updateName;
    // Held through the rename: a second run must not read the library before it is replaced,
    // nor touch this run's temporary file.
    const FolderLock lock(m_files);
    if (!lock.held())
        refuse(o, UpdateStatus::Busy);
    else
        run(o, progress);
    return o;
}

bool UpdateApplier::run(UpdateOutcome& o, const UpdateProgress& progress) {
    auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    if (UpdateFile::utf8Length(o.updateFile) > UpdateFile::MaxPickedNameChars)
        return refuse(o, UpdateStatus::NameTooLong);
    auto update = m_files.openInput(o.updateFile);
    if (!update.file) {
        o.reason = update.reason;
        return refuse(o, UpdateStatus::UpdateUnreadable);
    }
    BlockReader updateReader(*update.file, m_blockSize);
    if (!UpdateFile::readFields(updateReader, o))
        return false;
    if (!UpdateFile::isPlainFileName(o.targetFileName))
        return refuse(o, UpdateStatus::NotPlainName);
    if (o.targetFileName == UpdateFile::TemporaryName) {
        o.reason = "that is the name of the update's own temporary file";
        return refuse(o, UpdateStatus::TargetUnreadable);
    }
    const std::string targetName = Cp1250::toUtf8(o.targetFileName);
    auto library = m_files.openInput(targetName);
    if (!library.file) {
        o.reason = library.reason;
        return refuse(o, UpdateStatus::TargetUnreadable);
    }
    BlockReader libraryReader(*library.file, m_blockSize);
    LibraryStart start;
    if (!readLibraryVersion(libraryReader, o, start))
        return false;
    if (o.libraryVersion != o.targetVersion)
        return refuse(o, UpdateStatus::VersionsDiffer);
    if (IoStatus s = m_files.mayReplace(targetName); !s) {
        o.reason = s.reason;
        return refuse(o, UpdateStatus::TargetReadOnly);
    }
    report(25);

    auto created = m_files.create(UpdateFile::TemporaryName);
    if (!created.file)
        return writeFailed(o, WriteStep::Create, created.status.reason);
    TemporaryGuard guard(m_files);
    Rebuild rebuild(m_files, o, *created.file);
    if (!rebuild.write(kMagic, sizeof kMagic))
        return rebuild.failedWrite();
    if (!rebuild.copyBlock(updateReader))
        return false;
    report(50);
    if (!rebuild.copyKeptPart(libraryReader, start, report))
        return false;
    report(100);
    return rebuild.commit(guard, targetName);
}
