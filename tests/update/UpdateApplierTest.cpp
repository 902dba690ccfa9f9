/*
 * Runs UpdateApplier on real files in temporary folders and compares the bytes left on disk with
 * what the fixture says they should be. Small builders make an old library, a new one and an
 * update whose block comes from the new one. The tests write both files into a Folder, call the
 * local apply helper, then look at the outcome, the progress values and the folder. A refused
 * update has to leave the library byte for byte as it was, and pokus.tmp, the temporary file, has
 * to be gone after success and refusal alike. The later tests cover what the file system adds:
 * modes, owner, links, pipes and file names.
 */
#include "update/UpdateApplier.h"

#include "UpdateFixture.h"
#include "update/DirectoryFiles.h"
#include "update/UpdateFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using fixture::blockOf;
using fixture::Folder;
using fixture::Library;
using fixture::rebuilt;
using fixture::stored;
using fixture::Update;

namespace {

// The library the updates are aimed at. It keeps the fixture's default version, which the outcomes
// below report as 1.0, and both of its entries have texts, so a lost old text shows up in the byte
// comparison.
QByteArray oldLibrary() {
    Library lib;
    lib.entry("Alfa", "A001").entry("Beta", "A002", '*');
    lib.text("A001", "old alfa").text("A002", "old beta");
    return lib.bytes();
}

// The library an update block is cut from. A099 is new and A001 gets a second text, while A002 is
// listed without one, so its text can only come from the old library's part. Passing "1.0" as the
// version makes a block that leaves the version unchanged, which SameUpdateTwice needs.
QByteArray newLibrary(const char* version = "1.1") {
    Library lib;
    lib.src.libraryVersion = version;
    lib.entry("Novinky", "A099", 'T').entry("Alfa", "A001", '+').entry("Beta", "A002");
    lib.text("A099", "what is new").text("A001", "new alfa");
    return lib.bytes();
}

// Only the block is set. The target version and file name stay at the fixture's defaults, which
// fit oldLibrary() stored as cheaty.vex, so tests change just the field they are about.
Update ordinaryUpdate() {
    Update u;
    u.block = blockOf(newLibrary());
    return u;
}

// Outcome of one run together with the progress values in the order they were reported. An empty
// list means that the run ended before its first report.
struct Applied {
    UpdateOutcome outcome;
    std::vector<int> progress;
};

// Runs one update inside the folder. The name is turned into the bytes used on disk, because the
// applier takes a std::string and not a QString. Tests that don't care about block boundaries
// leave blockSize at 0; small values force the markers to be found across many reads.
Applied apply(const Folder& folder, const QString& updateName, std::size_t blockSize = 0) {
    DirectoryFiles files(folder.root());
    Applied a;
    a.outcome = UpdateApplier(files, blockSize)
                    .apply(QFile::encodeName(updateName).toStdString(),
                           [&](int p) { a.progress.push_back(p); });
    return a;
}

// Keeps the full length, zero bytes included, and lets gtest print a mismatch as a string with
// escapes.
std::string text(const QByteArray& b) {
    return b.toStdString();
}

// One row of the edge case table: both files as raw bytes and the status expected for them. The
// name is only a pointer, so it has to be a string literal or something else that outlives the
// table.
struct Case {
    const char* name;
    QByteArray update;
    QByteArray library;
    UpdateStatus status;
};

// Takes the update by value, so the caller's copy keeps its own target name and can be used for
// the next row.
QByteArray withName(Update u, const char* name) {
    u.targetFileName = stored(name);
    return u.bytes();
}

std::vector<Case> cases() {
    const QByteArray lib = oldLibrary();
    // Position of the FE that ends the index. The rows below cut the library relative to it:
    // left(fe) loses the marker, left(fe + 1) ends with it, and left(fe + 2) also keeps the filler
    // byte.
    const qsizetype fe = lib.indexOf('\xFE');
    Update u = ordinaryUpdate();
    std::vector<Case> c;
    c.push_back({"ordinary", u.bytes(), lib, UpdateStatus::Applied});
    Update other = u;
    other.leadIn = "PATCH";
    c.push_back({"lead-in other than VEX-DATA", other.bytes(), lib, UpdateStatus::Applied});
    other.leadIn = "";
    c.push_back({"empty lead-in", other.bytes(), lib, UpdateStatus::Applied});
    Update trailer = u;
    trailer.trailer = "\xFFjunk\x03\xFE";
    c.push_back({"trailer after the FF", trailer.bytes(), lib, UpdateStatus::Applied});
    // Drops the last byte of the block, so the update ends without the closing FF. The end of the
    // file then has to serve as the end of the block.
    Update noFF = u;
    noFF.block.chop(1);
    c.push_back({"update without any FF", noFF.bytes(), lib, UpdateStatus::Applied});
    // A library with nothing after its index is still complete: there are just no old texts to
    // carry over. Only a missing FE makes it cut short.
    c.push_back({"library ending at its FE", u.bytes(), lib.left(fe + 1), UpdateStatus::Applied});
    c.push_back(
        {"library ending at its filler", u.bytes(), lib.left(fe + 2), UpdateStatus::Applied});
    // The search for the end of the index must not start at the beginning of the file, or this FE
    // would be taken for it. The literal is split because a hex escape takes in every hex digit
    // that follows, and the D and A of DATA are hex digits.
    c.push_back({"FE inside the library's magic", u.bytes(),
                 "VEX\xFE"
                 "DATA" +
                     lib.mid(8),
                 UpdateStatus::Applied});
    Update caseDiffers = u;
    caseDiffers.targetVersion = stored("1.0A");
    // The leading 03 ties the replacement to the version field, so the same characters elsewhere
    // in the library stay as they are. Versions are compared exactly: 1.0a is not 1.0A.
    c.push_back({"version differing in case", caseDiffers.bytes(),
                 QByteArray(lib).replace(QByteArray("\x03") + stored("1.0"),
                                         QByteArray("\x03") + stored("1.0a")),
                 UpdateStatus::VersionsDiffer});
    c.push_back({"target missing", withName(u, "navody.vex"), lib, UpdateStatus::TargetUnreadable});
    for (const char* name :
         {"../cheaty.vex", "sub/cheaty.vex", "sub\\cheaty.vex", "c:cheaty.vex", ".", ".."})
        c.push_back({name, withName(u, name), lib, UpdateStatus::NotPlainName});
    // The name passes as a plain file name, but the fresh folder holds no such file, and the run
    // must not create one and then read it as the library.
    c.push_back({"the temporary file as target", withName(u, "pokus.tmp"), lib,
                 UpdateStatus::TargetUnreadable});
    // The limit for the target version is 11 characters. With 11 the field is read and merely
    // fails to match 1.0; the twelfth character makes it too long. Both rows are needed to fix the
    // limit from either side.
    Update longVersion = u;
    longVersion.targetVersion = stored("1.0.0.0.0.0");
    c.push_back(
        {"version of 11 characters", longVersion.bytes(), lib, UpdateStatus::VersionsDiffer});
    longVersion.targetVersion = stored("1.0.0.0.0.00");
    c.push_back({"version of 12 characters", longVersion.bytes(), lib, UpdateStatus::FieldTooLong});
    // 55 letters and the four of ".vex" make 59 characters, the longest target name that is
    // accepted. It gets as far as the search for the file, which isn't there; one more letter is
    // refused as a field that is too long.
    const std::string name59 = std::string(55, 'x') + ".vex";
    c.push_back({"file name of 59 characters", withName(u, name59.c_str()), lib,
                 UpdateStatus::TargetUnreadable});
    const std::string name60 = "x" + name59;
    c.push_back({"file name of 60 characters", withName(u, name60.c_str()), lib,
                 UpdateStatus::FieldTooLong});
    // With the version cleared, two 03 bytes stand side by side. An empty field has its own status
    // and is not treated as a version that differs.
    Update empty = u;
    empty.targetVersion.clear();
    c.push_back({"empty target version", empty.bytes(), lib, UpdateStatus::FieldEmpty});
    c.push_back({"empty target file name", withName(u, ""), lib, UpdateStatus::FieldEmpty});
    c.push_back({"update cut in its lead-in", "VEX-DATA", lib, UpdateStatus::CutShort});
    c.push_back(
        {"update cut in its version", "VEX-DATA\x03" + stored("1.0"), lib, UpdateStatus::CutShort});
    c.push_back({"update cut in its file name",
                 "VEX-DATA\x03" + stored("1.0") + "\x03" + stored("cheaty.vex"), lib,
                 UpdateStatus::CutShort});
    c.push_back({"library cut in its magic", u.bytes(), "VEX-DATA", UpdateStatus::CutShort});
    c.push_back({"library cut in its version", u.bytes(), "VEX-DATA\x03" + stored("1.0"),
                 UpdateStatus::CutShort});
    c.push_back({"library without FE", u.bytes(), lib.left(fe), UpdateStatus::CutShort});
    // The length limit holds for the update's fields and not for the library's version: 60
    // characters are reported as a mismatch. The row also has no FE, so the versions have to be
    // compared before the index is searched.
    c.push_back({"library version of 60 characters", u.bytes(),
                 "VEX-DATA\x03" + QByteArray(60, stored("1")[0]) + "\x03",
                 UpdateStatus::VersionsDiffer});
    return c;
}

// Each edge case on exact bytes, with block sizes that put every boundary at a block's edge.
TEST(UpdateApplier, EdgeCasesOnExactBytes) {
    for (const Case& c : cases()) {
        for (std::size_t blockSize :
             {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(0)}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(blockSize));
            // A fresh folder for each block size, since a successful run changes the library that
            // the next one would start from.
            Folder folder;
            folder.write("cheaty.vex", c.library);
            folder.write("a.upd", c.update);
            const Applied a = apply(folder, "a.upd", blockSize);
            EXPECT_EQ(a.outcome.status, c.status) << describe(a.outcome);
            if (c.status == UpdateStatus::Applied) {
                // The block is what follows the third 03 of the update.
                const QByteArray block = c.update.mid(
                    c.update.indexOf('\x03',
                                     c.update.indexOf('\x03', c.update.indexOf('\x03') + 1) + 1) +
                    1);
                EXPECT_EQ(text(folder.read("cheaty.vex")), text(rebuilt(block, c.library)));
                // The same four steps whatever the block size, so progress must not depend on the
                // number of reads.
                EXPECT_EQ(a.progress, (std::vector<int>{25, 50, 75, 100}));
            } else {
                EXPECT_EQ(text(folder.read("cheaty.vex")), text(c.library));
            }
            // Comparing the whole listing also catches a temporary file left behind under whatever
            // name.
            EXPECT_EQ(folder.names(), (QStringList{"a.upd", "cheaty.vex"}));
        }
    }
}

