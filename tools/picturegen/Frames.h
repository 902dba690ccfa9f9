#pragma once

#include <QImage>
#include <QRect>

// Frames drawn over a window's background, with see-through openings for the controls.
namespace Frames {

// The openings, in the pictures' own pixels (inclusive of right and bottom edges).
inline const QRect viewerTitle{36, 10, 565, 24};
inline const QRect viewerText{28, 35, 586, 321};
inline const QRect menuLogo{96, 30, 155, 50};
inline const QRect menuAnimation{32, 32, 100, 80};
inline const QRect menuList{17, 119, 249, 224};
inline const QRect menuBottom{10, 355, 265, 41};
inline const QRect itemList{8, 8, 273, 360};
inline const QRect closeBox{8, 4, 8, 10};

QImage viewer();             // 624 x 368
QImage mainMenu();           // 284 x 400
QImage itemListFrame();      // 289 x 376
QImage divider(bool violet); // 305 x 6
QImage infoBar();            // 600 x 21

} // namespace Frames
