// Favourites and the items opened last, as their files keep them: the order, the length of the
// history, damaged and unreadable files, and two runs of the program changing them at once.
#include "keptitems/KeptItems.h"

#include "library/Cp1250.h"
#include "support/FaultyFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

KeptItem item(const char* library, const char* code, const char* utf8Name) {
    return {QString::fromUtf8(library), code, *Cp1250::fromUtf8(utf8Name)};
}

std::vector<std::string> names(const std::vector<KeptItem>& items) {
    std::vector<std::string> out;
    for (const KeptItem& k : items)
        out.push_back(Cp1250::toUtf8(k.name));
    return out;
}

struct DataFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const char* name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const char* name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

using Names = std::vector<std::string>;

TEST(KeptItems, FavouritesNewestFirstAndTheHistoryTheLastThirtyEachOnce) {
    DataFolder d;
    KeptItems kept(d.path());
    const KeptItem doom = item("/hry/cheaty.vex", "D001", "Doom");
    const KeptItem hexen = item("/hry/cheaty.vex", "H001", "Hexen");
    const KeptItem elsewhere = item("/hry/navody.vex", "D001", "Doom – návod");
    const KeptItem help = item("/hry/cheaty.vex", "R001", "Nápověda");

    EXPECT_TRUE(kept.toggleFavourite(doom));
    EXPECT_TRUE(kept.toggleFavourite(elsewhere));
    EXPECT_TRUE(kept.toggleFavourite(hexen));
    EXPECT_FALSE(kept.toggleFavourite(help)) << "help items are not kept";
    EXPECT_EQ(names(kept.favourites()), (Names{"Hexen", "Doom – návod", "Doom"}));
    EXPECT_TRUE(kept.isFavourite(QStringLiteral("/hry/navody.vex"), "D001"));
    EXPECT_EQ(kept.favouriteCodesIn(QStringLiteral("/hry/cheaty.vex")),
              (std::set<std::string>{"D001", "H001"}));
    EXPECT_FALSE(kept.toggleFavourite(elsewhere)) << "the mark taken away";
    EXPECT_EQ(names(kept.favourites()), (Names{"Hexen", "Doom"}));
    EXPECT_TRUE(kept.lastError().isEmpty());

    for (int i = 0; i < 35; ++i)
        kept.noteOpened(
            item("/hry/cheaty.vex",
                 QByteArray("A%1").replace("%1", QByteArray::number(100 + i)).constData(),
                 ("Hra " + std::to_string(i)).c_str()));
    kept.noteOpened(item("/hry/cheaty.vex", "A120", "Hra 20"));
    kept.noteOpened(help);
    ASSERT_EQ(kept.history().size(), KeptItems::HistoryLength);
    EXPECT_EQ(Cp1250::toUtf8(kept.history()[0].name), "Hra 20") << "opened again: first, once";
    EXPECT_EQ(Cp1250::toUtf8(kept.history()[1].name), "Hra 34");
    EXPECT_EQ(Cp1250::toUtf8(kept.history().back().name), "Hra 5");
    kept.removeFromHistory(item("/hry/cheaty.vex", "A134", "Hra 34"));
    kept.removeFavourite(hexen);
    EXPECT_EQ(kept.history().size(), KeptItems::HistoryLength - 1);
    EXPECT_EQ(Cp1250::toUtf8(kept.history()[1].name), "Hra 33");

    // What the next run reads, from plain UTF-8 lines.
    const KeptItems next(d.path());
    EXPECT_EQ(next.favourites(), kept.favourites());
    EXPECT_EQ(next.history(), kept.history());
    EXPECT_EQ(d.read("favourites.tsv"), QByteArray("/hry/cheaty.vex\tD001\tDoom\n"));
    EXPECT_TRUE(d.read("history.tsv").startsWith("/hry/cheaty.vex\tA120\tHra 20\n"));
}

