#pragma once

// The help window: one help text with its links, over the viewer.

#include "app/FormDialog.h"

class Brindlemar;

class TForm16 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm16(Brindlemar& app);

private:
    Brindlemar& m_app;
};
