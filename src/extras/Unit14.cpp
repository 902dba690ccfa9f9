/*
 * Fills the screen with three animations and a memory text that trails the pointer. The
 * constructor builds everything and calls FormCreate() once to place the pictures and write the
 * text; each show then fits the window to its current screen and starts the animations, and each
 * hide stops them. Pointer moves reach followPointer() by two ways, from the window itself and
 * through the event filter from the pictures. A click on Image3 or one of the closing keys ends
 * the window.
 */
#include "extras/Unit14.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "extras/MachineMemory.h"
#include "widgets/Accessibility.h"
#include "widgets/Animation.h"
#include "widgets/ClickWatch.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

TForm14::TForm14(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm14"), QStringLiteral("V.E.X. Fire!"), {640, 480}, Qt::black),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverScreen, nullptr);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Without tracking, moves would arrive only while a mouse button is held down.
    setMouseTracking(true);

    Image1 = addImage("Image1", "fire", {80, 80});
    Image2 = addImage("Image2", "fire-word", {160, 50});
    Image3 = addImage("Image3", "ember", {25, 25});
    Image3->setCursor(Qt::PointingHandCursor);
    connect(new ClickWatch(Image3), &ClickWatch::clicked, this, &QDialog::accept);

    // The shadow first, so the silver text lies above it.
    const struct {
        QLabel** label;
        const char* name;
        const char* colour;
    } labels[] = {{&Label1, "Label1", "black"}, {&Label2, "Label2", "silver"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setTextFormat(Qt::PlainText);
        // The labels sit close to the pointer; letting mouse events through keeps them from
        // catching moves meant for the window.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        WindowSetup::setPixelFont(label, "MS Sans Serif", 11);
        WindowSetup::colourLabel(label, QColor(l.colour));
        *l.label = label;
    }
    // The shadow repeats the text of Label2 and would otherwise be offered twice to assistive
    // tools.
    Accessibility::markDecorative(Label1);
    // Gives the labels a place before the first mouse move arrives.
    followPointer({0, 0});

    const QScreen* screen = QGuiApplication::primaryScreen();
    FormCreate(screen ? screen->geometry().size() : QSize(640, 480),
               MachineMemory::readTotalKilobytes());
}

// The pictures are direct children of the window, and eventFilter() relies on that when it adds
// pos(). Each needs its own tracking and the filter, since moves over it go to it first.
Animation* TForm14::addImage(const char* name, const char* animation, QSize size) {
    auto* image = new Animation(this);
    image->setObjectName(QString::fromLatin1(name));
    image->setFileName(BuiltInPictures::animationResource(QString::fromLatin1(animation)));
    image->resize(size);
    image->setMouseTracking(true);
    image->installEventFilter(this);
    return image;
}

// On a 1920 by 1080 screen Image1 (80 by 80) goes to 920, 463 and Image2 (160 by 50) to 880, 552,
// which leaves 9 pixels between them. Image3 goes to 1888, 5 and, being 25 wide, ends 7 pixels
// from the right edge.
void TForm14::FormCreate(QSize screen, std::optional<std::uint64_t> memoryKilobytes) {
    const int sw = screen.width();
    const int sh = screen.height();
    WindowSetup::fixClientSize(this, sw, sh);
    Image1->move(sw / 2 - Image1->width() / 2, sh / 2 - Image1->height() / 2 - 37);
    Image2->move(sw / 2 - Image2->width() / 2, sh / 2 - Image2->height() / 2 + 37);
    Image3->move(sw - 32, 5);
    Label2->setText(memoryKilobytes ? MachineMemory::ramText(*memoryKilobytes) : QString());
    Label1->setText(Label2->text());
    // Sized only now, because the width depends on the text just set.
    WindowSetup::sizeToText(Label1);
    WindowSetup::sizeToText(Label2);
}

Animation* TForm14::image(int n) const {
    return n == 1 ? Image1 : n == 2 ? Image2 : n == 3 ? Image3 : nullptr;
}

QLabel* TForm14::label(int n) const {
    return n == 1 ? Label1 : n == 2 ? Label2 : nullptr;
}

// One pixel between the two offsets makes the shadow show at the lower right of the silver text.
void TForm14::followPointer(QPoint at) {
    Label1->move(at + QPoint(10, 10));
    Label2->move(at + QPoint(9, 9));
}

void TForm14::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // The whole screen as it is now, from its corner, whatever the centring did; the pictures
    // stay where they were placed at start-up.
    if (const QScreen* s = screen()) {
        WindowSetup::fixClientSize(this, s->geometry().width(), s->geometry().height());
        move(s->geometry().topLeft());
    }
    for (Animation* a : {Image1, Image2, Image3})
        a->start();
}

// Stops on every hide, whatever its cause; showEvent() starts the pictures again just as
// unconditionally.
void TForm14::hideEvent(QHideEvent* event) {
    for (Animation* a : {Image1, Image2, Image3})
        a->stop();
    FormDialog::hideEvent(event);
}

bool TForm14::isClosingKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Right: // virtual keys 39 and 19
    case Qt::Key_Pause:
    case Qt::Key_Escape: // typed characters 27 and 13
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Apostrophe: // typed character 39
        return true;
    case Qt::Key_S:           // typed character 19
    case Qt::Key_M:           // typed character 13
    case Qt::Key_BracketLeft: // typed character 27
        // Ctrl keeps the low five bits of the character: S, 0x53, gives 19, M, 0x4D, gives 13 and
        // the bracket, 0x5B, gives 27. Without Ctrl, or with Alt or Meta added, the answer is no
        // and the text test below is not reached.
        return (event.modifiers() & Qt::ControlModifier) &&
               !(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    default:
        break;
    }
    // Layouts that type these characters with other keys.
    const QString text = event.text();
    return text.size() == 1 && (text[0] == u'\'' || text[0] == QChar(19) || text[0] == QChar(13) ||
                                text[0] == QChar(27));
}

// accept() here is the dialog's and closes the window, whereas ignore() is the event's. The base
// class is not called, so its own key handling stays out.
void TForm14::keyPressEvent(QKeyEvent* event) {
    // Every other key does nothing: not even Esc's and Enter's usual dialog meanings apply
    // beyond what is listed here.
    if (isClosingKey(*event))
        accept();
    else
        event->ignore();
}

void TForm14::mouseMoveEvent(QMouseEvent* event) {
    followPointer(event->position().toPoint());
}

bool TForm14::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (auto* image = qobject_cast<Animation*>(watched)) {
            // Over a picture: the place within it plus the picture's own place.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Places within a picture count from its corner: 3, 4 inside Image1 at 920, 463
            // becomes 923, 467 in the window, and Label2 goes to 932, 476.
            followPointer(at + image->pos());
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}
