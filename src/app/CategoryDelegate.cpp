/*
 * Paints the rows of the main menu's category list from the shared catalogue and colour scheme,
 * and offers the same content as a line of text. A row's number is used directly as its catalogue
 * slot. Slot and colours are fetched anew at each painting, so a changed catalogue or skin needs
 * no update here; only the pictures are cached. An item count of "none" marks a missing library,
 * and both the painting and the text test for it.
 */
#include "app/CategoryDelegate.h"

#include "app/Brindlemar.h"
#include "appearance/BuiltInPictures.h"
#include "library/Cp1250.h"

#include <QPainter>

namespace {

// Texts are placed by their top-left corner, as the window's design gives them.
void drawTextAt(QPainter* p, int x, int top, const QString& text) {
    // drawText() takes the baseline, so the ascent of the painter's current font is added. The
    // font must therefore be set before this is called.
    p->drawText(x, top + p->fontMetrics().ascent(), text);
}

} // namespace

CategoryDelegate::CategoryDelegate(Brindlemar& app, QObject* parent)
    : QStyledItemDelegate(parent), m_app(app) {}

QString CategoryDelegate::spokenText(const CatalogueEntry& slot) {
    const QString name = Cp1250::toQString(slot.listText);
    if (slot.itemCountText == "none")
        return name + QStringLiteral(", Knihovna nenalezena !!");
    // One arg() call fills the three places in a single pass, so a name that itself contains "%2"
    // is left as it is.
    return QStringLiteral("%1, Položek: %2, Vydáno: %3")
        .arg(name, Cp1250::toQString(slot.itemCountText), Cp1250::toQString(slot.releaseDate));
}

QString CategoryDelegate::pictureName(int pictureNumber) {
    if (pictureNumber >= 1 && pictureNumber <= 9)
        return QStringLiteral("MAINMENU%1").arg(pictureNumber);
    return QStringLiteral("MAINMENUDEFAULT");
}

const QImage& CategoryDelegate::picture(int pictureNumber) const {
    // Slot 0 holds the default picture, 1 to 9 the numbered ones. The range test has to agree with
    // pictureName(): number 12 is cached in slot 0 and loaded as MAINMENUDEFAULT.
    QImage& cached =
        m_pictures[std::size_t(pictureNumber >= 1 && pictureNumber <= 9 ? pictureNumber : 0)];
    if (cached.isNull())
        cached = BuiltInPictures::named(pictureName(pictureNumber));
    return cached;
}

QSize CategoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), EntryHeight};
}

void CategoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int i = index.row();
    if (i < 0 || i >= m_app.catalogue().slotCount())
        return;
    const CatalogueEntry& slot = m_app.catalogue().slot(i);
    const ColourScheme& scheme = m_app.scheme();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(r, selected ? option.palette.highlight().color()
                            : scheme.colour(ColourScheme::LBpozadi));
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(QPoint(r.left() + 6, r.top() + 11), picture(slot.pictureNumber));

    p->setPen(scheme.colour(ColourScheme::LBtext));
    p->setFont(option.font);
    drawTextAt(p, r.left() + 46, r.top() + 5, Cp1250::toQString(slot.listText));

    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11); // 8 points on the 96-dpi screen the layout was made for
    p->setFont(small);
    const int valuesTop = r.top() + 32;
    if (slot.itemCountText == "none") {
        p->setPen(Qt::red);
        drawTextAt(p, r.left() + 47, valuesTop, QStringLiteral("Knihovna nenalezena !!"));
    } else {
        p->setPen(scheme.colour(ColourScheme::LBpodtext));
        // Each value starts 44 pixels right of its label: 47 + 44 = 91 and 141 + 44 = 185.
        drawTextAt(p, r.left() + 47, valuesTop, QStringLiteral("Položek:"));
        drawTextAt(p, r.left() + 141, valuesTop, QStringLiteral("Vydáno:"));
        p->setPen(scheme.colour(ColourScheme::LBtext));
        drawTextAt(p, r.left() + 91, valuesTop, Cp1250::toQString(slot.itemCountText));
        drawTextAt(p, r.left() + 185, valuesTop, Cp1250::toQString(slot.releaseDate));
    }
    p->restore();
}
