#pragma once

// The help window: one help text with its links, over the viewer.

#include "app/FormDialog.h"

class Brindlemar;
class FlatTextButton;
class QFrame;
class QLabel;
class RichView;

class TForm16 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm16(Brindlemar& app);

    RichView* textView() const { return RichView1; }
    void scrollTextToTop();
    // The same title in the three labels: a yellow one on two black edges.
    void setTitle(const QString& title);
    // Centres the title on the window, its shadows a pixel to either side.
    void placeTitle();
    QLabel* titleLabel(int i) const { return i == 1 ? Label1 : i == 2 ? Label2 : Label3; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyScheme();

    Brindlemar& m_app;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Shape1 = nullptr;
    RichView* RichView1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
};
