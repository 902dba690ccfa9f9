/*
 * Shows one QMovie inside a widget and repaints whenever it reports a frame. Setting a file only
 * marks the first frame as pending; painting, measuring, starting and most queries go through
 * loadFirstFrame(), which decodes it once. Playback then moves between running and paused, so
 * stopping and starting again carries on from the same frame.
 */
#include "widgets/Animation.h"

#include <QMovie>
#include <QPainter>

Animation::Animation(QWidget* parent) : QWidget(parent), m_movie(new QMovie(this)) {
    // Frames are few and small; keeping them saves decoding each loop again.
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie, &QMovie::frameChanged, this, [this](int frame) {
        update();
        Q_EMIT frameChanged(frame);
    });
}

Animation::~Animation() = default;

void Animation::setFileName(const QString& fileName) {
    m_movie->stop();
    m_movie->setFileName(fileName);
    m_firstFramePending = true;
    updateGeometry();
    update();
}

void Animation::loadFirstFrame() const {
    if (!m_firstFramePending)
        return;
    // Cleared before the jump, because the jump emits frameChanged at once and a slot that asks
    // for currentFrame() would come back in here.
    m_firstFramePending = false;
    m_movie->jumpToNextFrame();
}

QString Animation::fileName() const {
    return m_movie->fileName();
}

bool Animation::isValid() const {
    loadFirstFrame();
    return m_movie->isValid();
}

void Animation::start() {
    loadFirstFrame();
    if (m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (m_movie->state() == QMovie::NotRunning)
        m_movie->start();
}

void Animation::stop() {
    // Paused rather than stopped, since a stopped QMovie begins again at its first frame.
    if (m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
}

bool Animation::isPlaying() const {
    return m_movie->state() == QMovie::Running;
}

int Animation::currentFrame() const {
    loadFirstFrame();
    return m_movie->currentFrameNumber();
}

int Animation::frameCount() const {
    loadFirstFrame();
    return m_movie->frameCount();
}

QSize Animation::sizeHint() const {
    loadFirstFrame();
    const QSize frame = m_movie->currentImage().size();
    return frame.isEmpty() ? QSize(100, 80) : frame;
}

void Animation::paintEvent(QPaintEvent*) {
    loadFirstFrame();
    const QImage frame = m_movie->currentImage();
    if (frame.isNull())
        return;
    QPainter painter(this);
    // Frames are made for one device pixel per logical pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A widget 200 wide puts an 80 wide frame at x = 60; one 50 wide gives -15, which crops both
    // sides alike.
    const QPoint topLeft((width() - frame.width()) / 2, (height() - frame.height()) / 2);
    const QRect target(topLeft, frame.size());
    painter.drawImage(target, frame);
}
