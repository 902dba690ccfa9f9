#pragma once

#include <QColor>
#include <QUrl>
#include <QWidget>

// A web link as a label: a click (or Enter or Space once reached by Tab) hands the address to
// the desktop's handler and turns the text to the visited colour, purple unless told otherwise.
// Underline comes with the font.
class LinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    LinkLabel(const QString& caption, const QUrl& url, QWidget* parent = nullptr);

    void setText(const QString& caption);
    QString text() const { return m_text; }
    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }
    void setColour(const QColor& colour); // the text's colour now; opening changes it
    QColor colour() const { return m_colour; }
    void setVisitedColour(const QColor& colour);
    QColor visitedColour() const { return m_visited; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    // The hint is shown as the tooltip and serves as the accessible description; the caption
    // is the link's name.
    void setHint(const QString& hint);

    QSize sizeHint() const override;

public Q_SLOTS:
    void open();

Q_SIGNALS:
    void opened(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    QUrl m_url;
    QColor m_colour = Qt::blue;
    QColor m_visited = QColor(128, 0, 128);
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_pressed = false;
};
