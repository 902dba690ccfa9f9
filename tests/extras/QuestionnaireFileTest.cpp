/*
 * Pins the saved questionnaire byte for byte: its fixed Czech wording, where the answers go in it
 * and how text becomes code page 1250. The expected bytes are written out here as hex escapes
 * instead of being produced by the converter under test, so an error in the conversion cannot
 * cancel itself out. The conversion is also tested alone, with characters the code page lacks.
 */
#include "extras/QuestionnaireFile.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The file's own texts, in code page 1250, so that a wrong byte shows as a difference here.
const QByteArray dash(46, '-');
// A hex escape takes in as many hex digits as follow it, so \x9A and a plain e in one literal
// would be read as one number. The literal is therefore split between them, or the letter is
// written as an escape too, as \x65 for e.
QByteArray untouched() {
    return "Dotazn\xEDk z programu Vantrel's Brindlemar 1.30\r\n" + dash +
           "\r\n"
           "1. Va\x9A"
           "e jm\xE9no nebo p\xF8\x65zd\xEDvka: \r\n"
           "2. V\xE1\x9A v\xEC"
           "k: \r\n"
           "3. Va\x9A"
           "e pohlav\xED: ....\r\n"
           "4. Odkud jste ? \r\n"
           "5. Kde jste tento program na\x9Ali ? ....  Podrobn\xECji: \r\n"
           "6. Kde jste se o tomto programu poprv\xE9 dozv\xEC"
           "d\xECli ? ....\r\n"
           "7. Jakou verzi jste vid\xECli prvn\xED ? \r\n"
           "8. Co se v\xE1m na tomto programu nejv\xED"
           "ce l\xED"
           "b\xED ? \r\n"
           "9. Co se v\xE1m na tomto programu nejv\xED"
           "ce NEl\xED"
           "b\xED ? \r\n"
           "10. Va\x9A"
           "e nejobl\xED"
           "ben\xECj\x9A\xED hry (max. 3) \r\n"
           "11. Jak\xFD po\xE8\xEDta\xE8 pr\xE1v\xEC pou\x9E\xEDv\xE1te ? \r\n" +
           dash + "\r\n[Konec]";
}

} // namespace

TEST(QuestionnaireFile, UntouchedQuestionnaire) {
    EXPECT_EQ(QuestionnaireFile::compose({}, QStringLiteral("1.30")), untouched());
}

TEST(QuestionnaireFile, AnswersGoAfterTheirQuestionsUntrimmed) {
    QuestionnaireAnswers a;
    a.name = QStringLiteral("  Jiří Žák ");
    a.age = QStringLiteral("15");
    a.sex = QStringLiteral("muž");
    a.home = QStringLiteral("Brno");
    a.foundWhere = QStringLiteral("na oficiálních WWW");
    a.foundDetail = QStringLiteral("x");
    a.firstHeard = QStringLiteral("jinak...");
    a.firstVersion = QStringLiteral("1.2");
    a.likes = QStringLiteral("vše");
    a.dislikes = QStringLiteral("nic");
    a.games = QStringLiteral("Doom");
    a.computer = QStringLiteral("P166");
    const QList<QByteArray> lines =
        QuestionnaireFile::compose(a, QStringLiteral("1.30")).split('\n');
    // Title, dashes, eleven questions, dashes and the end mark make 15 lines, so question n is
    // lines[n + 1]. Splitting at the line feed leaves the carriage return on the lines before the
    // last.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[2], "1. Va\x9A"
                        "e jm\xE9no nebo p\xF8\x65zd\xEDvka:   Ji\xF8\xED \x8E\xE1k \r");
    EXPECT_EQ(lines[3], "2. V\xE1\x9A v\xEC"
                        "k: 15\r");
    EXPECT_EQ(lines[4], "3. Va\x9A"
                        "e pohlav\xED: mu\x9E\r");
    EXPECT_EQ(lines[6], "5. Kde jste tento program na\x9Ali ? na ofici\xE1ln\xED"
                        "ch WWW   Podrobn\xECji: x\r")
        << "three spaces after a chosen entry";
    EXPECT_EQ(lines[7], "6. Kde jste se o tomto programu poprv\xE9 dozv\xEC"
                        "d\xECli ? jinak...\r");
    EXPECT_EQ(lines[12], "11. Jak\xFD po\xE8\xEDta\xE8 pr\xE1v\xEC pou\x9E\xEDv\xE1te ? P166\r");
    EXPECT_EQ(lines[14], "[Konec]");
}

TEST(QuestionnaireFile, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const struct {
        const char* typed;
        QByteArray written;
    } cases[] = {
        {"日本", "??"},
        {"a😀b", "a?b"}, // one character outside the basic plane, one mark
        {"€ „uvozovky“ ą ø", "\x80 \x84uvozovky\x93 \xB9 ?"},
        {"Ñandú", "?and\xFA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuestionnaireFile::toCp1250(QString::fromUtf8(c.typed)), c.written) << c.typed;
    // The high half of a pair is followed by x instead of its low half: it becomes one mark and
    // the x is kept.
    const QChar lone[] = {QChar(0xD83D), QChar(u'x')};
    EXPECT_EQ(QuestionnaireFile::toCp1250(QStringView(lone, 2)), "?x") << "a broken surrogate";
}