TEST(KeptItems, ADamagedLineIsSkippedAndTheRestKept) {
    DataFolder d;
    d.write("favourites.tsv", "/hry/cheaty.vex\tD001\tDoom\n"
                              "nesmysl\n"
                              "/hry/cheaty.vex\tD002\n"              // a field short
                              "/hry/cheaty.vex\tD003\tDuke\tnavíc\n" // one too many
                              "hry/cheaty.vex\tD004\tRelativní\n"    // not an absolute path
                              "/hry/cheaty.vex\tR001\tNápověda\n"    // a help item
                              "/hry/cheaty.vex\t\tBez kódu\n"
                              "/hry/cheaty.vex\tD 05\tMezera\n"           // a code may hold a space
                              "/hry/cheaty.vex\tD006\t\xff\xfe\n"         // not UTF-8
                              "/hry/cheaty.vex\tD007\t日本\n"             // beyond code page 1250
                              "/hry/cheaty.vex\tD008\tDva\rřádky\n"       // kept on one line
                              "/hry/navody.vex\tN001\tŽivoty navíc\r\n"); // a Windows line end
    KeptItems kept(d.path());
    EXPECT_EQ(names(kept.favourites()), (Names{"Doom", "Mezera", "Dva řádky", "Životy navíc"}));
    kept.toggleFavourite(item("/hry/cheaty.vex", "H001", "Hexen"));
    EXPECT_EQ(d.read("favourites.tsv"), QByteArray("/hry/cheaty.vex\tH001\tHexen\n"
                                                   "/hry/cheaty.vex\tD001\tDoom\n"
                                                   "/hry/cheaty.vex\tD 05\tMezera\n"
                                                   "/hry/cheaty.vex\tD008\tDva řádky\n"
                                                   "/hry/navody.vex\tN001\tŽivoty navíc\n"));
}

// A file that exists but cannot be read as a list is left as it is; the change holds for the
// run and the user can be told why it was not saved.
TEST(KeptItems, AFileThatCannotBeReadIsNeverWrittenOver) {
    const struct {
        const char* what;
        std::function<void(const DataFolder&)> make;
        std::function<bool(const DataFolder&)> untouched;
    } cases[] = {
        {"a named pipe",
         [](const DataFolder& d) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(d.file("favourites.tsv")).constData(), 0600), 0);
         },
         [](const DataFolder& d) {
             struct stat st {};
             return ::lstat(QFile::encodeName(d.file("favourites.tsv")).constData(), &st) == 0 &&
                    S_ISFIFO(st.st_mode);
         }},
        {"a folder",
         [](const DataFolder& d) { ASSERT_TRUE(QDir(d.path()).mkdir("favourites.tsv")); },
         [](const DataFolder& d) { return QFileInfo(d.file("favourites.tsv")).isDir(); }},
        {"a file too large to be a list",
         [](const DataFolder& d) {
             d.write("favourites.tsv",
                     "/hry/cheaty.vex\tD001\tDoom\n" + QByteArray(KeptItemFile::MaxBytes, 'x'));
         },
         [](const DataFolder& d) {
             return QFileInfo(d.file("favourites.tsv")).size() == KeptItemFile::MaxBytes + 26 &&
                    d.read("favourites.tsv").startsWith("/hry/cheaty.vex\tD001\tDoom\nxxx");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder d;
        c.make(d);
        KeptItems kept(d.path());
        EXPECT_TRUE(kept.favourites().empty());
        EXPECT_TRUE(kept.toggleFavourite(item("/hry/cheaty.vex", "H001", "Hexen")));
        EXPECT_FALSE(kept.lastError().isEmpty());
        kept.reload();
        EXPECT_TRUE(kept.isFavourite(QStringLiteral("/hry/cheaty.vex"), "H001"))
            << "it holds for this run, through a reload";
        EXPECT_TRUE(c.untouched(d));
        kept.noteOpened(item("/hry/cheaty.vex", "H001", "Hexen"));
        EXPECT_TRUE(kept.lastError().isEmpty()) << "the other list is saved as usual";
    }
}

