#pragma once

// Progress of an update, then its completion notice.

#include "app/FormDialog.h"

class Brindlemar;

class TForm12 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm12(Brindlemar& app);

private:
    Brindlemar& m_app;
};
