// Updates of one folder from several processes: one at a time, each run installing only the
// file it wrote and reporting only what it installed.
#include "UpdateFixture.h"
#include "update/DirectoryFiles.h"
#include "update/UpdateApplier.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using fixture::blockOf;
using fixture::Folder;
using fixture::largeLibrary;
using fixture::Library;
using fixture::rebuilt;
using fixture::Update;

namespace {

// An update from 1.0 to 1.0 whose one item says `text`: it applies on top of any other such.
Update sameVersionUpdate(const char* text) {
    // The version is left at its default, so the rebuilt library keeps the version the update asks
    // for and a second update of this kind still fits.
    Library next;
    next.entry("Hra 0", "0000", '+').text("0000", text);
    Update u;
    u.block = blockOf(next.bytes());
    return u;
}

struct Finished {
    int exitCode = -1;
    QString out, err;
};

// ASSERT needs a void function and leaves just this helper when it fails; the calling test goes
// on.
void startApply(QProcess& p, const Folder& folder, const QString& update) {
    p.start(VEXLIB_PROGRAM, {QStringLiteral("apply"), folder.path(update)});
    ASSERT_TRUE(p.waitForStarted(10000));
}

Finished finish(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(UpdateLock, RunInAnotherProcessIsRefusedWhileTheLockIsHeld) {
    Folder folder;
    const QByteArray old = Library().bytes();
    folder.write("cheaty.vex", old);
    folder.write("a.upd", sameVersionUpdate("new").bytes());
    // Stands for the work of the run that holds the lock. A run without the lock may neither
    // overwrite nor remove it, which the last check confirms.
    folder.write("pokus.tmp", "the other run's half-written library");
    DirectoryFiles otherRun(folder.root());
    ASSERT_TRUE(otherRun.lock());

    QProcess p;
    startApply(p, folder, "a.upd");
    const Finished r = finish(p);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("another update is running")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(folder.read("cheaty.vex") == old);
    EXPECT_EQ(folder.read("pokus.tmp"), QByteArray("the other run's half-written library"));
}

TEST(UpdateLock, RunInAnotherProcessWaitsForAShortHold) {
    Folder folder;
    const QByteArray old = Library().bytes();
    const Update u = sameVersionUpdate("new");
    folder.write("cheaty.vex", old);
    folder.write("a.upd", u.bytes());
    DirectoryFiles otherRun(folder.root());
    ASSERT_TRUE(otherRun.lock());

    QProcess p;
    startApply(p, folder, "a.upd");
    // Long enough for the child to reach the lock, and it has to stay shorter than the time a run
    // is willing to wait, or the child would give up and the test fail.
    QThread::msleep(300);
    EXPECT_TRUE(folder.read("cheaty.vex") == old) << "nothing happens while the lock is held";
    otherRun.unlock();
    const Finished r = finish(p);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(folder.read("cheaty.vex") == rebuilt(u.block, old));
    EXPECT_FALSE(folder.exists("pokus.tmp"));
}

// Two runs started close together on a large library: whatever the timing, the library ends
// as the updates that reported success made it, in some order, and no temporary file stays.
TEST(UpdateLock, RacingRunsInstallExactlyWhatTheyReport) {
    const QByteArray old = largeLibrary();
    const Update a = sameVersionUpdate("from a");
    const Update b = sameVersionUpdate("from b");
    Folder folder;
    folder.write("a.upd", a.bytes());
    folder.write("b.upd", b.bytes());
    for (int gapMs : {0, 10, 25, 60}) {
        SCOPED_TRACE(gapMs);
        folder.write("cheaty.vex", old);
        QProcess first, second;
        startApply(first, folder, "a.upd");
        QThread::msleep(static_cast<unsigned long>(gapMs));
        startApply(second, folder, "b.upd");
        const Finished ra = finish(first);
        const Finished rb = finish(second);
        const bool aApplied = ra.exitCode == 0, bApplied = rb.exitCode == 0;
        // One of the two must get through, since a run is refused only when the other holds the
        // lock. The loop below accepts no other reason for a failure.
        EXPECT_TRUE(aApplied || bApplied) << ra.err.toStdString() << rb.err.toStdString();
        for (const Finished* r : {&ra, &rb}) {
            if (r->exitCode != 0) {
                EXPECT_TRUE(r->err.contains("another update is running")) << r->err.toStdString();
            }
        }
        const QByteArray now = folder.read("cheaty.vex");
        QByteArray expected = old;
        // The later update puts its text in front: if a went first, "from b" stands before "from
        // a", and the old texts follow. When the library matches neither order, the second one
        // stays as the expected value and the check below fails. That also catches an update that
        // reported success but was overwritten by the other.
        if (aApplied && bApplied) {
            // Which went first decides the order of the texts.
            const QByteArray aFirst = rebuilt(b.block, rebuilt(a.block, old));
            expected = now == aFirst ? aFirst : rebuilt(a.block, rebuilt(b.block, old));
        } else if (aApplied) {
            expected = rebuilt(a.block, old);
        } else if (bApplied) {
            expected = rebuilt(b.block, old);
        }
        EXPECT_TRUE(now == expected) << "size " << now.size();
        EXPECT_FALSE(folder.exists("pokus.tmp"));
    }
}

// A program that takes no lock puts its own "pokus.tmp" in place while this run writes.
class TakenOverFiles : public DirectoryFiles {
public:
    TakenOverFiles(const std::string& dir, Folder& folder)
        : DirectoryFiles(dir), m_folder(folder) {}
    Created create(const std::string& name) override {
        Created c = DirectoryFiles::create(name);
        // The file is removed and written anew, not overwritten. The run's open handle still
        // belongs to the removed file, so its writes succeed and go there, while the name now
        // leads to the other program's file.
        QFile::remove(m_folder.path("pokus.tmp"));
        m_folder.write("pokus.tmp", "another program's file");
        return c;
    }

private:
    Folder& m_folder;
};

TEST(UpdateLock, TemporaryFileTakenOverIsNeitherInstalledNorRemoved) {
    Folder folder;
    const QByteArray old = Library().bytes();
    folder.write("cheaty.vex", old);
    folder.write("a.upd", sameVersionUpdate("new").bytes());
    TakenOverFiles files(folder.root(), folder);
    const UpdateOutcome o = UpdateApplier(files).apply("a.upd");
    EXPECT_EQ(o.status, UpdateStatus::WriteFailed);
    // The swap is noticed only at the replace, since writing, syncing and closing go through the
    // handle and see nothing wrong. The clean-up after the failure has to spare the foreign file
    // too.
    EXPECT_EQ(o.step, WriteStep::Replace);
    EXPECT_NE(o.reason.find("replaced by another program"), std::string::npos) << o.reason;
    EXPECT_TRUE(folder.read("cheaty.vex") == old);
    EXPECT_EQ(folder.read("pokus.tmp"), QByteArray("another program's file"));
}

TEST(UpdateLock, LockIsReleasedWhenTheRunEnds) {
    Folder folder;
    folder.write("cheaty.vex", Library().bytes());
    folder.write("a.upd", sameVersionUpdate("new").bytes());
    folder.write("b.upd", "not an update");
    DirectoryFiles files(folder.root());
    // Two ways for a run to end, on one DirectoryFiles: applied, and refused because b.upd has no
    // 03. The second run could not get as far as CutShort if the first still held the lock.
    EXPECT_TRUE(UpdateApplier(files).apply("a.upd").applied());
    EXPECT_EQ(UpdateApplier(files).apply("b.upd").status, UpdateStatus::CutShort);
    // With no waiting time, lock() has to succeed at the first try. The object used by the runs is
    // still alive here, so the lock was given up by the end of the run and not by a destructor.
    DirectoryFiles other(folder.root(), std::chrono::milliseconds(0));
    EXPECT_TRUE(other.lock()) << "neither the applied nor the refused run kept the lock";
}

} // namespace
