#pragma once

#include <QImage>

// The 640 x 480 backgrounds: kept dark, since the windows write light text over them.
namespace Backgrounds {
QImage fallback(); // plain, for a background setting out of range
QImage initial();  // what a panel shows before its background is applied
QImage deepSpace();
QImage circuitBoard();
QImage metalPlates();
QImage aurora();
QImage retroGrid();
} // namespace Backgrounds
