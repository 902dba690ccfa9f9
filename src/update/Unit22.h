#pragma once

// The update file chooser; its creation applies the saved skin.

#include "app/FormDialog.h"

class Brindlemar;

class TForm22 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm22(Brindlemar& app);

private:
    Brindlemar& m_app;
};
