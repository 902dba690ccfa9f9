#pragma once

#include <QColor>

// The few colours every picture is painted from, so that the set reads as one.
namespace Palette {
inline const QColor ink{2, 4, 12};
inline const QColor night{5, 7, 16};
inline const QColor navy{11, 20, 52};
inline const QColor blue{22, 50, 118};
inline const QColor violet{64, 28, 118};
inline const QColor teal{12, 92, 108};
inline const QColor cyan{56, 216, 255};
inline const QColor ice{170, 240, 255};
inline const QColor magenta{214, 72, 255};
inline const QColor gold{255, 200, 74};
inline const QColor metalLight{232, 238, 248};
inline const QColor metalMid{140, 150, 172};
inline const QColor metalDark{40, 46, 62};
} // namespace Palette
