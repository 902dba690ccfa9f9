#pragma once

// Error window of the category choice: the help-text library texty.vex was not found.

#include "app/ErrorWindow.h"

class Brindlemar;

class TForm18 : public ErrorWindow {
    Q_OBJECT
public:
    explicit TForm18(Brindlemar& app);
};
