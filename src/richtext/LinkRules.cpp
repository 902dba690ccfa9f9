/*
 * Splits a text into words at separators and keeps those that look like web or e-mail addresses.
 * findLinks walks the text once, trims each word and asks isLink, which needs a full stop plus
 * either a known prefix or an at sign before the last stop. No state is kept, and positions count
 * from the start of the text given.
 */
#include "richtext/LinkRules.h"

namespace LinkRules {

namespace {

constexpr QStringView prefixes[] = {
    u"HTTP://", u"FTP://", u"FILE://", u"GOPHER://", u"MAILTO://", u"HTTPS://",
    u"MAILTO:", u"NEWS:",  u"TELNET:", u"WAIS:",     u"WWW.",      u"FTP.",
};

// Only the full stop and the colon can end a word in findLinks; the other marks here are
// separators and never get into one.
bool isDroppedLast(QChar c) {
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u';':
        return true;
    default:
        return false;
    }
}

bool startsWithPrefix(QStringView word) {
    for (QStringView p : prefixes) {
        if (word.startsWith(p, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isSeparator(QChar c) {
    switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u';':
    case u'\t':
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
    case QChar::Nbsp:
    case QChar::ObjectReplacementCharacter:
        return true;
    default:
        return false;
    }
}

bool hasLinkPrefix(QStringView word) {
    return startsWithPrefix(word) && word.contains(u'.');
}

bool isEmailAddress(QStringView word) {
    const qsizetype at = word.indexOf(u'@');
    return at >= 0 && word.lastIndexOf(u'.') > at;
}

bool isLink(QStringView word) {
    // Both kinds hold a full stop; most words have none and need no closer look.
    if (!word.contains(u'.'))
        return false;
    return hasLinkPrefix(word) || isEmailAddress(word);
}

std::vector<Word> findLinks(QStringView text) {
    std::vector<Word> links;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        qsizetype length = i - start;
        if (length > 0 && isDroppedLast(text[start + length - 1]))
            --length;
        if (length > 0 && isLink(text.mid(start, length)))
            links.push_back(Word{start, length});
    }
    return links;
}

} // namespace LinkRules
