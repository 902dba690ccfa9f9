#pragma once

// Error window of the category choice: the chosen library was not found.

#include "app/ErrorWindow.h"

class Brindlemar;

class TForm6 : public ErrorWindow {
    Q_OBJECT
public:
    explicit TForm6(Brindlemar& app);
};
