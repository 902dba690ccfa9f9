// Favourites and the items opened last, as their files keep them: the order, the length of the
// history, damaged and unreadable files, and two runs of the program changing them at once.
#include "keptitems/KeptItems.h"

#include "library/Cp1250.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
                              "/hry/cheaty.vex\tD 05\tMezera\n"
                              "/hry/cheaty.vex\tD006\t\xff\xfe\n"         // not UTF-8
                              "/hry/cheaty.vex\tD007\t日本\n"             // beyond code page 1250
                              "/hry/cheaty.vex\tD008\tDva\rřádky\n"       // kept on one line
                              "/hry/navody.vex\tN001\tŽivoty navíc\r\n"); // a Windows line end
    KeptItems kept(d.path());
    EXPECT_EQ(names(kept.favourites()), (Names{"Doom", "Dva řádky", "Životy navíc"}));
    kept.toggleFavourite(item("/hry/cheaty.vex", "H001", "Hexen"));
    EXPECT_EQ(d.read("favourites.tsv"), QByteArray("/hry/cheaty.vex\tH001\tHexen\n"
                                                   "/hry/cheaty.vex\tD001\tDoom\n"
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
        EXPECT_TRUE(kept.isFavourite(QStringLiteral("/hry/cheaty.vex"), "H001"))
            << "it holds for this run";
        EXPECT_FALSE(kept.lastError().isEmpty());
        EXPECT_TRUE(c.untouched(d));
        kept.noteOpened(item("/hry/cheaty.vex", "H001", "Hexen"));
        EXPECT_TRUE(kept.lastError().isEmpty()) << "the other list is saved as usual";
    }
}

// Run by the test below as a separate process: adds its items one by one, each change written
// at once, as a program run does.
TEST(KeptItemsChild, DISABLED_AddsItsItems) {
    const QStringList job = QString::fromLocal8Bit(qgetenv("BRINDLEMAR_KEPT_CHILD")).split(u' ');
    ASSERT_EQ(job.size(), 2);
    KeptItems kept(job[0]);
    for (int i = 0; i < 40; ++i) {
        const std::string code = job[1].toStdString() + std::to_string(100 + i);
        const KeptItem k{QStringLiteral("/hry/cheaty.vex"), code, code};
        kept.toggleFavourite(k);
        kept.noteOpened(k);
        ASSERT_TRUE(kept.lastError().isEmpty()) << kept.lastError().toStdString();
    }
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
