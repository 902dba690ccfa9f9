#pragma once

// What following a link in an item text does. The text of a link found in an item is handed to
// the desktop only in a safe form: web, mail and news addresses open in their handlers,
// "WWW." and "FTP." get the scheme they imply, a bare e-mail address gets "mailto:", a local
// file is opened for viewing only when its content is a document, picture, text or archive,
// and the old remote-login schemes go out only when the desktop has a handler for them.

#include <QString>
#include <QUrl>

struct LinkTarget {
    enum class Action {
        Open,          // hand `url` to the desktop
        OpenIfHandled, // hand `url` to the desktop only if it has a handler for its scheme
        Refuse,        // nothing the program will open; `reason` says why, when the user must know
    };
    Action action = Action::Refuse;
    QUrl url;
    QString reason;

    // Resolves a link's text; for a file link this looks at the file itself.
    static LinkTarget resolve(const QString& linkText);
};

// The twelve prefixes that make a word with a full stop a link (compared without case).
bool hasLinkPrefix(const QString& text);
// A word with an at sign whose last full stop comes after it.
bool isEmailAddress(const QString& text);
