#pragma once

#include <QImage>

// Small pictures: the category pictures, the item list's emblem, the print header picture and
// the hidden ones.
namespace Emblems {

// 34 x 34; number 1 to 9, anything else gives the default (a box with a question mark).
QImage category(int number);
QImage listEmblem();  // 48 x 48
QImage printHeader(); // 60 x 60, opaque, black and white on white
QImage keyword();     // 61 x 62
QImage signature();   // 120 x 90
QImage creature();    // 120 x 90

} // namespace Emblems