// A change that cannot be written holds for the rest of the run: every reload merges it with
// what the files hold then (another run may have changed them), and the next change written
// takes it along.
TEST(KeptItems, AChangeKeptForThisRunSurvivesEveryReload) {
    const struct {
        const char* what;
        bool immutable; // the data folder made immutable (else a file stands where it goes)
    } cases[] = {{"a data folder nothing can change", true},
                 {"a file where the data folder belongs", false}};
    const char* skipped = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder d;
        const QString folder = d.file("brindlemar");
        const KeptItem doom = item("/hry/cheaty.vex", "D001", "Doom");
        const KeptItem hexen = item("/hry/cheaty.vex", "H001", "Hexen");
        const KeptItem quake = item("/hry/cheaty.vex", "Q001", "Quake");
        std::unique_ptr<ImmutableFolder> frozen;
        if (c.immutable) {
            ASSERT_TRUE(QDir().mkpath(folder));
            KeptItems(folder).toggleFavourite(doom);
            frozen = std::make_unique<ImmutableFolder>(folder);
            if (!frozen->active()) {
                skipped = ImmutableFolder::whyNot;
                continue;
            }
        } else {
            d.write("brindlemar", "not a folder");
        }
        KeptItems kept(folder);
        EXPECT_TRUE(kept.toggleFavourite(hexen));
        EXPECT_FALSE(kept.lastError().isEmpty());
        kept.noteOpened(hexen);
        if (c.immutable) {
            // Another run changes the file in place meanwhile (its folder stays as it is).
            QFile file(QDir(folder).filePath(QStringLiteral("favourites.tsv")));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("/hry/cheaty.vex\tQ001\tQuake\n");
        }
        kept.reload();
        EXPECT_TRUE(kept.isFavourite(hexen.library, hexen.code)) << "lost at the reload";
        EXPECT_EQ(kept.history(), std::vector<KeptItem>{hexen});
        if (!c.immutable)
            continue;
        EXPECT_EQ(names(kept.favourites()), (Names{"Hexen", "Doom", "Quake"}));
        kept.toggleFavourite(doom);
        kept.reload();
        EXPECT_EQ(names(kept.favourites()), (Names{"Hexen", "Quake"}));

        frozen->release();
        kept.toggleFavourite(item("/hry/cheaty.vex", "D002", "Duke"));
        EXPECT_TRUE(kept.lastError().isEmpty()) << kept.lastError().toStdString();
        const KeptItems next(folder);
        EXPECT_EQ(names(next.favourites()), (Names{"Duke", "Hexen", "Quake"}))
            << "the changes of the run went with the first one written";
        EXPECT_EQ(next.history(), std::vector<KeptItem>{hexen});
    }
    if (skipped)
        GTEST_SKIP() << "the immutable folder: " << skipped;
}

