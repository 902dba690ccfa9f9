#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Reports a click on a widget that has no click of its own (a picture, a label, a whole
// window): the left button pressed on it and released over it.
class ClickWatch : public QObject {
    Q_OBJECT
public:
    explicit ClickWatch(QWidget* watched);

Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_watched;
    bool m_pressed = false;
};
