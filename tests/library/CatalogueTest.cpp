/*
 * Scans temporary directories holding small library files or raw bytes, and checks which slots the
 * catalogue builds from them. The first four slots belong to fixed categories and stay even
 * without a file, while a numbered library takes a slot only when its header can be read. A scan
 * result is therefore checked in two ways: by the number of slots, and by present() on the fixed
 * ones. Some files are cut short, oversized or not regular files, to pin down what counts as a
 * missing library.
 */
#include "library/Catalogue.h"

#include "support/LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture::cp;
using fixture::Library;

namespace {

// The directory is separate from the catalogue that scan() returns, so a test can change files
// afterwards and scan again with the same catalogue object. QTemporaryDir removes the files when
// the struct goes out of scope.
struct CatalogueDir {
    QTemporaryDir dir;
    // Picture and count are passed as text, not numbers, so a test can store values such as "12",
    // "x" or "none".
    void add(const char* file, const char* name, const char* version, const char* picture = "1",
             const char* count = "3") {
        Library lib;
        // The name goes through cp, so an expected text with accented letters has to go through it
        // too; plain ASCII is compared as it stands.
        lib.src.libraryName = cp(name);
        lib.src.libraryVersion = version;
        lib.src.pictureField = picture;
        lib.src.itemCountText = count;
        lib.writeTo(dir.filePath(file));
    }
    LibraryCatalogue scan() {
        LibraryCatalogue c(dir.path());
        c.scanCatalogue();
        return c;
    }
};

std::vector<std::string> listTexts(const LibraryCatalogue& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.slotCount(); ++i)
        out.push_back(c.slot(i).listText);
    return out;
}

