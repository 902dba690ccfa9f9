#pragma once

// A hidden window opened by a secret keyword: fire and the machine's memory.

#include "app/FormDialog.h"

class Brindlemar;

class TForm14 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm14(Brindlemar& app);

private:
    Brindlemar& m_app;
};
