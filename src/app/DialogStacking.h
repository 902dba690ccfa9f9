#pragma once

// Keeps every window the program opens over another one above it. In a full-screen run the
// program's windows stand on a backdrop that stays above every other window; a dialog the
// window manager was not told to keep above them opens behind the backdrop, out of sight,
// while it takes every key. So each window shown over the program is made transient for the
// window it opens over (which the window manager keeps it above) and, in a full-screen run,
// kept on top as well. When it closes, the window it stood over has the keyboard again.

#include <QObject>
#include <functional>

class QWidget;

class DialogStacking : public QObject {
public:
    // `ownerOf`: the program's window that a window opens over when no modal window is up,
    // null for one that opens over none (the main windows, which replace one another);
    // `onTop`: whether windows are kept on top, as in a full-screen run.
    using OwnerOf = std::function<QWidget*(const QWidget* window)>;
    DialogStacking(OwnerOf ownerOf, std::function<bool()> onTop);
    ~DialogStacking() override;

    // Where `window`, about to be shown, is placed in the stacking order.
    void place(QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ownerFor(const QWidget* window) const;
    void handBack(const QWidget* window) const;

    OwnerOf m_ownerOf;
    std::function<bool()> m_onTop;
};
