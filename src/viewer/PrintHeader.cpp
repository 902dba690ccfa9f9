/*
 * Draws the page header into the margin above the print area, using negative y offsets from the
 * area's top edge, and leaves the painter's state as it found it.
 */
#include "viewer/PrintHeader.h"

#include <QFontMetrics>
#include <QPainter>

void PrintHeader::draw(QPainter& p, int page, const QRect& area) const {
    p.save();
    const int top = area.top();
    // A margin of 37 gives a scale of 0.2; the lower bound of 1 keeps the scale above zero for the
    // division below.
    const double scale = top >= Height ? 1.0 : double(std::max(top, 1)) / Height;
    // Everything is placed relative to the print area's top-left corner, as printer pixels.
    p.translate(area.left(), top);
    p.scale(scale, scale);
    // Dividing by the scale keeps the header as wide as the area: 1000 pixels at 0.2 become 5000
    // units.
    const int width = int(area.width() / scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);

    const QString pageText = QStringLiteral("Stránka %1 z %2").arg(page).arg(pageCount);
    auto drawAt = [&p](int x, int y, const QString& text) {
        // drawText expects a baseline, so adding the ascent makes y the top of the text.
        p.drawText(x, y + QFontMetrics(p.font(), p.device()).ascent(), text);
    };
    p.setFont(nameFont);
    const int nameWidth = QFontMetrics(nameFont, p.device()).horizontalAdvance(itemName);
    drawAt((width - nameWidth) / 2, -105, itemName);
    p.setFont(titleFont);
    drawAt(90, -185, windowTitle);
    const int pageWidth = QFontMetrics(titleFont, p.device()).horizontalAdvance(pageText);
    drawAt(width - pageWidth, -185, pageText);
    p.drawImage(QPoint(0, -184), picture);
    p.fillRect(QRect(0, -5, width, 5), Qt::black);
    p.restore();
}