// What a line cannot hold as it is (a tab or line end in a path or name, a code of bytes above
// 0x7F or below 0x20, a backslash) is written so that it reads back the same; an item that
// could never be read back is refused, and the user told.
TEST(KeptItems, OddPathsAndCodesReadBackAsSaved) {
    const struct {
        const char* what;
        KeptItem item;
    } cases[] = {
        {"a tab in the path", {QStringLiteral("/hry/a\tb/cheaty.vex"), "D001", "Doom"}},
        {"a line end in the path", {QStringLiteral("/hry/a\nb/cheaty.vex"), "D001", "Doom"}},
        {"a carriage return in the path", {QStringLiteral("/hry/a\rb/cheaty.vex"), "D001", "Doom"}},
        {"backslashes in the path",
         {QStringLiteral("/hry/a\\tb\\\\c\\/cheaty.vex"), "D001", "Doom"}},
        {"a code of code page 1250 letters",
         {QStringLiteral("/hry/cheaty.vex"),
          "\xC8"
          "001",
          "Čáp"}},
        {"a code of control bytes",
         {QStringLiteral("/hry/cheaty.vex"), std::string("A\x01\x7F\0", 4), "Doom"}},
        {"a code with a space and a backslash",
         {QStringLiteral("/hry/cheaty.vex"), "A \\t", "Doom"}},
        {"a tab and line ends in the name",
         {QStringLiteral("/hry/cheaty.vex"), "D001", "Doom\t2\r\n3"}},
        {"Czech letters everywhere",
         {QStringLiteral("/hry/Hry – čeština/ŽIVOTY.vex"),
          "\x8E"
          "001",
          *Cp1250::fromUtf8("Životy navíc")}},
    };
    DataFolder d;
    {
        KeptItems kept(d.path());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_TRUE(kept.toggleFavourite(c.item));
            EXPECT_TRUE(kept.lastError().isEmpty()) << kept.lastError().toStdString();
            kept.noteOpened(c.item);
        }
    }
    const KeptItems next(d.path());
    ASSERT_EQ(next.favourites().size(), std::size(cases));
    ASSERT_EQ(next.history().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::size_t newest = std::size(cases) - 1 - i;
        EXPECT_EQ(next.favourites()[newest], cases[i].item);
        EXPECT_EQ(next.history()[newest], cases[i].item);
    }
    // A backslash written by a version that wrote paths as they were reads as it stands.
    d.write("favourites.tsv", "/hry/a\\b\\x4/cheaty.vex\tD001\tDoom\n");
    EXPECT_EQ(KeptItems(d.path()).favourites(),
              std::vector<KeptItem>{item("/hry/a\\b\\x4/cheaty.vex", "D001", "Doom")});

    KeptItems kept(d.path());
    const struct {
        const char* what;
        KeptItem item;
    } refused[] = {
        {"a relative path", {QStringLiteral("hry/cheaty.vex"), "D001", "Doom"}},
        {"an empty code", {QStringLiteral("/hry/cheaty.vex"), "", "Doom"}},
        {"a code too long to be one",
         {QStringLiteral("/hry/cheaty.vex"), std::string(17, 'A'), "Doom"}},
        {"a path that is not text",
         {QStringLiteral("/hry/") + QChar(0xD800) + QStringLiteral(".vex"), "D001", "Doom"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(kept.toggleFavourite(c.item));
        EXPECT_TRUE(kept.lastRefused());
        EXPECT_EQ(kept.lastError(),
                  QStringLiteral("položku nelze uložit tak, aby se dala znovu přečíst"));
        EXPECT_FALSE(kept.isFavourite(c.item.library, c.item.code));
        kept.noteOpened(c.item);
        EXPECT_TRUE(kept.lastRefused());
    }
    EXPECT_EQ(kept.favourites().size(), 1u);
    EXPECT_EQ(kept.history().size(), std::size(cases));
}

// An update of the libraries holds its folder's lock, which is the data folder too when the
// program runs on the user's own library: the kept items never wait for it. Another copy of
// the program writing them is not waited for either: the change holds, the copy is named in
// Czech, and the change is saved once the copy has let go.
TEST(KeptItems, TheirOwnLockNeverWaitsForAnUpdate) {
    DataFolder d;
    KeptItems kept(d.path());
    const int folder = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0) << "as the update takes it";
    EXPECT_TRUE(kept.toggleFavourite(item("/hry/cheaty.vex", "D001", "Doom")));
    EXPECT_TRUE(kept.lastError().isEmpty()) << kept.lastError().toStdString();
    kept.noteOpened(item("/hry/cheaty.vex", "D001", "Doom"));
    EXPECT_TRUE(kept.lastError().isEmpty()) << kept.lastError().toStdString();
    ::close(folder);
    EXPECT_EQ(KeptItems(d.path()).favourites().size(), 1u);

    const int lock = ::open(QFile::encodeName(d.file(".kept-items.lock")).constData(), O_RDWR);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "as another copy writing them takes it";
    EXPECT_TRUE(kept.toggleFavourite(item("/hry/cheaty.vex", "H001", "Hexen")));
    EXPECT_EQ(kept.lastError(),
              QStringLiteral("oblíbené a historii právě ukládá jiná spuštěná kopie programu"));
    EXPECT_TRUE(kept.waitsForOtherCopy());
    EXPECT_TRUE(kept.isFavourite(QStringLiteral("/hry/cheaty.vex"), "H001"));
    EXPECT_FALSE(kept.saveUnsaved()) << "still held";
    EXPECT_TRUE(kept.hasUnsaved());
    EXPECT_EQ(KeptItems(d.path()).favourites().size(), 1u);
    ::close(lock);
    EXPECT_TRUE(kept.saveUnsaved());
    EXPECT_FALSE(kept.hasUnsaved());
    EXPECT_FALSE(kept.waitsForOtherCopy());
    EXPECT_TRUE(kept.lastError().isEmpty());
    EXPECT_TRUE(KeptItems(d.path()).isFavourite(QStringLiteral("/hry/cheaty.vex"), "H001"));
}

