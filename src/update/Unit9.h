#pragma once

// Error window of an update: the library has another version than the update expects.

#include "app/FormDialog.h"

class Brindlemar;
class QLabel;
class QPushButton;

class TForm9 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm9(Brindlemar& app);

    // Label2: the library's version; Label5: the version the update is for.
    void setVersions(const QString& libraryVersion, const QString& targetVersion);
    QLabel* label(int n) const;
    QPushButton* cancelButton() const { return Button1; }

private:
    Brindlemar& m_app;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button1 = nullptr;
};
