/*
 * Ties numbers and names to the drawing functions and collects the results as a list of paths with
 * encoded bytes. list1(), list2() and named() each produce one picture, the path functions say
 * where it belongs, and render() walks through the whole set, encoding stills with png() and
 * animations as GIF. Nothing is written to disk here: the caller gets the list and decides what to
 * do with it. Each picture is drawn anew on every call, with no cache between them.
 */
#include "PictureSet.h"

#include "Backgrounds.h"
#include "Buttons.h"
#include "Emblems.h"
#include "ExtrasPictures.h"
#include "FireAnimations.h"
#include "Frames.h"
#include "GifWriter.h"
#include "Glyphs.h"
#include "OrbAnimation.h"
#include "Palette.h"
#include "Skins.h"
#include "Titles.h"

#include <QBuffer>
#include <QImageWriter>

namespace PictureSet {
namespace {

// The two button sizes in pixels. Both faces of a button must use the same one, or the picture
// would change size when they are swapped.
const QSize listButton(48, 48);
const QSize viewerButton(52, 50);

} // namespace

// The numbers become part of the file names through list1Path(), so renumbering a case moves a
// picture to another file. Button faces mostly come in pairs with the same glyph and size,
// differing in the last argument. A number without a case gives a null image.
QImage list1(int number) {
    switch (number) {
    case 0:
        return Backgrounds::fallback();
    case 1:
        return Backgrounds::initial();
    case 2:
        return Buttons::face(listButton, Glyphs::about(), false);
    case 3:
        return Buttons::face(listButton, Glyphs::about(), true);
    case 4:
        // The partner of this face, with the flag set, is number 2 of the second list, not the
        // next number here.
        return Buttons::face(viewerButton, Glyphs::back(), false);
    case 5:
        return Buttons::face(listButton, Glyphs::palette(), false);
    case 6:
        return Buttons::face(listButton, Glyphs::palette(), true);
    case 7:
        return Buttons::face(listButton, Glyphs::find(), false);
    case 8:
        return Buttons::face(listButton, Glyphs::find(), true);
    case 9:
        return Buttons::face(listButton, Glyphs::update(), false);
    case 10:
        return Buttons::face(listButton, Glyphs::update(), true);
    case 11:
        return Buttons::face(listButton, Glyphs::home(), false);
    case 12:
        return Buttons::face(listButton, Glyphs::home(), true);
    case 13:
        return Frames::viewer();
    case 14:
        return Buttons::face(viewerButton, Glyphs::printer(), false);
    case 15:
        return Buttons::face(viewerButton, Glyphs::printer(), true);
    case 16:
        return Buttons::face(viewerButton, Glyphs::printerSetup(), false);
    case 17:
        return Buttons::face(viewerButton, Glyphs::printerSetup(), true);
    case 18:
        return Buttons::face(viewerButton, Glyphs::findInText(), false);
    case 19:
        return Buttons::face(viewerButton, Glyphs::findInText(), true);
    case 20:
        return Buttons::face(viewerButton, Glyphs::previous(), false);
    case 21:
        return Buttons::face(viewerButton, Glyphs::previous(), true);
    case 22:
        return Buttons::face(viewerButton, Glyphs::next(), false);
    case 23:
        return Buttons::face(viewerButton, Glyphs::next(), true);
    case 24:
        return Frames::mainMenu();
    case 25:
        return Backgrounds::deepSpace();
    case 26:
        return Backgrounds::circuitBoard();
    case 27:
        return Backgrounds::metalPlates();
    case 28:
        return Backgrounds::aurora();
    case 29:
        return Backgrounds::retroGrid();
    case 30:
        return Frames::itemListFrame();
    case 31:
        return Frames::divider(false);
    case 32:
        return Frames::divider(true);
    case 33:
        return Emblems::listEmblem();
    case 34:
        return Frames::infoBar();
    case 35:
        return Buttons::face(viewerButton, Glyphs::die(), false);
    case 36:
        return Buttons::face(viewerButton, Glyphs::die(), true);
    default:
        return {};
    }
}

// A separate numbering that starts again at 0; list2Path() keeps its files apart from those of the
// first list.
QImage list2(int number) {
    switch (number) {
    case 0:
        return Buttons::face(listButton, Glyphs::funnel(), false);
    case 1:
        return Buttons::face(listButton, Glyphs::funnel(), true);
    case 2:
        return Buttons::face(viewerButton, Glyphs::back(), true);
    default:
        return {};
    }
}

// Gives 19 names, nine of them numbered. render() passes each one to named(), so a name added here
// also needs a branch there, or its picture is null.
QStringList names() {
    QStringList all;
    for (int i = 1; i <= 9; ++i)
        all << QStringLiteral("MAINMENU%1").arg(i);
    all << QStringLiteral("MAINMENUDEFAULT") << QStringLiteral("logo") << QStringLiteral("VEXPRN")
        << QStringLiteral("startup") << QStringLiteral("itemlist-title")
        << QStringLiteral("hidden1") << QStringLiteral("hidden2") << QStringLiteral("keyword")
        << QStringLiteral("ghost") << QStringLiteral("about");
    return all;
}

// Names are compared with their case, so "Logo" finds nothing. An unknown name gives a null image.
QImage named(const QString& name) {
    if (name == QLatin1String("MAINMENUDEFAULT"))
        return Emblems::category(0);
    // The prefix has eight letters, so a length of 9 leaves room for exactly one more character.
    // The longer MAINMENUDEFAULT can't match here.
    if (name.startsWith(QLatin1String("MAINMENU")) && name.size() == 9) {
        const int n = name.back().digitValue();
        // digitValue() gives -1 for a character that is no digit, so MAINMENUX yields a null
        // image. So does MAINMENU0: category 0 is reached through MAINMENUDEFAULT alone. MAINMENU7
        // gives category 7.
        return n >= 1 ? Emblems::category(n) : QImage();
    }
    if (name == QLatin1String("logo"))
        return Titles::logo();
    if (name == QLatin1String("VEXPRN"))
        return Emblems::printHeader();
    if (name == QLatin1String("startup"))
        return Titles::startup();
    if (name == QLatin1String("itemlist-title"))
        return Titles::itemListTitle();
    if (name == QLatin1String("hidden1"))
        return Emblems::signature();
    if (name == QLatin1String("hidden2"))
        return Emblems::creature();
    if (name == QLatin1String("keyword"))
        return Emblems::keyword();
    if (name == QLatin1String("ghost"))
        return ExtrasPictures::ghost();
    if (name == QLatin1String("about"))
        return ExtrasPictures::about();
    return {};
}

QString list1Path(int number) {
    // Pads to two digits, so 4 becomes list1-04.png and the files sort in numeric order. The path
    // is relative to the resources folder, which render() puts in front.
    return QStringLiteral("pictures/list1-%1.png").arg(number, 2, 10, QLatin1Char('0'));
}

QString list2Path(int number) {
    return QStringLiteral("pictures/list2-%1.png").arg(number, 2, 10, QLatin1Char('0'));
}

QString iconPath(int size) {
    // One arg() call fills both places marked %1, so 48 gives 48x48.
    return QStringLiteral("dist/icons/hicolor/%1x%1/apps/brindlemar.png").arg(size);
}

// Unlike the list paths, this one is already complete and gets no prefix in render().
QString skinPicturePath(const QString& skin, int number) {
    return QStringLiteral("demo/skins/%1/%2.png").arg(skin).arg(number, 2, 10, QLatin1Char('0'));
}

QString namedPath(const QString& name) {
    return QStringLiteral("pictures/%1.png").arg(name);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into bytes, so the image is encoded in memory and needs no
    // temporary file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Fixed settings: the same picture must give the same bytes on every run.
    writer.setQuality(0); // smallest files; PNG is lossless at any setting
    writer.write(image);
    return bytes;
}

// The order of the result is fixed: both lists, the named pictures, the animations, the icons,
// then the skins. list1Count and list2Count must agree with the cases above: a larger count adds
// null pictures, a smaller one drops the last ones.
std::vector<File> render() {
    std::vector<File> files;
    const QString res = QStringLiteral("resources/");
    for (int i = 0; i < list1Count; ++i)
        files.push_back({res + list1Path(i), png(list1(i))});
    for (int i = 0; i < list2Count; ++i)
        files.push_back({res + list2Path(i), png(list2(i))});
    for (const QString& name : names())
        files.push_back({res + namedPath(name), png(named(name))});
    // The matte is the colour that half-transparent edge pixels are blended with, as GIF has no
    // partial opacity. The orb gets the dark night colour, the fire animations below get black.
    files.push_back(
        {res + animationPath, GifWriter::encode(OrbAnimation::frames(),
                                                OrbAnimation::delayCentiseconds, Palette::night)});
    // Keeps path, frames and delay of an animation together, so one loop can encode them. All
    // three sets of frames are drawn, and held in memory, before the first is encoded.
    const struct {
        QString path;
        std::vector<QImage> frames;
        int delay;
    } fireWindow[] = {
        {fireAnimationPath, FireAnimations::fire(), FireAnimations::fireDelayCentiseconds},
        {fireWordAnimationPath, FireAnimations::word(), FireAnimations::wordDelayCentiseconds},
        {emberAnimationPath, FireAnimations::ember(), FireAnimations::emberDelayCentiseconds},
    };
    // Taken by reference, so the vectors of frames aren't copied.
    for (const auto& a : fireWindow)
        files.push_back({res + a.path, GifWriter::encode(a.frames, a.delay, Qt::black)});
    // This icon goes in with the resources, while those in the loop below go to the icon theme
    // folders under dist, one folder per size.
    files.push_back({res + QStringLiteral("icons/brindlemar.png"), png(Titles::icon(128))});
    for (int size : iconSizes)
        files.push_back({iconPath(size), png(Titles::icon(size))});
    // Every skin supplies a picture for each number of the first list, so a new number there also
    // has to be handled by Skins::picture().
    for (const QString& skin : Skins::names()) {
        for (int i = 0; i < list1Count; ++i)
            files.push_back({skinPicturePath(skin, i), png(Skins::picture(skin, i))});
    }
    return files;
}

} // namespace PictureSet
