#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The frame of a top-level window: which border buttons it has, no resizing by the user, and
// magnetic screen edges (a window moved to within the snap distance of an edge of the screen's
// free area is placed on that edge, where the window system lets a program place windows).
// Switched off, the window keeps a plain title bar without buttons and no snapping; borderless,
// as in full-screen runs, it has no frame at all.
//
// The window's size is fixed while it is shown; change it then with QWidget::setFixedSize.
class SkinFrame : public QObject {
    Q_OBJECT
public:
    enum BorderIcon { Close = 0x1, SystemMenu = 0x2, Minimise = 0x4 };
    Q_DECLARE_FLAGS(BorderIcons, BorderIcon)

    // Active, with all three border buttons, not snapping (a distance of 0).
    explicit SkinFrame(QWidget* window);

    QWidget* window() const { return m_window; }
    void setBorderIcons(BorderIcons icons);
    BorderIcons borderIcons() const { return m_icons; }
    void setActive(bool active); // switching it on again while on changes nothing
    bool isActive() const { return m_active; }
    void setBorderless(bool borderless);
    bool isBorderless() const { return m_borderless; }
    void setSnapDistance(int pixels);
    int snapDistance() const { return m_snapDistance; }

    // The flags the window gets from the frame's present settings.
    Qt::WindowFlags windowFlags() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFlags();
    void snapToEdges();

    QPointer<QWidget> m_window;
    BorderIcons m_icons = BorderIcons(Close | SystemMenu | Minimise);
    bool m_active = true;
    bool m_borderless = false;
    int m_snapDistance = 0;
    bool m_snapping = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SkinFrame::BorderIcons)
