// Skins come from the internet and are applied while the windows are made: whatever the saved
// skin file holds, or whatever stands under its name, the program starts, keeps its own look
// and says so once.
#include "app/Unit4.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/SkinFixture.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures of the largest size whose image data goes on, past their rows, with gigabytes of
// zeros: inflating it all would take a minute a picture.
fixture::Skin inflationBombSkin(int pictures) {
    fixture::Skin skin;
    skin.settings = "[VK]\nLBtext=1\n";
    for (int n = 0; n < pictures; ++n)
        skin.pictures[n] = fixture::bombPng({2048, 2048}, 4096);
    return skin;
}

struct HostileCase {
    const char* what;
    std::function<void(AppWorld&)> setUp; // puts the skin where the settings name it
    const char* says;
    bool settingsKept; // a refused picture part keeps the skin's colours, as a damaged one does
};

TEST(HostileSkin, TheProgramStartsWithItsOwnLookAndOneMessage) {
    const HostileCase cases[] = {
        {"one picture inflating to gigabytes",
         [](AppWorld& w) {
             fixture::Library::writeFile(w.path("s.vsk"), inflationBombSkin(1).bytes());
         },
         "inflates past", true},
        {"four of them",
         [](AppWorld& w) {
             fixture::Library::writeFile(w.path("s.vsk"), inflationBombSkin(4).bytes());
         },
         "inflates past", true},
        {"a settings text of millions of lines",
         [](AppWorld& w) {
             fixture::Skin skin;
             skin.settings = "[VK]\n";
             for (int i = 0; i < 100000; ++i)
                 skin.settings += "a=1\n";
             fixture::Library::writeFile(w.path("s.vsk"), skin.bytes());
         },
         "64 kB", false},
        {"a file over 64 MB",
         [](AppWorld& w) {
             QFile f(w.path("s.vsk"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(fixture::Skin().bytes());
             f.resize((qint64(64) << 20) + 1); // sparse: nothing is written
         },
         "64 MB", false},
        {"an endless device",
         [](AppWorld& w) {
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), w.path("s.vsk")));
         },
         "obyčejný soubor", false},
        {"a pipe nobody writes to",
         [](AppWorld& w) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(w.path("s.vsk")).constData(), 0600), 0);
         },
         "obyčejný soubor", false},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        AppWorld w;
        c.setUp(w);
        w.writeSettings("[Nastaven\xED]\nSkin=s.vsk\n");
        ModalCounter messages;
        Brindlemar& app = w.start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
        EXPECT_EQ(messages.count(), 1);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("s.vsk")));
        EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(c.says)))
            << messages.texts()[0].toStdString();
        EXPECT_EQ(app.scheme().value(ColourScheme::LBtext),
                  c.settingsKept ? 1u : ColourScheme().value(ColourScheme::LBtext));
        EXPECT_EQ(app.pictures().image(24), QImage(QStringLiteral(":/pictures/list1-24.png")))
            << "the built-in pictures stay";
    }
}

} // namespace

// Compressed text and profiles can inflate to gigabytes; a picture's reader never inflates them,
// so the skin is applied as its pictures are.
TEST(HostileSkin, PicturesFullOfCompressedTextAreShownWithoutReadingIt) {
    fixture::Skin skin;
    skin.settings = "[VK]\nLBtext=1\n";
    // 64 MiB in each of 200 chunks: 12.5 GiB in a skin of 13 MB.
    const QByteArray text = QByteArray("Comment\0\0", 9) + fixture::rowsThenZeros({}, 64);
    for (int n = 20; n < 30; ++n) {
        QByteArray png = fixture::png({8, 8}, 0xFF00FF00);
        for (int k = 0; k < 20; ++k)
            png = fixture::withChunk(png, k % 2 ? "zTXt" : "iCCP", text);
        skin.pictures[n] = png;
    }
    AppWorld w;
    fixture::Library::writeFile(w.path("s.vsk"), skin.bytes());
    w.writeSettings("[Nastaven\xED]\nSkin=s.vsk\n");
    ModalCounter messages;
    Brindlemar& app = w.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(app.scheme().value(ColourScheme::LBtext), 1u);
    EXPECT_EQ(app.pictures().image(24).pixel(3, 3), 0xFF00FF00u) << "the skin's own pictures";
}
