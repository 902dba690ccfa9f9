// Every file operation of an update failing in turn: the library stays as it was, the
// temporary file goes, and the outcome names the step and the system's reason.
#include "UpdateFixture.h"
#include "update/DirectoryFiles.h"
#include "update/UpdateApplier.h"

#include <gtest/gtest.h>

using fixture::blockOf;
using fixture::Folder;
using fixture::Library;
using fixture::rebuilt;
using fixture::Update;

namespace {

// The defaults inject nothing, and a test switches on the one fault it wants. For writeAt any
// negative value means no limit, while 0 fails the very first byte.
struct Faults {
    bool create = false;
    std::int64_t writeAt = -1; // bytes written before the disk is full
    bool sync = false;
    bool close = false;
    bool replace = false;
    bool syncDirectory = false;
};

// Hands each call on to the real file unless its fault is set, so everything before the failing
// step really happens on disk.
class FaultyOutput : public OutputFile {
public:
    FaultyOutput(std::unique_ptr<OutputFile> real, const Faults& faults)
        : m_real(std::move(real)), m_faults(faults) {}

    IoStatus write(const char* data, std::size_t size) override {
        const std::int64_t limit = m_faults.writeAt;
        // A write that would pass the limit is cut at it, as on a disk that fills up: with writeAt
        // = 4 and a first write of 9 bytes, 4 reach the file and the call fails. A write ending
        // exactly on the limit succeeds, so total - 1 fails at the last byte.
        if (limit >= 0 && m_written + std::int64_t(size) > limit) {
            m_real->write(data, std::size_t(limit - m_written));
            m_written = limit;
            return IoStatus::failed("No space left on device");
        }
        m_written += std::int64_t(size);
        return m_real->write(data, size);
    }
    IoStatus sync() override {
        return m_faults.sync ? IoStatus::failed("Input/output error") : m_real->sync();
    }
    IoStatus close() override {
        // The real file is closed even when a failure is reported, so no handle stays open behind
        // the test.
        const IoStatus real = m_real->close();
        return m_faults.close ? IoStatus::failed("Input/output error") : real;
    }

private:
    std::unique_ptr<OutputFile> m_real;
    // Refers to the m_faults of the FaultyFiles that created this output, so that object has to
    // outlive it.
    const Faults& m_faults;
    std::int64_t m_written = 0;
};

// The real folder, with the faults put between the update and the disk.
class FaultyFiles : public UpdateFiles {
public:
    FaultyFiles(const std::string& dir, Faults faults) : m_real(dir), m_faults(faults) {}

