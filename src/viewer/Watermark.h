#pragma once

#include <QPixmap>

// The centred picture behind the viewer's and the help window's texts: a faint logo, dark
// enough never to compete with the text.
QPixmap textWatermark();
