#pragma once

#include <QImage>

// The still pictures of the extras: the ghost window's scene and the about window's backdrop.
namespace ExtrasPictures {
QImage ghost(); // 360 x 200, opaque
QImage about(); // 201 x 151, opaque, dark enough for white text over it
} // namespace ExtrasPictures