// Why a change was not saved, in the user's language.
TEST(KeptItems, ReasonsAreInCzech) {
    DataFolder d;
    d.write("soubor", "x");
    KeptItems kept(d.file("soubor"));
    kept.toggleFavourite(item("/hry/cheaty.vex", "D001", "Doom"));
    EXPECT_EQ(kept.lastError(), QStringLiteral("nelze vytvořit složku %1 (v cestě stojí soubor "
                                               "místo složky)")
                                    .arg(d.file("soubor")));
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("favourites.tsv")));
    KeptItems blocked(d.path());
    blocked.toggleFavourite(item("/hry/cheaty.vex", "D001", "Doom"));
    EXPECT_EQ(blocked.lastError(), QStringLiteral("soubor favourites.tsv nelze přečíst (na místě "
                                                  "souboru je složka)"));
}

// Run by the test below as a separate process: adds its items one by one, each change written
// at once, as a program run does, those the other copy kept from being written saved later.
TEST(KeptItemsChild, DISABLED_AddsItsItems) {
    const QStringList job = QString::fromLocal8Bit(qgetenv("BRINDLEMAR_KEPT_CHILD")).split(u' ');
    ASSERT_EQ(job.size(), 2);
    KeptItems kept(job[0]);
    for (int i = 0; i < 40; ++i) {
        const std::string code = job[1].toStdString() + std::to_string(100 + i);
        const KeptItem k{QStringLiteral("/hry/cheaty.vex"), code, code};
        kept.toggleFavourite(k);
        kept.noteOpened(k);
        ASSERT_TRUE(kept.lastError().isEmpty() || kept.waitsForOtherCopy())
            << kept.lastError().toStdString();
    }
    for (int tries = 0; tries < 100 && !kept.saveUnsaved(std::chrono::seconds(1)); ++tries)
        ASSERT_TRUE(kept.waitsForOtherCopy()) << kept.lastError().toStdString();
    EXPECT_FALSE(kept.hasUnsaved());
}

TEST(KeptItems, TwoRunsChangingThemAtOnceLoseNothing) {
    DataFolder d;
    // Two runs that read the lists before either changed them.
    KeptItems first(d.path()), second(d.path());
    first.toggleFavourite(item("/hry/cheaty.vex", "D001", "Doom"));
    second.toggleFavourite(item("/hry/cheaty.vex", "H001", "Hexen"));
    EXPECT_EQ(names(KeptItems(d.path()).favourites()), (Names{"Hexen", "Doom"}));

    // Two processes adding at the same time.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const char* prefix : {"A", "B"}) {
        auto run = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRINDLEMAR_KEPT_CHILD"),
                   d.path() + u' ' + QString::fromLatin1(prefix));
        run->setProcessEnvironment(env);
        run->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=KeptItemsChild.DISABLED_AddsItsItems")});
        runs.push_back(std::move(run));
    }
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(60000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardOutput().toStdString();
    }
    const KeptItems after(d.path());
    std::set<std::string> favourites, history;
    for (const KeptItem& k : after.favourites())
        favourites.insert(k.code);
    for (const KeptItem& k : after.history())
        history.insert(k.code);
    EXPECT_EQ(after.favourites().size(), 82u);
    EXPECT_EQ(favourites.size(), 82u) << "each item once";
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(favourites.count("A" + std::to_string(100 + i)));
        EXPECT_TRUE(favourites.count("B" + std::to_string(100 + i)));
    }
    EXPECT_EQ(after.history().size(), KeptItems::HistoryLength);
    EXPECT_EQ(history.size(), KeptItems::HistoryLength);
}

} // namespace
