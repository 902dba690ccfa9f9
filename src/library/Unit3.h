#pragma once

// The loading window: a small bar over the main menu while a library is read.

#include <QColor>
#include <QWidget>
#include <optional>

class Brindlemar;
class QKeyEvent;
class QLabel;
class QPushButton;
class SegmentedProgress;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(Brindlemar& app);

    // Shows the window over `mainMenu`, runs LoadLibraries and closes again. False when the
    // libraries did not fit in memory.
    bool runLoading(QWidget* mainMenu);
    bool LoadLibraries();
    SegmentedProgress* progress() const { return LMDProgress1; }

    // The colour of small bar n: deepening reds for the first fifty.
    static std::optional<QColor> LMDProgress1GetColor(int n);

protected:
    // The hidden button is both the default and the cancel button: Enter or Esc presses it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow(QWidget* mainMenu);
    void Button1Click();

    Brindlemar& m_app;
    QLabel* Label1 = nullptr;
    SegmentedProgress* LMDProgress1 = nullptr;
    QPushButton* Button1 = nullptr;
};
