// `vexlib apply` killed with SIGKILL at moments spread over its run: the library is always
// the old file or the new one, never a mixture and never missing.
#include "UpdateFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using fixture::blockOf;
using fixture::Folder;
using fixture::largeLibrary;
using fixture::Library;
using fixture::rebuilt;
using fixture::Update;

namespace {

bool startApply(QProcess& p, const Folder& folder) {
    p.start(VEXLIB_PROGRAM, {QStringLiteral("apply"), folder.path("a.upd")});
    return p.waitForStarted(10000);
}

TEST(UpdateKill, KilledApplyLeavesTheOldOrTheNewLibrary) {
    const QByteArray old = largeLibrary();
    Library next;
    next.src.libraryVersion = "1.1";
    next.entry("Hra 0", "0000", '+').text("0000", "changed");
    Update u;
    u.block = blockOf(next.bytes());
    const QByteArray fresh = rebuilt(u.block, old);

    Folder folder;
    folder.write("a.upd", u.bytes());
    folder.write("cheaty.vex", old);
    // An undisturbed run comes first. It shows that the update works at all, and its duration sets
    // the scale for the kill times below.
    QProcess whole;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(startApply(whole, folder));
    ASSERT_TRUE(whole.waitForFinished(120000));
    const qint64 duration = clock.elapsed();
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    ASSERT_TRUE(folder.read("cheaty.vex") == fresh);

    int oldSeen = 0, newSeen = 0, midWrite = 0;
    const auto killAfter = [&](const std::function<void(QProcess&)>& wait) {
        folder.write("cheaty.vex", old);
        // A killed run cannot clean up after itself. Its leftover file would be counted as
        // mid-write in the next round and would end the polling loop below at once.
        QFile::remove(folder.path("pokus.tmp"));
        QProcess p;
        ASSERT_TRUE(startApply(p, folder));
        wait(p);
        p.kill();
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray now = folder.read("cheaty.vex");
        const bool isOld = now == old, isNew = now == fresh;
        EXPECT_TRUE(isOld || isNew) << "size " << now.size();
        oldSeen += isOld;
        newSeen += isNew;
        // An old library beside a non-empty temporary file means the kill fell between the first
        // write and the rename.
        midWrite +=
            isOld && folder.exists("pokus.tmp") && QFileInfo(folder.path("pokus.tmp")).size() > 0;
    };
    for (double at : {0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.05}) {
        SCOPED_TRACE(at);
        killAfter([&](QProcess&) {
            // A fraction of the measured run in microseconds: 0.5 of 800 ms gives 400,000. The
            // last value, 1.05, aims past the end.
            QThread::usleep(static_cast<unsigned long>(at * double(duration) * 1000.0));
        });
    }
    // And while the new library is being written, whatever the machine's speed: as soon as
    // "pokus.tmp" has its first bytes.
    for (int k = 0; k < 3; ++k) {
        killAfter([&](QProcess& p) {
            QElapsedTimer waited;
            waited.start();
            // size() is 0 for a missing file as well as an empty one, and a new QFileInfo each
            // time avoids a cached size.
            while (QFileInfo(folder.path("pokus.tmp")).size() == 0 &&
                   p.state() != QProcess::NotRunning && waited.elapsed() < 120000)
                QThread::usleep(200);
        });
    }
    std::printf("run %lld ms; kills leaving the old library %d (mid-write %d), the new %d\n",
                static_cast<long long>(duration), oldSeen, midWrite, newSeen);
    // Without these two the test could pass with every kill coming too late. The count of new
    // libraries depends on timing and is just printed.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(midWrite, 0);
}

} // namespace
