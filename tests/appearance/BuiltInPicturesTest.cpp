/*
 * Measures the pictures built into the program: their sizes, transparency, brightness and how far
 * they differ from each other. Numbered pictures come from two lists through fromList, others by
 * name through named, and the animation is stepped frame by frame with QMovie. The tables at the
 * top tie numbers to sizes and normal faces to hover faces, and several tests walk through them.
 * Looks are judged by thresholds on averages, while sizes and the places where controls show
 * through are checked exactly.
 */
#include "appearance/BuiltInPictures.h"

#include "PictureMeasures.h"

#include <QFile>
#include <QMovie>
#include <array>
#include <gtest/gtest.h>
#include <set>

using namespace PictureMeasures;

namespace {

// The number is the picture's index in its list. The tables run from 0 without gaps, so their
// length can be compared with the length of the list.
struct Numbered {
    int number;
    QSize size;
};

// Every number the windows use, with the size their controls are laid out for.
const Numbered list1Sizes[] = {
    {0, {640, 480}},  {1, {640, 480}},  {2, {48, 48}},    {3, {48, 48}},    {4, {52, 50}},
    {5, {48, 48}},    {6, {48, 48}},    {7, {48, 48}},    {8, {48, 48}},    {9, {48, 48}},
    {10, {48, 48}},   {11, {48, 48}},   {12, {48, 48}},   {13, {624, 368}}, {14, {52, 50}},
    {15, {52, 50}},   {16, {52, 50}},   {17, {52, 50}},   {18, {52, 50}},   {19, {52, 50}},
    {20, {52, 50}},   {21, {52, 50}},   {22, {52, 50}},   {23, {52, 50}},   {24, {284, 400}},
    {25, {640, 480}}, {26, {640, 480}}, {27, {640, 480}}, {28, {640, 480}}, {29, {640, 480}},
    {30, {289, 376}}, {31, {305, 6}},   {32, {305, 6}},   {33, {48, 48}},   {34, {600, 21}},
    {35, {52, 50}},   {36, {52, 50}},
};

const Numbered list2Sizes[] = {{0, {48, 48}}, {1, {48, 48}}, {2, {52, 50}}};

// Both faces are looked up in the same list, so a button whose two faces lie in different lists
// cannot be a row here and needs its own check.
struct Face {
    const char* what;
    int list; // 1 or 2
    int normal;
    int hover;
};

const Face faces[] = {
    {"about", 1, 2, 3},           {"background", 1, 5, 6},     {"find", 1, 7, 8},
    {"update", 1, 9, 10},         {"main menu", 1, 11, 12},    {"print", 1, 14, 15},
    {"printer setup", 1, 16, 17}, {"find in text", 1, 18, 19}, {"previous", 1, 20, 21},
    {"next", 1, 22, 23},          {"random", 1, 35, 36},       {"filter", 2, 0, 1},
};

// The lists are fetched once, on first use, and kept for all later calls. Any list other than 1
// means the second. A number outside the list makes at() throw; a negative one becomes a huge
// index and throws too.
QImage fromList(int list, int number) {
    static const std::vector<QImage> one = BuiltInPictures::sharedList1();
    static const std::vector<QImage> two = BuiltInPictures::sharedList2();
    return (list == 1 ? one : two).at(std::size_t(number));
}

// The outermost pixels themselves: a 48 x 48 picture gives (0,0), (47,0), (0,47) and (47,47). An
// empty picture would give coordinates of -1, so it must have a size before its corners are read.
std::array<QPoint, 4> corners(const QImage& image) {
    return {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
            QPoint(image.width() - 1, image.height() - 1)};
}

} // namespace

TEST(BuiltInPictures, EveryNumberHasAPictureOfItsSize) {
    // The counts are settled first: a shorter list would make fromList throw in the loops below,
    // and a longer one would hold pictures that no row describes.
    ASSERT_EQ(BuiltInPictures::sharedList1().size(), std::size(list1Sizes));
    ASSERT_EQ(BuiltInPictures::sharedList2().size(), std::size(list2Sizes));
    for (const Numbered& n : list1Sizes) {
        SCOPED_TRACE(n.number);
        EXPECT_EQ(fromList(1, n.number).size(), n.size);
    }
    for (const Numbered& n : list2Sizes) {
        SCOPED_TRACE(n.number);
        EXPECT_EQ(fromList(2, n.number).size(), n.size);
    }
}

