#pragma once

// The about window: who made the program, with scrolling credits.

#include "app/FormDialog.h"

class Brindlemar;

class TForm10 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm10(Brindlemar& app);

private:
    Brindlemar& m_app;
};