TEST(UpdateApplier, RebuiltFileBeginsWithMagicAndEndsWithOldTexts) {
    Folder folder;
    folder.write("cheaty.vex", oldLibrary());
    Update u = ordinaryUpdate();
    // The result must still begin with VEX-DATA, so the update's own lead-in may not reach the
    // rebuilt file.
    u.leadIn = "anything";
    folder.write("a.upd", u.bytes());
    const Applied a = apply(folder, "a.upd");
    ASSERT_TRUE(a.outcome.applied()) << describe(a.outcome);
    EXPECT_EQ(a.outcome.targetFileName, "cheaty.vex");
    EXPECT_EQ(a.outcome.libraryVersion, "1.0");
    EXPECT_EQ(a.outcome.newVersion, "1.1");
    EXPECT_EQ(describe(a.outcome), "updated cheaty.vex from 1.0 to 1.1");
    const QByteArray result = folder.read("cheaty.vex");
    EXPECT_TRUE(result.startsWith("VEX-DATA\x03"));
    // The new body: the update's filler and texts, one FF, then the old texts.
    const QByteArray body = result.mid(result.indexOf('\xFE') + 2);
    // Adding 2 to the position of FE skips the marker and the one byte after it, so only the texts
    // of both libraries are compared.
    const QByteArray oldLib = oldLibrary();
    const QByteArray newLib = newLibrary();
    EXPECT_EQ(text(body), text(newLib.mid(newLib.indexOf('\xFE') + 2) + '\xFF' +
                               oldLib.mid(oldLib.indexOf('\xFE') + 2)));
}

