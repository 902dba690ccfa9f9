#pragma once

#include <QWidget>

class QMovie;

// Plays an animation (anything QMovie reads: a GIF file or resource) centred in its rectangle,
// with its transparency. It stays on its first frame until started; that frame is decoded when
// first needed (painted, measured or asked about), not when the file is set.
class Animation : public QWidget {
    Q_OBJECT
public:
    explicit Animation(QWidget* parent = nullptr);
    ~Animation() override;

    void setFileName(const QString& fileName);
    QString fileName() const;
    bool isValid() const;

    void start();
    void stop(); // keeps the frame it stopped on
    bool isPlaying() const;
    int currentFrame() const;
    int frameCount() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadFirstFrame() const;

    QMovie* m_movie;
    mutable bool m_firstFramePending = false;
};
