#pragma once

// The skin and background chooser: pick a skin file, one of the skin's five backgrounds,
// full-screen mode for the next start, or no skin at the next start.

#include "app/FormDialog.h"

class Brindlemar;
class FlatTextButton;
class QCheckBox;
class QListWidget;
class ShadowLabel;

class TForm5 : public FormDialog {
    Q_OBJECT
public:
    static const QString RestartMessage; // "Změna se projeví až po restartu programu !"

    explicit TForm5(Brindlemar& app);

    QListWidget* skinList() const { return FileListBox1; }
    QListWidget* backgroundList() const { return ListBox1; }
    QCheckBox* fullScreenBox() const { return LMDCheckBox1; }

    // The skin files of the working directory, read anew.
    void FileListBox1Update();
    void FileListBox1Click();
    void ListBox1Click();
    void LMDCheckBox1Click();
    void LMDSpeedButton2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildButtons();
    void recolour();
    void applyScheme();

    Brindlemar& m_app;
    ShadowLabel* LMDSimpleLabel1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    ShadowLabel* LMDSimpleLabel2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QCheckBox* LMDCheckBox1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
};