TEST(Catalogue, NoFilesGiveFourPlaceholders) {
    CatalogueDir d;
    auto c = d.scan();
    EXPECT_EQ(listTexts(c),
              (std::vector<std::string>{"Cheaty", cp("Návody"), "Easter Eggy", "Vtipy"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(c.slot(i).present());
        EXPECT_EQ(c.slot(i).fileName, "none");
        // Without a file the picture number follows from the slot: 1 for slot 0, up to 4 for slot
        // 3.
        EXPECT_EQ(c.slot(i).pictureNumber, i + 1);
    }
}

TEST(Catalogue, OptionalLibrariesFillSlotsFromFourWithoutGaps) {
    CatalogueDir d;
    d.add("lib07.vex", "Sedmá", "7.0");
    d.add("navody.vex", "Návody", "2.5");
    auto c = d.scan();
    // Four fixed slots plus one for lib07.vex. The absent lib01 to lib06 reserve no place, so
    // lib07 lands in slot 4, right behind the fixed ones.
    ASSERT_EQ(c.slotCount(), 5);
    EXPECT_EQ(c.slot(1).listText, cp("Návody v2.5"));
    EXPECT_TRUE(c.slot(1).present());
    EXPECT_EQ(c.slot(4).listText, cp("Sedmá v7.0"));
    EXPECT_EQ(c.slot(4).fileName, "lib07.vex");
}

TEST(Catalogue, AllNineteenInOrder) {
    CatalogueDir d;
    const auto names = LibraryCatalogue::fileNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        d.add(names[i].c_str(), ("Knihovna " + std::to_string(i)).c_str(), "1.0");
    auto c = d.scan();
    // The order of fileNames() is the slot order: with every file present, index 18 in that list
    // is also slot 18, four fixed names and then lib01 to lib15.
    ASSERT_EQ(c.slotCount(), 19);
    EXPECT_EQ(c.slot(18).fileName, "lib15.vex");
    EXPECT_EQ(c.slot(18).listText, "Knihovna 18 v1.0");
}

TEST(Catalogue, PictureDigitsAndNoneCount) {
    CatalogueDir d;
    d.add("cheaty.vex", "A", "1", "3");
    d.add("navody.vex", "B", "1", "12");
    d.add("eggy.vex", "C", "1", "x");
    d.add("vtipy.vex", "D", "1", "0", "none");
    auto c = d.scan();
    EXPECT_EQ(c.slot(0).pictureNumber, 3);
    // The last character of the field decides, so "12" gives 2.
    EXPECT_EQ(c.slot(1).pictureNumber, 2);
    // A character that is no digit is not refused: 'x' - '0' is 120 - 48 = 72, so users of
    // pictureNumber can meet values outside 0 to 9.
    EXPECT_EQ(c.slot(2).pictureNumber, 'x' - '0');
    EXPECT_FALSE(c.slot(3).present()) << "a header count of \"none\" is a missing library";
    // The header was read all the same, so the text carries its name and version and not the
    // placeholder "Vtipy". A list text with a version does not prove that the slot is present.
    EXPECT_EQ(c.slot(3).listText, "D v1");
}

TEST(Catalogue, TruncatedFilesAreTreatedAsMissingAndLongFieldsCut) {
    CatalogueDir d;
    Library::writeFile(d.dir.filePath("cheaty.vex"), QByteArray("VEX-DATA\x03\x31\x03"));
    // A numbered library with a broken header gets no slot at all, which is why lib02.vex below is
    // found in slot 4.
    Library::writeFile(d.dir.filePath("lib01.vex"), QByteArray("VEX-DATA"));
    QByteArray longHeader = QByteArray("VEX-DATA\x03") + fixture::stored("1.2345") + '\x03' +
                            fixture::stored("31.12.2026") + '\x03' +
                            fixture::stored("Velmi dlouhý název knihovny") + '\x03' +
                            fixture::stored("1234567") + '\x03' + fixture::stored("5") + '\x04';
    Library::writeFile(d.dir.filePath("lib02.vex"), longHeader);
    auto c = d.scan();
    ASSERT_EQ(c.slotCount(), 5);
    EXPECT_FALSE(c.slot(0).present());
    EXPECT_EQ(c.slot(0).listText, "Cheaty");
    // Each field is cut to its own length: version 4 characters, date 7, name 19 and count 5. The
    // name keeps the space it happens to end on.
    EXPECT_EQ(c.slot(4).libraryVersion, "1.23");
    EXPECT_EQ(c.slot(4).releaseDate, "31.12.2");
    EXPECT_EQ(c.slot(4).libraryName, cp("Velmi dlouhý název "));
    EXPECT_EQ(c.slot(4).itemCountText, "12345");
    EXPECT_EQ(c.slot(4).fileName, "lib02.vex");
}

TEST(Catalogue, ReadsOnlyTheHeaderWhateverTheSizeOfTheRest) {
    CatalogueDir d;
    d.add("cheaty.vex", "Obří", "2.0");
    // A terabyte that no reader could hold in memory: sparse, so it costs no disk.
    QFile huge(d.dir.filePath("cheaty.vex"));
    ASSERT_TRUE(huge.resize(qint64(1) << 40));
    // A header whose end marker never comes within any sensible size: not a library.
    QByteArray endless = QByteArray("VEX-DATA\x03") + QByteArray(200 * 1024, 'a');
    // The bytes after the filler complete the header in form, so a reader willing to go on past
    // 200 KiB would find its end marker.
    Library::writeFile(d.dir.filePath("navody.vex"), endless + "\x03\x03\x03\x03\x31\x04");
    auto c = d.scan();
    ASSERT_EQ(c.slotCount(), 4);
    EXPECT_TRUE(c.slot(0).present());
    EXPECT_EQ(c.slot(0).listText, cp("Obří v2.0"));
    EXPECT_FALSE(c.slot(1).present());
}

// A pipe, a device or a folder under a library's name is no library: the scan neither waits on
// it nor reads it, and the category is missing.
TEST(Catalogue, SpecialFilesUnderLibraryNamesAreMissingLibraries) {
    CatalogueDir d;
    d.add("vtipy.vex", "Vtipy", "1.0");
    // Opening a pipe for reading normally blocks until a writer comes, so a scan that simply
    // opened this name would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.dir.filePath("cheaty.vex")).constData(), 0600), 0);
    // Reading /dev/zero never ends and never yields a marker, so a search for the header's end
    // would not finish by itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), d.dir.filePath("navody.vex")));
    ASSERT_TRUE(QDir(d.dir.path()).mkdir(QStringLiteral("eggy.vex")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.dir.filePath("lib02.vex")).constData(), 0600), 0);
    auto c = d.scan();
    ASSERT_EQ(c.slotCount(), 4) << "no slot for the pipe at lib02.vex";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(c.slot(i).present()) << i;
    EXPECT_TRUE(c.slot(3).present());
}

TEST(Catalogue, RescanOverwritesFromTheFirstSlot) {
    CatalogueDir d;
    d.add("cheaty.vex", "Cheaty", "1.0");
    d.add("lib03.vex", "Třetí", "1.0");
    auto c = d.scan();
    ASSERT_EQ(c.slotCount(), 5);
    d.add("cheaty.vex", "Cheaty", "1.1");
    QFile::remove(d.dir.filePath("lib03.vex"));
    // The reset comes before the second scan of the same object. With lib03.vex gone, the fifth
    // slot must disappear and not linger from the first scan.
    c.reset();
    c.scanCatalogue();
    EXPECT_EQ(c.slotCount(), 4);
    EXPECT_EQ(c.slot(0).listText, "Cheaty v1.1");
    // The choice takes the bare version "1.1" from the slot, without the "v" that the list text
    // puts before it.
    const auto choice = LibraryChoice::fromSlot(c.slot(0));
    EXPECT_EQ(choice.currentLibraryFile, "cheaty.vex");
    EXPECT_EQ(choice.chosenLibraryVersion, "1.1");
}

} // namespace
