/*
 * Checks the decision taken for a link found in a library text: open it, open it only if the
 * desktop has a handler for its scheme, or refuse it. LinkTarget::resolve() gets the raw link and
 * returns the action, the normalised URL and, for some refusals, a reason to show. The first test
 * covers web, mail and other schemes by their text alone. The second needs real files, because a
 * local link is judged by the file's content as well as its name. Nothing is opened here; only the
 * returned decision is examined.
 */
#include "viewer/LinkTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = LinkTarget::Action;

// Files of every kind a link in a library could point at, in a folder of their own.
struct Files {
    QTemporaryDir dir;

    Files() {
        write("notes.txt", "Návod k bossovi: skoč dvakrát.\n");
        write("picture.png",
              QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108"
                                  "0600000001f15c4a"));
        write("manual.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
        // The lengths are given explicitly because the data contains zero bytes, at which a plain
        // C string would end.
        write("saves.zip", QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') +
                               QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        write("run.sh", "echo ahoj\n");               // harmless text, risky name
        write("readme.txt", "#!/bin/sh\nrm -rf ~\n"); // a script named as text
        write("game.txt", "[Desktop Entry]\nType=Application\nExec=sh\n"); // a launcher
        write("data.dat", QByteArray::fromHex("00ff13e7a0019c44d2"));      // unknown binary
        // Needs a real executable at /bin/true. If the copy fails, program.txt does not exist and
        // its rows are refused as a missing file instead of as a program.
        QFile::copy(QStringLiteral("/bin/true"), path("program.txt"));     // a program
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
    }
    void write(const char* name, const QByteArray& bytes) {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST(LinkTarget, WebMailAndOtherSchemes) {
    const struct {
        const char* link;
        Action action;
        const char* url;
        // Says whether a reason must come with the result. Refused attachments are explained,
        // while a javascript link and plain words are refused silently.
        bool told;
    } cases[] = {
        {"www.vantrel.example", Action::Open, "http://www.vantrel.example", false},
        {"FTP.soubory.example", Action::Open, "ftp://ftp.soubory.example", false},
        {"HTTP://a.example/x?y=1", Action::Open, "http://a.example/x?y=1", false},
        {"jan@novak.example", Action::Open, "mailto:jan@novak.example", false},
        {"MAILTO://jan@novak.example", Action::Open, "mailto:jan@novak.example", false},
        {"mailto:jan@x.example?subject=ahoj", Action::Open, "mailto:jan@x.example?subject=ahoj",
         false},
        {"mailto:jan@x.example?attach=/etc/passwd", Action::Refuse, nullptr, true},
        {"MAILTO:jan@x.example?subject=a&Attachment=~/.ssh/id_rsa", Action::Refuse, nullptr, true},
        {"news:comp.games", Action::Open, "news:comp.games", false},
        {"telnet:bbs.example", Action::OpenIfHandled, "telnet:bbs.example", false},
        {"gopher://g.example", Action::OpenIfHandled, "gopher://g.example", false},
        {"javascript:alert(1)", Action::Refuse, nullptr, false},
        {"plain words", Action::Refuse, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const LinkTarget t = LinkTarget::resolve(QString::fromLatin1(c.link));
        EXPECT_EQ(t.action, c.action);
        // Refused rows hold a null pointer here, and their URL is left unchecked.
        if (c.url) {
            EXPECT_EQ(t.url.toString(), QString::fromLatin1(c.url));
        }
        EXPECT_EQ(!t.reason.isEmpty(), c.told);
    }
}

TEST(LinkTarget, LocalFilesOpenOnlyWhenTheyAreDocumentsPicturesTextOrArchives) {
    Files f;
    const QString dir = f.dir.path();
    const struct {
        QString link;
        Action action;
        const char* why;
    } cases[] = {
        {"file://" + f.path("notes.txt"), Action::Open, "text"},
        {"FILE://" + f.path("picture.png"), Action::Open, "picture"},
        {"file://" + f.path("manual.pdf"), Action::Open, "document"},
        {"file://" + f.path("saves.zip"), Action::Open, "archive"},
        {"file://localhost" + f.path("notes.txt"), Action::Open, "localhost is this machine"},
        {"file://LOCALHOST" + f.path("notes.txt"), Action::Open, "in any case"},
        {"file://localhost" + f.path("program.txt"), Action::Refuse, "a program behind localhost"},
        {"file://" + f.path("program.txt"), Action::Refuse, "a program named as text"},
        {"file://" + f.path("readme.txt"), Action::Refuse, "a script named as text"},
        {"file://" + f.path("game.txt"), Action::Refuse, "a desktop launcher"},
        {"file://" + f.path("run.sh"), Action::Refuse, "text named as a script"},
        {"file://" + f.path("data.dat"), Action::Refuse, "unknown binary data"},
        {"file://" + f.path("folder"), Action::Refuse, "a folder"},
        {"file://" + f.path("missing.txt"), Action::Refuse, "no such file"},
        {"file://server.example" + f.path("notes.txt"), Action::Refuse, "another machine"},
        {"file://c.txt", Action::Refuse, "a host, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const LinkTarget t = LinkTarget::resolve(c.link);
        EXPECT_EQ(t.action, c.action) << c.link.toStdString();
        if (c.action == Action::Open) {
            EXPECT_TRUE(t.url.isLocalFile());
            EXPECT_TRUE(t.url.host().isEmpty()) << "handed on without a host";
            EXPECT_TRUE(t.url.toLocalFile().startsWith(dir));
        } else {
            // Unlike some refused schemes above, every refused local file in this table has to
            // give a reason.
            EXPECT_FALSE(t.reason.isEmpty()) << "the user is told why";
        }
    }
}

} // namespace