TEST(UpdateApplier, VersionMismatchCarriesBothTexts) {
    Folder folder;
    Library lib;
    lib.src.libraryVersion = "1.0a";
    lib.entry("Alfa", "A001").text("A001", "x");
    folder.write("cheaty.vex", lib.bytes());
    Update u = ordinaryUpdate();
    u.targetVersion = stored("1.0A");
    folder.write("a.upd", u.bytes());
    const Applied a = apply(folder, "a.upd");
    EXPECT_EQ(a.outcome.status, UpdateStatus::VersionsDiffer);
    EXPECT_EQ(a.outcome.libraryVersion, "1.0a");
    EXPECT_EQ(a.outcome.targetVersion, "1.0A");
    // Progress starts only once the versions have matched.
    EXPECT_TRUE(a.progress.empty());
}

TEST(UpdateApplier, CutFilesNameTheMissingMarkerAndOffset) {
    const QByteArray lib = oldLibrary();
    const QByteArray u = ordinaryUpdate().bytes();
    // Each offset equals the length of the cut file, the place where the missing marker would have
    // been looked for next. For example, VEX-DATA, one 03 and 1.0 give 8 + 1 + 3 = 12. The flag
    // tells whether the update or the library is the file cut short.
    const struct {
        QByteArray update, library;
        UpdateMarker marker;
        bool aboutLibrary;
        std::int64_t offset;
    } cases[] = {
        {"VEX-DATA", lib, UpdateMarker::LeadInEnd, false, 8},
        {"VEX-DATA\x03"
         "1.0",
         lib, UpdateMarker::TargetVersionEnd, false, 12},
        {"\x03" + stored("1.0") + "\x03" + stored("cheaty"), lib, UpdateMarker::TargetFileNameEnd,
         false, 11},
        {u, "VEX", UpdateMarker::MagicEnd, true, 3},
        {u, "VEX-DATA\x03" + stored("1.0"), UpdateMarker::LibraryVersionEnd, true, 12},
        {u, lib.left(lib.indexOf('\xFE')), UpdateMarker::IndexEnd, true, lib.indexOf('\xFE')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.marker));
        Folder folder;
        folder.write("cheaty.vex", c.library);
        folder.write("a.upd", c.update);
        // Blocks of 3 bytes make the offset add up over several reads, so a position counted only
        // within the current block would show.
        const Applied a = apply(folder, "a.upd", 3);
        EXPECT_EQ(a.outcome.status, UpdateStatus::CutShort);
        EXPECT_EQ(a.outcome.marker, c.marker);
        EXPECT_EQ(a.outcome.aboutLibrary, c.aboutLibrary);
        EXPECT_EQ(a.outcome.offset, c.offset);
        EXPECT_EQ(text(folder.read("cheaty.vex")), text(c.library));
        EXPECT_FALSE(folder.exists("pokus.tmp"));
    }
}

