#pragma once

// The about window: who made the program, with scrolling credits.

#include "app/FormDialog.h"

class Brindlemar;
class PictureImage;
class ScrollingLines;

class TForm10 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm10(Brindlemar& app);

    // The credits, top to bottom; "<b>" and "</b>" mark bold parts.
    static QStringList creditLines();

    ScrollingLines* scrollText() const { return LMDScrollText1; }
    PictureImage* picture() const { return Image1; }
    // What the item list's about button does before showing the window: the credits stop and
    // start again, from below the bottom edge.
    void restartCredits();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Brindlemar& m_app;
    PictureImage* Image1 = nullptr;
    ScrollingLines* LMDScrollText1 = nullptr;
};
