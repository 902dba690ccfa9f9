#pragma once

// Error window of an update: the library has another version than the update expects.

#include "app/FormDialog.h"

class Brindlemar;

class TForm9 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm9(Brindlemar& app);

private:
    Brindlemar& m_app;
};