TEST(UpdateApplier, FieldOverItsLimitIsRefusedWhereItRunsOver) {
    Folder folder;
    folder.write("cheaty.vex", oldLibrary());
    Update u = ordinaryUpdate();
    u.targetVersion = stored("123456789012345");
    folder.write("a.upd", u.bytes());
    const Applied a = apply(folder, "a.upd");
    EXPECT_EQ(a.outcome.status, UpdateStatus::FieldTooLong);
    EXPECT_EQ(a.outcome.field, UpdateField::TargetVersion);
    // The version begins at offset 9, after the 8 bytes of the lead-in and one 03. Eleven
    // characters are allowed, so the twelfth, at offset 20, is the one reported, and not the end
    // of the 15 written.
    EXPECT_EQ(a.outcome.offset, 9 + 11);
}

// The same update twice: accepted again only when its block keeps the version it is for, and
// then its texts stand in front twice.
TEST(UpdateApplier, SameUpdateTwice) {
    for (const char* blockVersion : {"1.0", "1.1"}) {
        SCOPED_TRACE(blockVersion);
        Folder folder;
        const QByteArray lib = oldLibrary();
        folder.write("cheaty.vex", lib);
        // The update is for version 1.0 in both rounds; only the version inside the block changes.
        // With 1.0 the rebuilt library still matches on the second run, with 1.1 it no longer
        // does.
        Update u;
        u.block = blockOf(newLibrary(blockVersion));
        folder.write("a.upd", u.bytes());
        ASSERT_TRUE(apply(folder, "a.upd").outcome.applied());
        const QByteArray once = folder.read("cheaty.vex");
        const Applied second = apply(folder, "a.upd");
        if (std::string(blockVersion) == "1.0") {
            ASSERT_TRUE(second.outcome.applied());
            EXPECT_EQ(text(folder.read("cheaty.vex")), text(rebuilt(u.block, once)));
            EXPECT_EQ(folder.read("cheaty.vex").count(stored("[A001]new alfa")), 2);
        } else {
            EXPECT_EQ(second.outcome.status, UpdateStatus::VersionsDiffer);
            EXPECT_EQ(text(folder.read("cheaty.vex")), text(once));
        }
    }
}

