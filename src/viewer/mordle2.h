#pragma once

// The item viewer: one item as formatted text with its title and information bar.

#include <QWidget>

class Brindlemar;
class PicturePanel;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(Brindlemar& app);

    PicturePanel* backPanel() const { return LMDBackPanel1; }
    // Previous, Next and Random are offered only in the jokes category.
    void setSteppingButtonsVisible(bool visible);
    bool steppingButtonsVisible() const { return m_stepping; }

    void scrollTextToTop();
    // Shows the entry selected in the item list (the first one when none is).
    void ShowSelectedItem();
    int shownCount() const { return m_shown; }

private:
    Brindlemar& m_app;
    PicturePanel* LMDBackPanel1 = nullptr;
    bool m_stepping = false;
    int m_shown = 0;
};
