#include "extras/Unit15.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "widgets/Accessibility.h"
#include "widgets/ClickWatch.h"
#include "widgets/PictureImage.h"
#include "widgets/SkinFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QShowEvent>

TForm15::TForm15(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm15"), QStringLiteral("Vantrels GhostMordle"), {438, 312},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    auto* SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close);
    SeSkinForm1->setBorderless(true);

    Image1 = new PictureImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setImageFile(BuiltInPictures::namedFile(u"ghost"));
    Image1->setGeometry(32, 96, 360, 200);

    // Shadows before the yellow texts, which lie above them.
    const QString title = QStringLiteral("Duch Game-Mordleu");
    const QString still = QStringLiteral(".... tu bude stále !!!!!");
    const struct {
        int n;
        const QString& text;
        QPoint at;
        const char* colour;
    } texts[] = {{1, title, {56, 24}, "black"},  {2, title, {56, 27}, "black"},
                 {3, still, {184, 56}, "black"}, {4, still, {184, 58}, "black"},
                 {5, title, {55, 25}, "yellow"}, {6, still, {183, 57}, "yellow"}};
    for (const auto& t : texts) {
        auto* label = new QLabel(t.text, this);
        label->setObjectName(QStringLiteral("Label%1").arg(t.n));
        label->setTextFormat(Qt::PlainText);
        WindowSetup::setPixelFont(label, "Arial", 21);
        WindowSetup::colourLabel(label, QColor(t.colour));
        WindowSetup::sizeToText(label);
        label->move(t.at);
        m_labels[t.n - 1] = label;
        if (QByteArrayView(t.colour) == "black")
            Accessibility::markDecorative(label); // a shadow
    }
    // A click on the window, its picture or a yellow text closes the window; one on the thin
    // strips where only a shadow stands does nothing. Clicks on the picture and the yellow
    // texts go on to the window; the shadows keep theirs.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int n = 1; n <= 4; ++n)
        m_labels[n - 1]->installEventFilter(this);
    connect(new ClickWatch(this), &ClickWatch::clicked, this, &QDialog::accept);

    m_fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(Blend / 255.0);
    m_fadeIn->setDuration(FadeMilliseconds);
}

QLabel* TForm15::label(int n) const {
    return n >= 1 && n <= 6 ? m_labels[n - 1] : nullptr;
}

void TForm15::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowOpacity(0.0);
    m_fadeIn->stop();
    m_fadeIn->start();
}

void TForm15::keyPressEvent(QKeyEvent* event) {
    // A click closes the ghost; Esc, the keyboard's way to the frame's close icon, does too, so
    // that no one without a mouse is shut in behind this window. No other key does anything.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        accept();
    else
        event->ignore();
}

bool TForm15::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true; // only a shadow's
    default:
        return FormDialog::eventFilter(watched, event);
    }
}
