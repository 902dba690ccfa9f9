#pragma once

// The filter dialog: all items, or only new and changed ones.

#include "app/FormDialog.h"

class Brindlemar;
class FlatTextButton;
class QGroupBox;
class QRadioButton;

class TForm21 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm21(Brindlemar& app);

    int filterChosen() const { return m_filterChosen; }
    int filterApplied() const { return m_filterApplied; }
    QRadioButton* option(int i) const { return i == 0 ? m_none : m_newAndChanged; }
    FlatTextButton* okButton() const { return LMDSpeedButton1; }

    // The item list's filter button: ask, then apply or remove the filter.
    void runFilterCommand();
    // Leaving the item list: both states back to unfiltered, the lists as they are.
    void resetStates();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectOption(int i);
    void LMDSpeedButton1Click();
    void applyScheme();

    Brindlemar& m_app;
    int m_filterChosen = 0;
    int m_filterApplied = 0;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* m_none = nullptr;
    QRadioButton* m_newAndChanged = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
};
