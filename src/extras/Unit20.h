#pragma once

// The questionnaire, saved as a text file.

#include "app/FormDialog.h"

class Brindlemar;

class TForm20 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm20(Brindlemar& app);

private:
    Brindlemar& m_app;
};
