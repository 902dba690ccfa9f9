#pragma once

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

// The page header of a printed item, drawn in the top margin above the text: the header
// picture, the program's title and "Stránka n z m" on one line, the item's name centred below
// them, and a black bar right above the text.
struct PrintHeader {
    QString itemName;
    QString windowTitle;
    QFont nameFont;
    QFont titleFont;
    QImage picture;
    int pageCount = 0;

    // The header's offsets are printer pixels; when the top margin is lower than the header,
    // the header is scaled down to fit it instead of running off the paper.
    void draw(QPainter& painter, int page, const QRect& printArea) const;

    static constexpr int Height = 185;
};
