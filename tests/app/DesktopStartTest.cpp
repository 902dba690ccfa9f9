// The program as the desktop menu starts it: in the home folder, with the desktop entry's
// arguments. Its main menu must show the demo categories from the user's library folder.
#include "app/Brindlemar.h"
#include "app/CommandLine.h"
#include "app/Unit4.h"
#include "app/WorkingFolder.h"
#include "support/AccessibleTree.h"
#include "support/WindowScreenshot.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Exec line of the desktop entry, split as the desktop splits it (no quoting is used).
QStringList desktopExec() {
    const QSettings entry(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/dist/brindlemar.desktop"),
                          QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/Exec")).toString().split(u' ');
}

TEST(DesktopStart, TheMainMenuShowsTheDemoCategories) {
    QTemporaryDir dir;
    // The demo files as installed: only the built libraries, skins and updates.
    const QString installed = dir.filePath(QStringLiteral("usr/share/brindlemar"));
    QDir().mkpath(installed);
    const QDir demo(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo"));
    for (const QString& name : demo.entryList({"*.vex", "*.vsk", "*.upd"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(name), QDir(installed).filePath(name)));
    const QString home = dir.filePath(QStringLiteral("home/jana"));
    QDir().mkpath(home);

    const QStringList exec = desktopExec();
    ASSERT_EQ(exec.value(0), QStringLiteral("brindlemar"));
    const CommandLine commandLine = CommandLine::parse(exec);
    ASSERT_EQ(commandLine.action, CommandLine::Action::Run);
    const WorkingFolder::Choice folder =
        WorkingFolder::choose(commandLine, {home, QString(), home, installed});
    ASSERT_TRUE(folder.error.isEmpty()) << folder.error.toStdString();
    EXPECT_EQ(folder.path, home + QStringLiteral("/.local/share/brindlemar"));

    Brindlemar app(folder.path, dir.filePath(QStringLiteral("config/brindlemar.ini")));
    app.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
    saveScreenshot(app.form4(), QStringLiteral("main-menu-desktop-start"));
    const QStringList categories = accessibleEntries(app.form4()->categoryList());
    ASSERT_EQ(categories.size(), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(app.catalogue().slot(i).present()) << i;
        EXPECT_TRUE(categories[i].contains(QStringLiteral("Položek:")))
            << categories[i].toStdString();
    }
    EXPECT_TRUE(categories[0].startsWith(QStringLiteral("Cheaty v")))
        << categories[0].toStdString();
    // The update and the skins came along, for the update and skin windows to offer.
    EXPECT_EQ(QDir(folder.path).entryList({"*.vsk"}).size(), demo.entryList({"*.vsk"}).size());
    EXPECT_EQ(QDir(folder.path).entryList({"*.upd"}).size(), demo.entryList({"*.upd"}).size());
}

} // namespace
