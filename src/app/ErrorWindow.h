#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The small "Chyba !" windows of the category choice: a red headline, lines of text with the
// makers' web address among them, and an OK button. Centred on the main window when shown.
class ErrorWindow : public QDialog {
    Q_OBJECT
public:
    ErrorWindow(QWidget* mainWindow, int width, const QString& headline,
                const QStringList& linesAfterLink, const QString& lineBeforeLink);

    QPushButton* okButton() const { return Button1; }
    QLabel* headline() const { return m_headline; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_mainWindow;
    QLabel* m_headline = nullptr;
    QPushButton* Button1 = nullptr;
};