TEST(UpdateApplier, ExistingTemporaryFileIsReplacedAndGone) {
    Folder folder;
    folder.write("cheaty.vex", oldLibrary());
    folder.write("a.upd", ordinaryUpdate().bytes());
    // Far longer than the rebuilt library, so writing over it without truncating would leave a
    // tail of z in the result.
    folder.write("pokus.tmp", QByteArray(100000, 'z'));
    ASSERT_TRUE(apply(folder, "a.upd").outcome.applied());
    EXPECT_FALSE(folder.exists("pokus.tmp"));
    EXPECT_EQ(text(folder.read("cheaty.vex")), text(rebuilt(ordinaryUpdate().block, oldLibrary())));
}

// Permission bits including setuid, setgid and sticky. A failed stat gives 0, which equals none of
// the modes in the table, so a missing library fails the comparison.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The rebuilt library keeps the permissions the user gave the old one, whatever the umask; one
// nobody may write is refused with the system's reason and stays as it was.
TEST(UpdateApplier, TheLibraryKeepsItsPermissionsAndAReadOnlyOneIsRefused) {
    // Under 022 a file created with mode 0664 ends up as 0644, so that row passes only if the mode
    // is set explicitly afterwards. The umask belongs to the whole process, hence the saved value.
    const mode_t umaskBefore = ::umask(022);
    const struct {
        mode_t mode;
        UpdateStatus status;
    } cases[] = {{0600, UpdateStatus::Applied},
                 {0640, UpdateStatus::Applied},
                 {0664, UpdateStatus::Applied},
                 {0444, UpdateStatus::TargetReadOnly},
                 {0400, UpdateStatus::TargetReadOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Folder folder;
        folder.write("cheaty.vex", oldLibrary());
        folder.write("a.upd", ordinaryUpdate().bytes());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path("cheaty.vex")).constData(), c.mode), 0);
        const Applied a = apply(folder, "a.upd");
        EXPECT_EQ(a.outcome.status, c.status) << describe(a.outcome);
        EXPECT_EQ(modeOf(folder.path("cheaty.vex")), c.mode);
        EXPECT_FALSE(folder.exists("pokus.tmp"));
        if (c.status == UpdateStatus::Applied) {
            EXPECT_EQ(text(folder.read("cheaty.vex")),
                      text(rebuilt(ordinaryUpdate().block, oldLibrary())));
            continue;
        }
        // The reason is the system's text for EACCES, although replacing a file by renaming needs
        // write permission only on its folder. The library's own mode has to be what decides.
        EXPECT_EQ(a.outcome.reason, std::strerror(EACCES));
        EXPECT_EQ(text(folder.read("cheaty.vex")), text(oldLibrary()));
        EXPECT_TRUE(a.progress.empty()) << "refused before anything was written";
    }
    ::umask(umaskBefore);
}