TEST(BuiltInPictures, ButtonFacesHaveTransparentCornersAndAHoverFaceThatGlowsBrighter) {
    // The glyph sits in the middle of the face; its glow is what the hover face adds.
    for (const Face& f : faces) {
        SCOPED_TRACE(f.what);
        const QImage normal = fromList(f.list, f.normal);
        const QImage hover = fromList(f.list, f.hover);
        // The same middle rectangle is measured in both faces, so a difference in size has to stop
        // the test here.
        ASSERT_EQ(normal.size(), hover.size());
        for (const QImage& face : {normal, hover})
            for (QPoint c : corners(face))
                EXPECT_EQ(qAlpha(face.pixel(c)), 0) << c.x() << "," << c.y();
        EXPECT_TRUE(isOpaque(normal, normal.rect().center()));
        // Ten pixels are cut from each side, which leaves 28 x 28 of a 48 x 48 face and 32 x 30 of
        // a 52 x 50 one. The rim therefore cannot make up for a glyph that does not brighten.
        const QRect middle = normal.rect().adjusted(10, 10, -10, -10);
        EXPECT_GT(meanLuminance(hover, middle), meanLuminance(normal, middle) + 8);
    }
}

TEST(BuiltInPictures, ButtonGlyphsDifferFromOneAnother) {
    for (std::size_t i = 0; i < std::size(faces); ++i)
        for (std::size_t j = i + 1; j < std::size(faces); ++j) {
            const QImage a = fromList(faces[i].list, faces[i].normal);
            const QImage b = fromList(faces[j].list, faces[j].normal);
            // Faces of different sizes, such as "about" at 48 x 48 and "previous" at 52 x 50, are
            // already distinct, so only pairs of one size are measured.
            if (a.size() != b.size())
                continue;
            EXPECT_GT(meanDifference(a, b), 4.0) << faces[i].what << " / " << faces[j].what;
        }
    // The back button's hover face lives in the second list but belongs to the first's face.
    const QImage back = fromList(1, 4);
    const QImage backHover = fromList(2, 2);
    const QRect middle = back.rect().adjusted(10, 10, -10, -10);
    EXPECT_GT(meanLuminance(backHover, middle), meanLuminance(back, middle) + 8);
}

