#pragma once

#include <QImage>

// Pictures that carry the wordmark.
namespace Titles {
QImage logo();          // 155 x 50, transparent
QImage startup();       // 201 x 151
QImage itemListTitle(); // 305 x 139
QImage icon(int size);  // square application icon
} // namespace Titles
