/*
 * Turns the text of a link into a decision: open it, open it only if the desktop has a handler, or
 * refuse it. LinkTarget::resolve first completes shortened forms into a full URL, then decides by
 * scheme. Mail links are checked for attachments, and file links go through resolveFile, which
 * examines the file on disk by MIME type. Refusal is the starting state of every result, so a
 * scheme opens only where the code names it.
 */
#include "viewer/LinkTarget.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrlQuery>

namespace {

const char* const kPrefixes[] = {
    "HTTP://", "FTP://", "FILE://", "GOPHER://", "MAILTO://", "HTTPS://",
    "MAILTO:", "NEWS:",  "TELNET:", "WAIS:",     "WWW.",      "FTP."};

bool startsWith(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Types that run, or hand their content to something that runs, when a desktop "opens" them.
// They are refused before the allowed families are looked at, because many of them are text.
const char* const kRunnable[] = {"application/x-executable",
                                 "application/x-pie-executable",
                                 "application/x-sharedlib",
                                 "application/x-object",
                                 "application/x-shellscript",
                                 "application/x-desktop",
                                 "application/x-ms-dos-executable",
                                 "application/x-msdownload",
                                 "application/x-msi",
                                 "application/x-ms-shortcut",
                                 "application/x-java-archive",
                                 "application/x-java",
                                 "application/javascript",
                                 "application/x-perl",
                                 "application/x-ruby",
                                 "application/x-php",
                                 "application/x-python-bytecode",
                                 "application/x-appimage",
                                 "application/x-iso9660-appimage",
                                 "application/x-deb",
                                 "application/x-rpm",
                                 "application/vnd.debian.binary-package",
                                 "application/x-bat",
                                 "application/x-msdos-program",
                                 "application/x-executable-script",
                                 "application/vnd.microsoft.portable-executable",
                                 "text/x-python",
                                 "text/x-python3",
                                 "text/x-perl",
                                 "text/x-script",
                                 "text/x-tcl",
                                 "text/x-lua",
                                 "text/javascript",
                                 "text/x-msdos-batch",
                                 "application/x-trash"};

// Families that only display: documents, pictures, text, archives.
const char* const kViewable[] = {
    "text/plain",
    "application/pdf",
    "application/rtf",
    "application/xml",
    "application/postscript",
    "application/epub+zip",
    "application/msword",
    "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint",
    "application/vnd.oasis.opendocument.text",
    "application/vnd.oasis.opendocument.spreadsheet",
    "application/vnd.oasis.opendocument.presentation",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation",
    "application/zip",
    "application/x-tar",
    "application/gzip",
    "application/x-bzip2",
    "application/x-xz",
    "application/x-7z-compressed",
    "application/vnd.rar",
    "application/x-rar",
    "application/x-compressed-tar",
    "application/x-cd-image",
};

// The inheritance test lets one listed name cover its descendants: a type derived from text/plain
// counts as text without an entry of its own.
bool isOrInherits(const QMimeType& type, const char* name) {
    return type.name() == QLatin1String(name) || type.inherits(QLatin1String(name));
}

bool runnable(const QMimeType& type) {
    // Every type inherits the generic binary type, so only the type itself means "unknown".
    if (type.name() == u"application/octet-stream")
        return true;
    // Catches script types by the shape of their name, such as text/x-typescript, so they need no
    // entry in the list.
    if (type.name().startsWith(u"text/x-") && type.name().endsWith(u"script"))
        return true;
    for (const char* name : kRunnable) {
        if (isOrInherits(type, name))
            return true;
    }
    return false;
}

// The runnable test has to come first. Script types commonly inherit text/plain, so the list of
// viewable types alone would let them pass.
bool viewable(const QMimeType& type) {
    if (runnable(type))
        return false;
    if (type.name().startsWith(u"image/"))
        return true;
    for (const char* name : kViewable) {
        if (isOrInherits(type, name))
            return true;
    }
    return false;
}

// The action keeps its default, Refuse. An empty reason makes the refusal silent, because the
// viewer shows a message only when there is text for it.
LinkTarget refuse(const QUrl& url, const QString& reason) {
    LinkTarget t;
    t.url = url;
    t.reason = reason;
    return t;
}

// A local file opens only when both what it holds and what its name says are viewable, so
// neither a renamed program nor a program-like name on harmless bytes gets through.
LinkTarget resolveFile(const QUrl& url) {
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return refuse(url, QStringLiteral("Odkaz vede na soubor na jiném počítači (%1). Takové "
                                          "odkazy program neotevírá.")
                               .arg(host));
    const QString path = url.path();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(
            url, QStringLiteral("Soubor, na který odkaz vede, nebyl nalezen:\n\n%1").arg(path));
    // The database object is static, so it is created on the first file link and used again for
    // later ones.
    static const QMimeDatabase db;
    // Both lookups must pass. A program renamed to "a.txt" fails by its content, and plain text
    // named "a.sh" fails by its ending. A name without a known ending gives the generic binary
    // type, which runnable refuses. A directory already fails isFile.
    const bool ok = info.isFile() &&
                    viewable(db.mimeTypeForFile(info, QMimeDatabase::MatchContent)) &&
                    viewable(db.mimeTypeForFile(info, QMimeDatabase::MatchExtension));
    if (!ok)
        return refuse(url, QStringLiteral("Odkaz vede na soubor, který není dokument, obrázek, "
                                          "text ani archiv (může jít o program nebo skript). "
                                          "Z knihovny se takové soubory neotevírají:\n\n%1")
                               .arg(path));
    LinkTarget t;
    t.action = LinkTarget::Action::Open;
    // The URL is built anew from the absolute path that was checked, so a query or fragment in the
    // link does not reach the desktop.
    t.url = QUrl::fromLocalFile(info.absoluteFilePath());
    return t;
}

// Looks at the names of the query items only, trimmed and without regard to case, so
// "?subject=x&Attach=y" is caught by its second item whatever the value is.
bool carriesAttachment(const QUrl& url) {
    for (const auto& item : QUrlQuery(url).queryItems()) {
        const QString key = item.first.trimmed();
        if (key.compare(u"attach", Qt::CaseInsensitive) == 0 ||
            key.compare(u"attachment", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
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

LinkTarget LinkTarget::resolve(const QString& linkText) {
    QString text = linkText.trimmed();
    // The prefix test comes first so that a web address containing an at sign is not taken for a
    // mail address.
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
    // A text that gives no usable URL or has no scheme, such as a single plain word, is refused
    // without a message.
    if (!url.isValid() || scheme.isEmpty())
        return refuse(url, {});
    // This must stand before the scheme list below, which opens mailto links without looking at
    // their query.
    if (scheme == u"mailto" && carriesAttachment(url))
        return refuse(url, QStringLiteral("Odkaz by k e-mailu přiložil soubor z tohoto počítače. "
                                          "Takové odkazy program neotevírá."));
    if (scheme == u"file")
        return resolveFile(url);
    // A scheme found in neither branch leaves the action at Refuse with no reason, so the link
    // does nothing.
    LinkTarget t;
    t.url = url;
    if (scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto" ||
        scheme == u"news")
        t.action = Action::Open;
    else if (scheme == u"telnet" || scheme == u"gopher" || scheme == u"wais")
        t.action = Action::OpenIfHandled;
    return t;
}
