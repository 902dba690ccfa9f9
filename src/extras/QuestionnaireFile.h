#pragma once

#include <QByteArray>
#include <QString>

// The text file the questionnaire saves: fifteen lines in code page 1250, CR LF between them and
// none after the last, each answer exactly as typed or chosen.
struct QuestionnaireAnswers {
    QString name;         // Edit1
    QString age;          // Edit2
    QString sex;          // ComboBox1's chosen entry, empty when none is chosen
    QString home;         // Edit3
    QString foundWhere;   // ComboBox2
    QString foundDetail;  // Edit5
    QString firstHeard;   // ComboBox3
    QString firstVersion; // Edit6
    QString likes;        // Edit7
    QString dislikes;     // Edit8
    QString games;        // Edit9
    QString computer;     // Edit4
};

namespace QuestionnaireFile {

QByteArray compose(const QuestionnaireAnswers& answers, const QString& programVersion);

// Code page 1250 bytes of the text, with "?" for each character the code page cannot hold.
QByteArray toCp1250(QStringView text);

} // namespace QuestionnaireFile
