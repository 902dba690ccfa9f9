#pragma once

// Scroll bars that suit the program's black lists and texts: a dark groove, a rounded slate
// handle, no arrow buttons. Everything else is drawn by the style underneath.
//
// A style rather than an application-wide style sheet: a sheet makes Qt polish every widget of
// every window through its rule matching, which costs start-up time for the sake of one control.

#include <QProxyStyle>

class DarkScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    DarkScrollBarStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
