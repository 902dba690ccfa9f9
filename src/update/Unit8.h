#pragma once

// Error window of an update: the chosen update file cannot be used on its library.

#include "app/FormDialog.h"

class Brindlemar;
class QLabel;
class QPushButton;

class TForm8 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm8(Brindlemar& app);

    QPushButton* cancelButton() const { return Button1; }

private:
    Brindlemar& m_app;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
};
