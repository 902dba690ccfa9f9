#pragma once

// A hidden translucent window opened by secret keywords: the ghost.

#include "app/FormDialog.h"

class Brindlemar;

class TForm15 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm15(Brindlemar& app);

private:
    Brindlemar& m_app;
};
