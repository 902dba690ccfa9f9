/*
 * Overrides three QProxyStyle hooks for scroll bars and hands other controls to the base style.
 * pixelMetric() sets the thickness and the least handle length, subControlRect() divides the bar
 * into handle and page areas, and drawComplexControl() paints the groove and takes the handle's
 * place from subControlRect(). What is drawn and what the mouse grabs therefore agree, as
 * QScrollBar asks the style for the same rectangles.
 */
#include "widgets/DarkScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

constexpr int kExtent = 12;
constexpr int kMinHandle = 20;

} // namespace

DarkScrollBarStyle::DarkScrollBarStyle() = default;

int DarkScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return kExtent;
    case PM_ScrollBarSliderMin:
        return kMinHandle;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect DarkScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                         SubControl sub, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // Widened to 64 bits, as maximum minus minimum may not fit an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The handle takes the page's share of the whole content: for values 0 to 300, page step 100
    // and length 200 it is 100 * 200 / 400 = 50. At value 150 it starts at 75, so the page areas
    // cover 0 to 75 and 125 to 200. With nothing to scroll it fills the bar.
    int handle = length;
    if (range > 0)
        handle = int(qint64(bar->pageStep) * length / (range + std::max(bar->pageStep, 1)));
    // Both bounds follow the length, since std::clamp needs low <= high: a bar 12 long gives 12
    // and 12.
    handle = std::clamp(handle, std::min(kMinHandle, length), std::max(length, 0));
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - handle, bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(r.x() + from, r.y(), size, r.height())
                          : QRect(r.x(), r.y() + from, r.width(), size);
    };
    switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
        return {};
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSlider:
        return span(start, handle);
    case SC_ScrollBarSubPage:
        return span(0, start);
    case SC_ScrollBarAddPage:
        return span(start + handle, length - start - handle);
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void DarkScrollBarStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->fillRect(bar->rect, QColor(0x10, 0x10, 0x18));
    if (bar->maximum <= bar->minimum)
        return;
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    const bool hovered =
        (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QColor(0x6d, 0x7c, 0x9c));
    painter->setBrush(hovered ? QColor(0x5d, 0x6c, 0x8c) : QColor(0x4a, 0x56, 0x70));
    // Half a pixel in on each side, so the one pixel outline falls on pixel centres and stays
    // inside the handle.
    painter->drawRoundedRect(QRectF(handle).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}
