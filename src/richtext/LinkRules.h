#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Which words of a text are web or e-mail links, and what opening a link hands to the shell.
namespace LinkRules {

struct Word {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Words begin and end at spaces, quotes, apostrophes, parentheses, commas and semicolons
// (and at tabs and line breaks, which separate words on screen too).
bool isSeparator(QChar c);
// A word begins with one of the twelve link prefixes (any case) and holds a full stop.
bool hasLinkPrefix(QStringView word);
// An at sign, with the word's last full stop after it.
bool isEmailAddress(QStringView word);
bool isLink(QStringView word);
// The links of a text, each without the one trailing punctuation mark the rules drop.
std::vector<Word> findLinks(QStringView text);

} // namespace LinkRules
