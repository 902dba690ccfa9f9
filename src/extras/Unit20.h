#pragma once

// The questionnaire, saved as a text file.

#include "app/FormDialog.h"
#include "extras/QuestionnaireFile.h"

#include <vector>

class Brindlemar;
class FlatTextButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class ShadowLabel;

class TForm20 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm20(Brindlemar& app);

    // What the fields hold now, in the order of the saved file.
    QuestionnaireAnswers answers() const;

    void LMDSpeedButton2Click(); // "Uložit"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildQuestions(QWidget* panel);
    QLineEdit* addEdit(QWidget* panel, const char* name, int maxLength, const QRect& at);
    QComboBox* addChoice(QWidget* panel, const char* name,
                         std::initializer_list<const char*> entries, const QRect& at);
    // Colours of the current scheme: read each time the window opens, so a skin applied
    // meanwhile shows.
    void takeSchemeColours();
    bool writeFile(const QString& path);

    Brindlemar& m_app;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
    std::vector<ShadowLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;
    std::vector<QComboBox*> m_choices;
};
