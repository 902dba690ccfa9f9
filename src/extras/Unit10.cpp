/*
 * Shows credits scrolling over a picture and closes on a click. The constructor hands the text
 * from creditLines() to the scroller once; from then on the show and hide events start and stop
 * the movement, and restartCredits() takes it back to the beginning.
 */
#include "extras/Unit10.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "widgets/ClickWatch.h"
#include "widgets/PictureImage.h"
#include "widgets/ScrollingLines.h"
#include "widgets/SkinFrame.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {

// The text goes in unescaped, so it must not hold tags of its own.
QString bold(const QString& text) {
    return QStringLiteral("<b>") + text + QStringLiteral("</b>");
}

} // namespace

// Each entry is one line, and the empty ones make the gaps between blocks. The two names are
// prepared first because each is used twice, near the top and below the list of work done.
QStringList TForm10::creditLines() {
    const QString firstAuthor = bold(QStringLiteral("Ondřej Vantrel"));
    const QString secondAuthor = bold(QStringLiteral("Ing. Radek Mordl"));
    const QString rule(70, u'-');
    return {
        bold(QStringLiteral("Vantrel's Brindlemar v1.30")),
        QStringLiteral("(09 / 2002)"),
        QString(),
        firstAuthor,
        QStringLiteral("a"),
        secondAuthor,
        QString(),
        QString(),
        QStringLiteral("Oficiální stránky na Internetu:"),
        bold(TForm4::MakersAddress),
        QString(),
        rule,
        QString(),
        QStringLiteral("Programování, grafika, databáze,"),
        QStringLiteral("e-mailová korespondence, web:"),
        QString(),
        firstAuthor,
        QString(),
        QString(),
        QStringLiteral("Pomocné programování, databáze,"),
        QStringLiteral("šéf cheatové a návodové části,"),
        QStringLiteral("hlavní beta tester:"),
        QString(),
        secondAuthor,
        QString(),
        rule,
        QString(),
        QStringLiteral("Speciální díky pro:"),
        QString(),
        QStringLiteral("Jakub \"Kapr\" Doležal,"),
        QStringLiteral("Lenka Svobodová,"),
        QStringLiteral("Petr Hrubeš,"),
        QStringLiteral("Martina Kolářová,"),
        QStringLiteral("a další..."),
        QString(),
    };
}

TForm10::TForm10(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm10"), QStringLiteral("O programu..."), {201, 152},
                 QColor(0x80, 0, 0)),
      m_app(app) {
    // The owner is read here once, so form4 has to exist before this window is built.
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    auto* SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close | SkinFrame::SystemMenu);

    Image1 = new PictureImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setImageFile(BuiltInPictures::namedFile(u"about"));
    Image1->setGeometry(0, 0, 201, 151);

    // Created after the picture and therefore stacked above it. Its height of 153 also covers the
    // window's bottom row, which the picture, 151 of 152 high, leaves free.
    LMDScrollText1 = new ScrollingLines(this);
    LMDScrollText1->setObjectName(QStringLiteral("LMDScrollText1"));
    LMDScrollText1->setGeometry(0, 0, 201, 153);
    WindowSetup::setPixelFont(LMDScrollText1, "Arial", 11);
    LMDScrollText1->setTextColour(Qt::white);
    LMDScrollText1->setShadowColour(Qt::black);
    LMDScrollText1->setShadowDepth(2);
    LMDScrollText1->setInterval(50);
    LMDScrollText1->setSteps(666);
    LMDScrollText1->setLines(creditLines());

    // The picture and the text cover the whole window: a click anywhere closes it.
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(LMDScrollText1)})
        connect(new ClickWatch(w), &ClickWatch::clicked, this, &QDialog::accept);
}

// Does not show the window; that is left to the caller, and showEvent() then calls start().
void TForm10::restartCredits() {
    LMDScrollText1->stop();
    LMDScrollText1->restart();
}

// Runs for shows caused by the window system too. As hideEvent() lets the credits run on through a
// spontaneous hide, start() can reach a scroller already in motion.
void TForm10::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    LMDScrollText1->start();
}

// A hide that comes from the window system is spontaneous and leaves the credits running; one made
// by the program stops them.
void TForm10::hideEvent(QHideEvent* event) {
    // Nobody sees the credits move while the window is closed.
    if (!event->spontaneous())
        LMDScrollText1->stop();
    FormDialog::hideEvent(event);
}