TEST(BuiltInPictures, FramesAreSeeThroughWhereControlsShowAndSolidAtTheirEdges) {
    struct Case {
        int number;
        std::vector<QRect> openings; // half-open, as the windows place their controls
        std::vector<QPoint> solid;
    };
    // A QRect made from two points includes both of them, so the first opening of 13 is 564 x 23
    // pixels. One made from four numbers takes a width and height, so the first opening of 24 ends
    // at x 250 and y 79. The solid points lie between or around the openings: (142, 349) in 24 is
    // on the strip between the opening that ends at y 342 and the one that starts at y 355.
    const Case cases[] = {
        {13,
         {QRect(QPoint(36, 10), QPoint(599, 32)), QRect(QPoint(28, 35), QPoint(612, 354))},
         {{312, 2}, {312, 364}, {3, 184}, {619, 184}, {10, 20}}},
        {24,
         {QRect(96, 30, 155, 50), QRect(32, 32, 100, 80), QRect(17, 119, 249, 224),
          QRect(QPoint(10, 355), QPoint(273, 394))},
         {{142, 2}, {142, 349}, {4, 200}, {279, 200}, {260, 100}, {20, 20}}},
        {30, {QRect(8, 8, 273, 360)}, {{144, 3}, {144, 372}, {3, 188}, {285, 188}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QImage frame = fromList(1, c.number);
        for (const QRect& r : c.openings)
            EXPECT_EQ(visiblePixels(frame, r), 0) << r.x() << "," << r.y();
        for (QPoint p : c.solid)
            EXPECT_TRUE(isOpaque(frame, p)) << p.x() << "," << p.y();
    }
}

TEST(BuiltInPictures, InformationBarCloseBoxFillsItsClickArea) {
    const QImage bar = fromList(1, 34);
    // Both corners count, so the box is 8 x 10 and all 80 of its pixels must be visible.
    const QRect box(QPoint(8, 4), QPoint(15, 13));
    EXPECT_EQ(visiblePixels(bar, box), box.width() * box.height());
    // A red box with a light cross, on a bar that is blue beside it.
    auto mean = [&](const QRect& r, int (*channel)(QRgb)) {
        // Averages one colour channel over a rectangle. The loops run up to and including bottom()
        // and right(), which in Qt are the last row and column inside the rectangle.
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += channel(bar.pixel(x, y));
        return sum / (r.width() * r.height());
    };
    EXPECT_GT(mean(box, qRed), mean(box, qBlue) + 40);
    const QRect beside(QPoint(26, 4), QPoint(60, 13));
    EXPECT_GT(mean(beside, qBlue), mean(beside, qRed));
    // This pixel is next to the centre of the box, where the strokes of the cross meet.
    EXPECT_GT(luminance(bar.pixel(12, 9)), 180);
}

TEST(BuiltInPictures, BackgroundsAreOpaqueDarkAndClearlyDistinct) {
    for (int n : {0, 1, 25, 26, 27, 28, 29}) {
        SCOPED_TRACE(n);
        const QImage bg = fromList(1, n);
        EXPECT_FALSE(bg.hasAlphaChannel());
        // Light text is written over every background.
        EXPECT_LT(meanLuminance(bg), n <= 1 ? 30.0 : 80.0);
    }
    // Only 25 to 29 are compared with one another, ten pairs in all; 0 and 1 are held to the
    // brightness limit alone.
    for (int a = 25; a <= 29; ++a)
        for (int b = a + 1; b <= 29; ++b)
            EXPECT_GT(meanDifference(fromList(1, a), fromList(1, b)), 8.0) << a << " / " << b;
}

TEST(BuiltInPictures, NamedPicturesHaveTheirSizes) {
    struct Case {
        const char* name;
        QSize size;
        // False means that the corners are not checked, not that they must be opaque.
        bool transparentCorners;
    };
    const Case cases[] = {
        {"MAINMENU1", {34, 34}, true},  {"MAINMENU2", {34, 34}, true},
        {"MAINMENU3", {34, 34}, true},  {"MAINMENU4", {34, 34}, true},
        {"MAINMENU5", {34, 34}, true},  {"MAINMENU6", {34, 34}, true},
        {"MAINMENU7", {34, 34}, true},  {"MAINMENU8", {34, 34}, true},
        {"MAINMENU9", {34, 34}, true},  {"MAINMENUDEFAULT", {34, 34}, true},
        {"logo", {155, 50}, true},      {"VEXPRN", {60, 60}, false},
        {"startup", {201, 151}, false}, {"itemlist-title", {305, 139}, true},
        {"hidden1", {120, 90}, true},   {"hidden2", {120, 90}, true},
        {"keyword", {61, 62}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = BuiltInPictures::named(QString::fromLatin1(c.name));
        // Stops before the corners are read: an unknown name gives a null image, which has none.
        ASSERT_EQ(image.size(), c.size);
        // A glow may reach the corners faintly; the background must still show through.
        if (c.transparentCorners) {
            // Up to 15 of 255 is allowed here, unlike the button faces, whose corners must be
            // exactly 0.
            for (QPoint p : corners(image))
                EXPECT_LT(qAlpha(image.pixel(p)), 16);
        }
    }
}

TEST(BuiltInPictures, UnknownNamesGiveNoPicture) {
    // The match is exact: case counts, the numbers run from 1 to 9 only, and neither a path nor a
    // list number reaches a picture by this way.
    for (const char* name : {"", "MAINMENU0", "MAINMENU10", "mainmenu1", "LOGO", "list1-00",
                             "pictures/logo", "../pictures/logo"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BuiltInPictures::named(QString::fromLatin1(name)).isNull());
    }
}

TEST(BuiltInPictures, CategoryPicturesAreAllDifferent) {
    std::vector<QImage> pictures;
    for (const char* name : {"MAINMENU1", "MAINMENU2", "MAINMENU3", "MAINMENU4", "MAINMENU5",
                             "MAINMENU6", "MAINMENU7", "MAINMENU8", "MAINMENU9", "MAINMENUDEFAULT"})
        pictures.push_back(BuiltInPictures::named(QString::fromLatin1(name)));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(meanDifference(pictures[i], pictures[j]), 10.0) << i + 1 << " / " << j + 1;
}

TEST(BuiltInPictures, PrintHeaderIsOpaqueBlackOnWhite) {
    const QImage header = BuiltInPictures::named(u"VEXPRN");
    EXPECT_FALSE(header.hasAlphaChannel());
    // A 32-bit format may also lack an alpha channel, so the depth is checked separately.
    EXPECT_EQ(header.depth(), 24);
    // Mostly paper, with solid black ink and no colour that a mono printer would dither.
    EXPECT_GT(meanLuminance(header), 150.0);
    int ink = 0;
    for (int y = 0; y < header.height(); ++y)
        for (int x = 0; x < header.width(); ++x) {
            const QRgb c = header.pixel(x, y);
            // The comparison adds 1 for each nearly black pixel. More than 200 of the 3600 must be
            // such ink, which a blank or pale grey picture would not reach although it passes the
            // brightness check.
            ink += luminance(c) < 40;
            EXPECT_LE(std::abs(qRed(c) - qBlue(c)) + std::abs(qGreen(c) - qBlue(c)), 2);
        }
    EXPECT_GT(ink, 200);
    for (QPoint p : corners(header))
        EXPECT_EQ(header.pixel(p), qRgb(255, 255, 255));
}

TEST(BuiltInPictures, AnimationLoopsForeverThroughSeveralDistinctFrames) {
    QMovie movie(BuiltInPictures::animationResource());
    ASSERT_TRUE(movie.isValid());
    // QMovie gives -1 for an animation that repeats without end.
    EXPECT_EQ(movie.loopCount(), -1);
    std::vector<QImage> frames;
    ASSERT_TRUE(movie.jumpToNextFrame());
    frames.push_back(movie.currentImage());
    // Collecting ends when the movie comes round to frame 0 or gives no further frame. The limit
    // of 100 ends it if neither happens, and the count check below then fails.
    while (movie.jumpToNextFrame() && movie.currentFrameNumber() != 0 && frames.size() < 100)
        frames.push_back(movie.currentImage());
    EXPECT_GE(frames.size(), 16u);
    EXPECT_LE(frames.size(), 24u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(frames[i].size(), QSize(100, 80));
        // Outside its round window the animation shows what lies behind it (the logo too).
        for (QPoint c : corners(frames[i]))
            EXPECT_EQ(qAlpha(frames[i].pixel(c)), 0);
        EXPECT_EQ(qAlpha(frames[i].pixel(46, 40)), 255);
        // The remainder pairs the last frame with the first, so the picture must also change where
        // the loop closes.
        EXPECT_GT(meanDifference(frames[i], frames[(i + 1) % frames.size()]), 0.3);
    }
}

TEST(BuiltInPictures, AnimationLeavesTheLogoUncovered) {
    // In the main menu the animation (at 32,33) is laid over the logo (at 96,31).
    QMovie movie(BuiltInPictures::animationResource());
    const QImage logo = BuiltInPictures::named(u"logo");
    const QPoint animationAt(32, 33);
    const QPoint logoAt(96, 31);
    int covered = 0;
    while (movie.jumpToNextFrame()) {
        const QImage frame = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // Moves a frame pixel into the menu and from there into the logo. Pixel (64,0) of
                // the frame lands at (96,33) in the menu, which is (0,2) in the logo; pixels
                // further left fall outside the logo and are skipped.
                const QPoint inLogo = QPoint(x, y) + animationAt - logoAt;
                if (qAlpha(frame.pixel(x, y)) != 0 && logo.rect().contains(inLogo))
                    covered += qAlpha(logo.pixel(inLogo)) > 64;
            }
        // The animation repeats, so jumpToNextFrame would keep succeeding; the loop has to leave
        // after the last frame by itself.
        if (movie.currentFrameNumber() + 1 >= movie.frameCount())
            break;
    }
    EXPECT_EQ(covered, 0);
}

TEST(BuiltInPictures, ApplicationIconsAreSquare) {
    const QImage window(QStringLiteral(":/icons/brindlemar.png"));
    // A null image is 0 x 0 and would pass as square, hence this check first.
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(window.width(), window.height());
    // The desktop's icon theme takes each size from the folder named after it.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg replaces both places of %1, so 16 gives the folder 16x16. These icons are read from
        // the source tree, not from the program's resources.
        const QImage icon(
            QStringLiteral(BRINDLEMAR_SOURCE_DIR "/dist/icons/hicolor/%1x%1/apps/brindlemar.png")
                .arg(size));
        // A missing file gives a null image of size 0 x 0 and fails here.
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_LT(qAlpha(icon.pixel(0, 0)), 16) << size; // round corners
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 200) << size;
    }
}
