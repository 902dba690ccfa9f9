/*
 * Paints the built-in logo at 12 per cent opacity onto a transparent pixmap of the logo's own
 * size.
 */
#include "viewer/Watermark.h"

#include "appearance/BuiltInPictures.h"

#include <QImage>
#include <QPainter>

QPixmap textWatermark() {
    const QImage logo = BuiltInPictures::named(u"logo");
    QPixmap out(logo.size());
    // A new QPixmap has undefined contents, so it must be cleared before drawing.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(0.12);
    p.drawImage(0, 0, logo);
    return out;
}
