#pragma once

// The update file chooser; its creation applies the saved skin.

#include "app/FormDialog.h"

class Brindlemar;
class FlatTextButton;
class QListWidget;
class QPlainTextEdit;

class TForm22 : public FormDialog {
    Q_OBJECT
public:
    static const QStringList MemoLines;

    explicit TForm22(Brindlemar& app);

    // The file name picked at the last showing; empty when nothing was picked.
    const QString& chosenUpdateFile() const { return m_chosenUpdateFile; }

    // While an update runs the chooser does not open again, so no second update can start.
    bool updateRunning() const { return m_updateRunning; }
    void setUpdateRunning(bool running) { m_updateRunning = running; }

    QListWidget* fileList() const { return FileListBox1; }
    QPlainTextEdit* memo() const { return Memo1; }
    FlatTextButton* okButton() const { return LMDSpeedButton1; }
    FlatTextButton* cancelButton() const { return LMDSpeedButton2; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyScheme();
    void refreshFileList();
    void pick();

    Brindlemar& m_app;
    QString m_chosenUpdateFile;
    bool m_updateRunning = false;
    QListWidget* FileListBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
};
