#pragma once

// A hidden translucent window opened by secret keywords: the ghost.

#include "app/FormDialog.h"

class Brindlemar;
class PictureImage;
class QLabel;
class QPropertyAnimation;

class TForm15 : public FormDialog {
    Q_OBJECT
public:
    // How see-through the window is once faded in, of 255, and how long the fade takes.
    static constexpr int Blend = 120;
    static constexpr int FadeMilliseconds = 200;

    explicit TForm15(Brindlemar& app);

    QLabel* label(int n) const; // Label1 to Label6
    PictureImage* picture() const { return Image1; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Brindlemar& m_app;
    QLabel* m_labels[6] = {};
    PictureImage* Image1 = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
};
