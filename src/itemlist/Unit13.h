#pragma once

// The find dialog: searches item names for a piece of text, first and next.

#include "app/FormDialog.h"

class Brindlemar;
class FlatTextButton;
class QLineEdit;
class ShadowLabel;

class TForm11 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm11(Brindlemar& app);

    QLineEdit* searchEdit() const { return Edit1; }
    FlatTextButton* findButton() const { return LMDSpeedButton1; }
    int findStart() const { return m_findStart; }
    // Every opening starts with an empty text.
    void clearSearchText();
    void find();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edit1Change();
    void endSearch();
    void applyScheme();

    Brindlemar& m_app;
    int m_findStart = 0;
    ShadowLabel* LMDSimpleLabel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
};
