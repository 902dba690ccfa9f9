#include "appearance/ImageList.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Pictures are made at one pixel per logical pixel; on a screen of twice the density each
// widget must fill twice as many device pixels with them, blending neighbours rather than
// repeating them.
TEST(DenseScreen, PictureWidgetsScaleTheirPicturesSmoothlyToLogicalSize) {
    ImageList list(2);
    QImage stripes(4, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::black : Qt::white);
    }
    list.setImage(1, stripes);

    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"panel", [&] { return std::make_unique<PicturePanel>(&list, 1); }},
        {"picture", [&] { return std::make_unique<PictureImage>(&list, 1); }},
        {"button",
         [&] {
             auto b = std::make_unique<PictureButton>();
             b->setFaces(&list, 1, 1);
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> widget = c.make();
        widget->resize(4, 4);
        QImage dense(8, 8, QImage::Format_ARGB32);
        dense.setDevicePixelRatio(2);
        dense.fill(Qt::red);
        widget->render(&dense);
        // The last device pixel is covered: drawn at logical, not device, size.
        EXPECT_NE(dense.pixelColor(7, 7), QColor(Qt::red));
        EXPECT_EQ(dense.pixelColor(0, 0), QColor(Qt::white));
        // Between a white and a black column lies a blend.
        bool blended = false;
        for (int x = 0; x < 8; ++x) {
            const int v = dense.pixelColor(x, 4).red();
            blended |= v > 0 && v < 255;
        }
        EXPECT_TRUE(blended);
    }
}

} // namespace