    Opened openInput(const std::string& name) override { return m_real.openInput(name); }
    Created create(const std::string& name) override {
        // Fails before the disk is touched, so in this case there is no temporary file to clean
        // up.
        if (m_faults.create)
            return {nullptr, IoStatus::failed("Permission denied")};
        Created c = m_real.create(name);
        if (c.file)
            c.file = std::make_unique<FaultyOutput>(std::move(c.file), m_faults);
        return c;
    }
    IoStatus replace(const std::string& from, const std::string& to) override {
        // With the fault set the real rename is skipped: a complete temporary file is left under
        // its own name, and the run has to remove it.
        return m_faults.replace ? IoStatus::failed("Device or resource busy")
                                : m_real.replace(from, to);
    }
    void remove(const std::string& name) override { m_real.remove(name); }
    IoStatus syncDirectory() override {
        return m_faults.syncDirectory ? IoStatus::failed("Input/output error")
                                      : m_real.syncDirectory();
    }

private:
    DirectoryFiles m_real;
    Faults m_faults;
};

QByteArray largeLibrary() {
    Library lib;
    // 300 texts of 200 bytes make 60,000 bytes, far more than one block of 4096. The letter
    // changes from item to item, so a block left out or written twice would change the result.
    for (int i = 0; i < 300; ++i) {
        const std::string code = "A" + std::to_string(100 + i);
        lib.entry(("Hra " + std::to_string(i)).c_str(), code.c_str());
        lib.text(code.c_str(), std::string(200, 'a' + char(i % 26)).c_str());
    }
    return lib.bytes();
}

Update updateFor() {
    Library next;
    next.src.libraryVersion = "1.1";
    next.entry("Hra 0", "A100", '+').text("A100", "changed");
    Update u;
    u.block = blockOf(next.bytes());
    return u;
}

TEST(UpdateFaults, EachFailingStepLeavesTheLibraryAsItWas) {
    const QByteArray lib = largeLibrary();
    const Update u = updateFor();
    const std::int64_t total = rebuilt(u.block, lib).size();
    // The write positions follow the layout: 9 is the length of VEX-DATA and its 03, and 9 + block
    // size - 1 lets the block through up to its closing FF. The block has one short item, so total
    // / 2 falls well inside the kept texts. A failing folder flush is not in this table because it
    // comes after the replace and does not fail the update.
    const struct {
        const char* name;
        Faults faults;
        WriteStep step;
        const char* reason;
    } cases[] = {
        {"create", {.create = true}, WriteStep::Create, "Permission denied"},
        {"write at 0", {.writeAt = 0}, WriteStep::Write, "No space left on device"},
        {"write inside the magic", {.writeAt = 4}, WriteStep::Write, "No space left on device"},
        {"write after the magic", {.writeAt = 9}, WriteStep::Write, "No space left on device"},
        {"write inside the block",
         {.writeAt = 9 + u.block.size() / 2},
         WriteStep::Write,
         "No space left on device"},
        {"write of the block's FF",
         {.writeAt = 9 + u.block.size() - 1},
         WriteStep::Write,
         "No space left on device"},
        {"write inside the kept texts",
         {.writeAt = total / 2},
         WriteStep::Write,
         "No space left on device"},
        {"write of the last byte",
         {.writeAt = total - 1},
         WriteStep::Write,
         "No space left on device"},
        {"fsync", {.sync = true}, WriteStep::Sync, "Input/output error"},
        {"close", {.close = true}, WriteStep::Close, "Input/output error"},
        {"rename", {.replace = true}, WriteStep::Replace, "Device or resource busy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        folder.write("cheaty.vex", lib);
        folder.write("a.upd", u.bytes());
        FaultyFiles files(folder.root(), c.faults);
        // Small blocks, so the kept texts go out in many writes.
        const UpdateOutcome o = UpdateApplier(files, 4096).apply("a.upd");
        EXPECT_EQ(o.status, UpdateStatus::WriteFailed);
        EXPECT_EQ(o.step, c.step);
        EXPECT_EQ(o.reason, c.reason);
        EXPECT_NE(describe(o).find(c.reason), std::string::npos);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two libraries of this
        // size.
        EXPECT_TRUE(folder.read("cheaty.vex") == lib);
        EXPECT_EQ(folder.read("a.upd"), u.bytes());
        // For sync, close and rename the temporary file already held the whole new library, and it
        // still has to go.
        EXPECT_EQ(folder.names(), (QStringList{"a.upd", "cheaty.vex"}));
    }
}

// Once the new library has its name there is no going back; a folder that cannot be flushed
// is said, and the update counts as done.
TEST(UpdateFaults, FailedFolderFlushIsAWarningAfterTheReplace) {
    Folder folder;
    const QByteArray lib = largeLibrary();
    folder.write("cheaty.vex", lib);
    folder.write("a.upd", updateFor().bytes());
    // The flush follows the rename, so an error here cannot undo anything: the status stays
    // applied and the system's reason goes into warning instead of reason.
    FaultyFiles files(folder.root(), {.syncDirectory = true});
    const UpdateOutcome o = UpdateApplier(files).apply("a.upd");
    EXPECT_TRUE(o.applied());
    EXPECT_EQ(o.warning, "Input/output error");
    EXPECT_TRUE(folder.read("cheaty.vex") == rebuilt(updateFor().block, lib));
    EXPECT_FALSE(folder.exists("pokus.tmp"));
}

} // namespace
