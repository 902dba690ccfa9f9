#pragma once

// The skin and background chooser.

#include "app/FormDialog.h"

class Brindlemar;

class TForm5 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm5(Brindlemar& app);

private:
    Brindlemar& m_app;
};
