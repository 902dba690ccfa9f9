#pragma once

// Error window of an update: the chosen update file cannot be used on its library.

#include "app/FormDialog.h"

class Brindlemar;

class TForm8 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm8(Brindlemar& app);

private:
    Brindlemar& m_app;
};
