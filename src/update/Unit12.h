#pragma once

// Progress of an update, then its completion notice.

#include "app/FormDialog.h"

class Brindlemar;
class QLabel;
class QProgressBar;
class QPushButton;

class TForm12 : public FormDialog {
    Q_OBJECT
public:
    // Window heights with the title bar, as the window is designed: the OK button lies below
    // the client area of the shorter one.
    static constexpr int ShortHeight = 90;
    static constexpr int TallHeight = 120;
    static constexpr int FrameHeight = 27;

    explicit TForm12(Brindlemar& app);

    // Shown without being modal, painted at once.
    void showProgress();
    void advance(int step);
    // Completion: taller, "Aktualizace dokončena." centred, then modal until OK.
    void showCompletion();
    // Hidden and back in its first state (a refusal after the progress had started).
    void abandon();

    int windowHeight() const { return height() + FrameHeight; }
    QLabel* label() const { return Label1; }
    QProgressBar* progressBar() const { return ProgressBar1; }
    QPushButton* okButton() const { return Button1; }

private:
    void setWindowHeight(int h);
    void Button1Click();
    void resetState();

    Brindlemar& m_app;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
};
