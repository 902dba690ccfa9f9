/*
 * Renders shadowed labels on a blue parent and tells text, shadow and ground apart by exact
 * colour: yellow, black and blue. The shadow test compares each pixel with its neighbour up and to
 * the left; the size and alignment tests work from the rectangle that encloses the yellow pixels.
 * A label has a parent only while it is being rendered, with a margin of two pixels round it.
 */
#include "widgets/ShadowLabel.h"

#include "WidgetTesting.h"
#include "support/WindowScreenshot.h"

#include <gtest/gtest.h>

using widgettest::shot;

namespace {

const QColor paper(0, 0, 255), ink(255, 255, 0), shade(Qt::black);

// The label as drawn on a plain blue parent.
QImage onPaper(ShadowLabel& label) {
    QWidget back;
    back.resize(label.size() + QSize(4, 4));
    back.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, paper);
    back.setPalette(palette);
    label.setParent(&back);
    label.move(2, 2);
    const QImage image = shot(back);
    // The label belongs to the caller; left as a child it would be deleted together with back when
    // this function ends.
    label.setParent(nullptr);
    return image;
}

QRect inkBounds(const QImage& image) {
    // A null rectangle united with a pixel becomes that pixel, so no special start is needed;
    // without ink it stays null.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == ink)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(ShadowLabel, CastsAOnePixelShadowDownAndRight) {
    ShadowLabel label("Aktualizace a novinky:");
    label.setFont(widgettest::crispFont(13));
    label.setColour(ink);
    const QImage image = onPaper(label);
    saveScreenshot(&label, "shadow-label");

    int inkPixels = 0, shadowPixels = 0;
    // Both loops start at 1 because the neighbour at (x - 1, y - 1) is read.
    for (int y = 1; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            const QColor here = image.pixelColor(x, y);
            const bool textAbove = image.pixelColor(x - 1, y - 1) == ink;
            if (here == shade) {
                ++shadowPixels;
                EXPECT_TRUE(textAbove) << x << "," << y; // no shadow without its text
            } else if (textAbove) {
                // Where strokes touch, the next pixel down and right is text again and hides the
                // shadow, so ink is accepted as well as black.
                EXPECT_TRUE(here == ink) << x << "," << y; // every text pixel casts one
            }
            inkPixels += here == ink;
        }
    }
    // The two minimums keep an empty picture from passing, since the loop checks nothing where
    // there is no text or shadow.
    EXPECT_GT(inkPixels, 50);
    EXPECT_GT(shadowPixels, 10);
}

TEST(ShadowLabel, SizesItselfToItsTextAndFont) {
    ShadowLabel label("OK");
    label.setFont(widgettest::crispFont(12));
    label.ensurePolished(); // as showing it, or asking its size hint, does
    const QSize small = label.size();
    EXPECT_EQ(small, label.sizeHint());
    label.setText("Statistika položek");
    EXPECT_GT(label.width(), small.width() * 3);
    // The font is the same, so a longer text may change only the width.
    EXPECT_EQ(label.height(), small.height());
    label.setFont(widgettest::crispFont(24));
    EXPECT_GT(label.height(), small.height() * 3 / 2);

    // The whole text and its shadow fit.
    label.setColour(ink);
    const QImage image = onPaper(label);
    const QRect text = inkBounds(image);
    EXPECT_GE(text.left(), 2);
    // The label fills columns 2 to width + 1 of the picture; text may reach column width at most,
    // which leaves the last one for its shadow.
    EXPECT_LE(text.right() + 1, 2 + label.width() - 1);

    // From here the size is the caller's, and the shorter text must not shrink the label.
    label.setAutoSize(false);
    label.resize(400, 40);
    label.setText("x");
    EXPECT_EQ(label.size(), QSize(400, 40));
}

TEST(ShadowLabel, PlacesItsTextByItsAlignment) {
    const struct {
        Qt::Alignment alignment;
        // Loose limits, as glyph widths depend on the font. In a label 200 wide, 400 on the left
        // and 0 on the right set no limit at all.
        int expectedLeftAtMost, expectedRightAtLeast;
    } cases[] = {
        {Qt::AlignLeft | Qt::AlignVCenter, 6, 0},
        {Qt::AlignRight | Qt::AlignVCenter, 400, 190},
        {Qt::AlignHCenter | Qt::AlignVCenter, 120, 100},
    };
    for (const auto& c : cases) {
        ShadowLabel label("Hledač:");
        label.setFont(widgettest::crispFont(12));
        label.setColour(ink);
        // A label that fitted itself to its text would have no spare room for the alignment to
        // show in.
        label.setAutoSize(false);
        label.resize(200, 20);
        label.setAlignment(c.alignment);
        // Takes off the two pixel margin, so the limits are in the label's own coordinates.
        const QRect text = inkBounds(onPaper(label)).translated(-2, -2);
        EXPECT_LE(text.left(), c.expectedLeftAtMost) << int(c.alignment);
        EXPECT_GE(text.right(), c.expectedRightAtLeast) << int(c.alignment);
        if (c.alignment & Qt::AlignHCenter) {
            EXPECT_NEAR(text.center().x(), 100, 3);
        }
        if (c.alignment & Qt::AlignRight) {
            // The last column is 199, so text ending at 198 still leaves one pixel.
            EXPECT_LE(text.right(), 198); // room for the shadow
        }
    }
}

} // namespace