// Where the process may give it (root may), the new library belongs to the old one's owner.
TEST(UpdateApplier, TheLibraryKeepsItsOwner) {
    Folder folder;
    folder.write("cheaty.vex", oldLibrary());
    folder.write("a.upd", ordinaryUpdate().bytes());
    const QByteArray library = QFile::encodeName(folder.path("cheaty.vex"));
    // The chown is tried only as root. Two different numbers are used so that a swapped owner and
    // group would be noticed.
    if (::geteuid() != 0 || ::chown(library.constData(), 4321, 4322) != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    ASSERT_EQ(::chmod(library.constData(), 0640), 0);
    ASSERT_TRUE(apply(folder, "a.upd").outcome.applied());
    struct stat st {};
    ASSERT_EQ(::stat(library.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(4321));
    EXPECT_EQ(st.st_gid, gid_t(4322));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
}

// A link left under the temporary name is replaced, never written through.
TEST(UpdateApplier, TemporaryNameAsLinkIsNotFollowed) {
    Folder folder;
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim");
    Library::writeFile(victim, "keep me");
    folder.write("cheaty.vex", oldLibrary());
    folder.write("a.upd", ordinaryUpdate().bytes());
    // The link points out of the folder at a file with known content. Opening pokus.tmp for
    // writing through it would destroy "keep me".
    ASSERT_TRUE(QFile::link(victim, folder.path("pokus.tmp")));
    ASSERT_TRUE(apply(folder, "a.upd").outcome.applied());
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    EXPECT_FALSE(QFileInfo(folder.path("pokus.tmp")).isSymLink());
}

// Targets that are not plain files of the folder are refused and nothing is touched.
TEST(UpdateApplier, TargetThatIsNoRegularFileIsRefused) {
    for (const char* kind : {"link", "directory", "pipe"}) {
        SCOPED_TRACE(kind);
        Folder folder;
        QTemporaryDir outside;
        const QString real = outside.filePath("cheaty.vex");
        // A valid library lies behind the link, so following it would end in Applied and not in a
        // refusal. The pipe has no writer, and a plain blocking open for reading would hang the
        // test there.
        Library::writeFile(real, oldLibrary());
        const std::string k = kind;
        if (k == "link")
            ASSERT_TRUE(QFile::link(real, folder.path("cheaty.vex")));
        else if (k == "directory")
            ASSERT_TRUE(QDir(folder.dir.path()).mkdir("cheaty.vex"));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("cheaty.vex")).constData(), 0600), 0);
        folder.write("a.upd", ordinaryUpdate().bytes());
        const Applied a = apply(folder, "a.upd");
        EXPECT_EQ(a.outcome.status, UpdateStatus::TargetUnreadable);
        EXPECT_FALSE(a.outcome.reason.empty());
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(text(f.readAll()), text(oldLibrary()));
        EXPECT_FALSE(folder.exists("pokus.tmp"));
    }
}

TEST(UpdateApplier, PickedNameOfMoreThan79CharactersIsRefused) {
    // The longest accepted name and the first one refused. At 79 characters the name is 75 letters
    // of two bytes plus four, 154 bytes in all, so a limit counted in bytes would refuse it.
    for (int length : {79, 80}) {
        SCOPED_TRACE(length);
        Folder folder;
        folder.write("cheaty.vex", oldLibrary());
        // Czech letters take two bytes each on disk; the limit counts characters.
        const QString name = QString(length - 4, QChar(u'č')) + ".upd";
        folder.write(name, ordinaryUpdate().bytes());
        const Applied a = apply(folder, name);
        EXPECT_EQ(a.outcome.status,
                  length == 79 ? UpdateStatus::Applied : UpdateStatus::NameTooLong);
    }
}

TEST(UpdateApplier, UnreadableUpdateFileIsRefused) {
    Folder folder;
    folder.write("cheaty.vex", oldLibrary());
    const Applied a = apply(folder, "missing.upd");
    EXPECT_EQ(a.outcome.status, UpdateStatus::UpdateUnreadable);
    EXPECT_EQ(text(folder.read("cheaty.vex")), text(oldLibrary()));
}

// A target name with Czech letters is stored in code page 1250 and found under its UTF-8 name.
TEST(UpdateApplier, CzechTargetName) {
    Folder folder;
    folder.write(QStringLiteral("knihovna-č.vex"), oldLibrary());
    Update u = ordinaryUpdate();
    u.targetFileName = stored("knihovna-č.vex");
    folder.write("a.upd", u.bytes());
    const Applied a = apply(folder, "a.upd");
    ASSERT_TRUE(a.outcome.applied()) << describe(a.outcome);
    EXPECT_EQ(text(folder.read(QStringLiteral("knihovna-č.vex"))),
              text(rebuilt(u.block, oldLibrary())));
    EXPECT_EQ(describe(a.outcome), "updated knihovna-č.vex from 1.0 to 1.1");
}

TEST(UpdateApplier, PlainFileNames) {
    // Only the exact names "." and ".." are special, so three dots pass, and so do spaces. Both
    // kinds of slash and the colon are refused wherever they stand.
    for (const char* ok : {"lib01.vex", "a", "...", " x", "knihovna .vex"})
        EXPECT_TRUE(UpdateFile::isPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "/etc/passwd", "a/b", "a\\b", "c:", "d:lib.vex"})
        EXPECT_FALSE(UpdateFile::isPlainFileName(bad)) << bad;
    // The length is given explicitly, because a string built from the bare literal would end at
    // the zero byte and be the accepted name "a".
    EXPECT_FALSE(UpdateFile::isPlainFileName(std::string("a\0b", 3)));
}

} // namespace
