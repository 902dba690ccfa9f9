#include "viewer/LinkTarget.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const char* const kPrefixes[] = {
    "HTTP://", "FTP://", "FILE://", "GOPHER://", "MAILTO://", "HTTPS://",
    "MAILTO:", "NEWS:",  "TELNET:", "WAIS:",     "WWW.",      "FTP."};

bool startsWith(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

bool hasLinkPrefix(const QString& text) {
    for (const char* p : kPrefixes) {
        if (startsWith(text, p))
            return true;
    }
    return false;
}

bool isEmailAddress(const QString& text) {
    const qsizetype at = text.indexOf(u'@');
    return at >= 0 && text.lastIndexOf(u'.') > at;
}

bool mayRunWhenOpened(const QString& localPath) {
    const QFileInfo info(localPath);
    if (info.isDir())
        return false;
    if (info.isExecutable())
        return true;
    static const QStringList risky = {
        QStringLiteral("desktop"),  QStringLiteral("sh"),  QStringLiteral("bash"),
        QStringLiteral("py"),       QStringLiteral("pl"),  QStringLiteral("rb"),
        QStringLiteral("exe"),      QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"),      QStringLiteral("pif"), QStringLiteral("scr"),
        QStringLiteral("vbs"),      QStringLiteral("js"),  QStringLiteral("jar"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("msi"),      QStringLiteral("lnk"), QStringLiteral("ps1")};
    return risky.contains(info.suffix().toLower());
}

LinkTarget LinkTarget::resolve(const QString& linkText) {
    LinkTarget t;
    QString text = linkText.trimmed();
    if (!hasLinkPrefix(text) && isEmailAddress(text))
        text = QStringLiteral("mailto:") + text;
    if (startsWith(text, "WWW."))
        text = QStringLiteral("http://") + text;
    else if (startsWith(text, "FTP."))
        text = QStringLiteral("ftp://") + text;
    else if (startsWith(text, "MAILTO://"))
        text = QStringLiteral("mailto:") + text.mid(9);

    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    t.url = url;
    if (!url.isValid() || scheme.isEmpty()) {
        t.action = Action::Refuse;
    } else if (scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto" ||
               scheme == u"news") {
        t.action = Action::Open;
    } else if (scheme == u"file") {
        t.action = Action::OpenFile;
    } else if (scheme == u"telnet" || scheme == u"gopher" || scheme == u"wais") {
        t.action = Action::OpenIfHandled;
    } else {
        t.action = Action::Refuse;
    }
    return t;
}
