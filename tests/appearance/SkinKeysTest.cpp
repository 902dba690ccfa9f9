/*
 * Checks, for a skin's colour and picture settings, which control each key reaches and which
 * colours hold when no skin is loaded. The first test writes a settings text in which one key
 * differs from all the others, applies it to a newly started program, and compares every row of
 * the probe table with what read() finds in the windows. read() turns palettes, getters, style
 * sheets and painted pixels into short strings, so that unlike controls can share one comparison.
 * The skin must be applied, and the questionnaire shown, before any probe is read. The second test
 * needs no windows' contents: it compares the colour scheme itself with a written-out table.
 */
#include "app/Unit4.h"
#include "appearance/Unit5.h"
#include "extras/Unit20.h"
#include "itemlist/ItemListModel.h"
#include "itemlist/TextSearchModel.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/SkinFixture.h"
#include "update/Unit22.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/FlatTextButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/ScrollingText.h"
#include "widgets/ShadowLabel.h"

#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

// As a skin writes colours, 0x00BBGGRR: far from each other and from every start-up and design
// colour, so a control left alone or reached by the wrong key shows.
constexpr std::uint32_t Set = 0x30D0A0;
// With blue in the high byte, Set is red A0, green D0, blue 30, or #a0d030, and Other is #182870.
// Their channels differ by 136 + 168 + 64 = 368, so the tolerance of 12 in shown() cannot take one
// for the other. A replacement value must keep that gap.
constexpr std::uint32_t Other = 0x702818;

// Written out as skin makers write them, so a misspelt or reordered key table shows.
const char* const colourKeys[] = {
    "LBpozadi",       "LBtext",       "LBpodtext",     "LBinfo",     "LBlink",
    "F1hlpopisek",    "F1hlpozadi",   "F1hltext",      "F1lbpozadi", "F1polo1",
    "F1polo2",        "F1polo3",      "F1polo4",       "F1polo5",    "F1scrolltext",
    "F1scrollpozadi", "F1statistext", "F1statisudaje", "F1rok",      "TLpozadi",
    "TLtext",         "TLacttext",    "F2infnadpis",   "F2infpopis", "F2infdata"};
// Here 0 means opaque and 1 transparent. These keys are looked up by name only, so their order has
// no effect, unlike that of colourKeys, which is indexed by ColourScheme::Key.
const char* const flagKeys[] = {"IM1", "IM2", "IM3", "IM4", "IM5", "IM6", "IM7", "BT1",  "BT2",
                                "BT3", "BT4", "BT5", "BT6", "BT7", "BT8", "BT9", "BT10", "BT11"};

// Says where on a control a probe's value is found; read() has one case for each. The values also
// index aspectNames, so a new one needs a name at the same position, and FoundHits has to stay
// last for the size check below.
enum class Aspect {
    WindowText,   // a label's palette
    Base,         // a list's palette
    Text,         // a list's palette
    Colour,       // ShadowLabel::colour, LinkLabel::colour
    Face,         // FlatTextButton
    ButtonText,   // FlatTextButton
    HoverText,    // FlatTextButton
    ScrollText,   // ScrollingText
    ScrollBack,   // ScrollingText
    SheetBack,    // the style sheet's first background
    SheetText,    // the style sheet's first colour
    Transparency, // PictureImage, PictureButton
    // Drawn by a list's delegate, which has no getter: read from an entry it paints.
    CategoryFill,
    CategoryName,
    CategoryCaption,
    // This and the values after it are painted from a one-row model made in read(), so the real
    // lists need not hold a suitable entry. The category values above use the list's own model
    // instead.
    ItemFill,
    ItemName,
    FoundFill,
    FoundName,
    FoundHits,
};

const char* const aspectNames[] = {
    "window text", "base",         "text",          "colour",        "face",
    "button text", "hover text",   "scroll text",   "scroll back",   "sheet background",
    "sheet text",  "transparency", "category fill", "category name", "category caption",
    "item fill",   "item name",    "found fill",    "found name",    "found hits"};
// FoundHits is 19, so 20 names are required. This catches a missing name but not two names in the
// wrong order, which would only mislabel a failure message.
static_assert(std::size(aspectNames) == std::size_t(Aspect::FoundHits) + 1);

// One row of the expected wiring: this key, and no other, decides this aspect of this control. The
// last two members have defaults, so most rows stop after the aspect. A row without a key needs
// `fixed`, except for Transparency, where no key simply means always transparent.
struct Probe {
    const char* key; // nullptr: no key reaches it
    const char* window;
    const char* control;
    Aspect aspect;
    char flag = ' ';             // ItemName: the entry's flag
    const char* fixed = nullptr; // a colour no key reaches: what it keeps
};

using A = Aspect;

// Each row is read once for every key, so it proves both that its own key reaches the control and
// that the others leave it alone. A control has several rows when its key feeds both the palette
// and the delegate, as with Base and CategoryFill, or when its parts follow different keys:
// RadioGroup1 takes its background from LBpozadi but its text from F1hltext. The numbers need not
// match either: on TForm1, BT5 belongs to LMDMMButton4, BT6 to LMDMMButton5 and BT4 to
// LMDMMButton6.
const Probe probes[] = {
    {"LBpozadi", "TForm4", "ListBox1", A::Base},
    {"LBpozadi", "TForm4", "ListBox1", A::CategoryFill},
    {"LBpozadi", "TForm5", "FileListBox1", A::Base},
    {"LBpozadi", "TForm5", "ListBox1", A::Base},
    {"LBpozadi", "TForm21", "RadioGroup1", A::SheetBack},
    {"LBpozadi", "TForm22", "FileListBox1", A::SheetBack},
    {"LBtext", "TForm4", "ListBox1", A::CategoryName},
    {"LBtext", "TForm5", "FileListBox1", A::Text},
    {"LBtext", "TForm5", "ListBox1", A::Text},
    {"LBtext", "TForm19", "LMDSimpleLabel2", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel3", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel4", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel5", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel6", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel7", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel8", A::Colour},
    {"LBtext", "TForm19", "LMDSimpleLabel9", A::Colour},
    {"LBtext", "TForm20", "LMDSimpleLabel1", A::Colour},
    {"LBtext", "TForm20", "LMDSimpleLabel6", A::Colour},
    {"LBtext", "TForm20", "LMDSimpleLabel12", A::Colour},
    {"LBtext", "TForm22", "FileListBox1", A::SheetText},
    {"LBpodtext", "TForm4", "ListBox1", A::CategoryCaption},
    {"LBinfo", "TForm4", "Label1", A::WindowText},
    {"LBlink", "TForm4", "HyperLink2", A::Colour},
    {"F1hlpopisek", "TForm1", "Label5", A::WindowText},
    {"F1hlpopisek", "TForm19", "LMDSimpleLabel1", A::Colour},
    {"F1hlpopisek", "TForm19", "LMDSimpleLabel10", A::Colour},
    {"F1hlpopisek", "TForm19", "LMDSimpleLabel11", A::Colour},
    {"F1hlpopisek", "TForm19", "LMDSimpleLabel12", A::Colour},
    {"F1hlpozadi", "TForm1", "Edit1", A::SheetBack},
    {"F1hlpozadi", "TForm11", "Edit1", A::SheetBack},
    {"F1hlpozadi", "TForm24", "Edit1", A::SheetBack},
    {"F1hlpozadi", "TForm22", "Memo1", A::SheetBack},
    {"F1hlpozadi", "TForm20", "Memo1", A::SheetBack},
    {"F1hlpozadi", "TForm20", "Edit1", A::SheetBack},
    {"F1hlpozadi", "TForm20", "Edit4", A::SheetBack},
    {"F1hlpozadi", "TForm20", "ComboBox2", A::SheetBack},
    {"F1hltext", "TForm1", "Edit1", A::SheetText},
    {"F1hltext", "TForm11", "Edit1", A::SheetText},
    {"F1hltext", "TForm24", "Edit1", A::SheetText},
    {"F1hltext", "TForm22", "Memo1", A::SheetText},
    {"F1hltext", "TForm20", "Memo1", A::SheetText},
    {"F1hltext", "TForm20", "Edit1", A::SheetText},
    {"F1hltext", "TForm20", "Edit4", A::SheetText},
    {"F1hltext", "TForm20", "ComboBox2", A::SheetText},
    {"F1hltext", "TForm5", "LMDSimpleLabel1", A::Colour},
    {"F1hltext", "TForm5", "LMDSimpleLabel2", A::Colour},
    {"F1hltext", "TForm21", "RadioGroup1", A::SheetText},
    {"F1lbpozadi", "TForm1", "ListBox1", A::Base},
    {"F1lbpozadi", "TForm1", "ListBox1", A::ItemFill},
    {"F1lbpozadi", "TForm24", "ListBox1", A::Base},
    {"F1lbpozadi", "TForm24", "ListBox1", A::FoundFill},
    {"F1polo1", "TForm1", "ListBox1", A::Text},
    {"F1polo1", "TForm1", "ListBox1", A::ItemName, ' '},
    {"F1polo1", "TForm24", "ListBox1", A::Text},
    {"F1polo1", "TForm24", "ListBox1", A::FoundName},
    {"F1polo2", "TForm1", "ListBox1", A::ItemName, '*'},
    {"F1polo2", "TForm19", "LMDSimpleLabel15", A::Colour},
    {"F1polo3", "TForm1", "ListBox1", A::ItemName, '+'},
    {"F1polo3", "TForm19", "LMDSimpleLabel14", A::Colour},
    {"F1polo4", "TForm1", "ListBox1", A::ItemName, '!'},
    {"F1polo4", "TForm19", "LMDSimpleLabel13", A::Colour},
    {"F1polo5", "TForm1", "ListBox1", A::ItemName, 'T'},
    {"F1scrolltext", "TForm1", "LMDScrollText1", A::ScrollText},
    {"F1scrollpozadi", "TForm1", "LMDScrollText1", A::ScrollBack},
    {"F1statistext", "TForm1", "Label7", A::WindowText},
    {"F1statistext", "TForm1", "Label8", A::WindowText},
    {"F1statistext", "TForm1", "Label11", A::WindowText},
    {"F1statisudaje", "TForm1", "Label9", A::WindowText},
    {"F1statisudaje", "TForm1", "Label10", A::WindowText},
    {"F1statisudaje", "TForm24", "Label1", A::WindowText},
    {"F1statisudaje", "TForm24", "ListBox1", A::FoundHits},
    {"F1rok", "TForm1", "rok", A::WindowText},
    {"F2infnadpis", "TForm2", "Label2", A::WindowText},
    {"F2infpopis", "TForm2", "Label4", A::WindowText},
    {"F2infpopis", "TForm2", "Label6", A::WindowText},
    {"F2infpopis", "TForm2", "Label8", A::WindowText},
    {"F2infdata", "TForm2", "Label3", A::WindowText},
    {"F2infdata", "TForm2", "Label7", A::WindowText},
    {"F2infdata", "TForm2", "Label5", A::WindowText},
    // The text buttons: face, text and pointer-over text.
    {"TLpozadi", "TForm4", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm4", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm4", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm5", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm5", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm5", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm5", "LMDSpeedButton2", A::Face},
    {"TLtext", "TForm5", "LMDSpeedButton2", A::ButtonText},
    {"TLacttext", "TForm5", "LMDSpeedButton2", A::HoverText},
    {"TLpozadi", "TForm11", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm11", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm11", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm11", "LMDSpeedButton2", A::Face},
    {"TLtext", "TForm11", "LMDSpeedButton2", A::ButtonText},
    {"TLacttext", "TForm11", "LMDSpeedButton2", A::HoverText},
    {"TLpozadi", "TForm16", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm16", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm16", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm19", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm19", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm19", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm20", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm20", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm20", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm20", "LMDSpeedButton2", A::Face},
    {"TLtext", "TForm20", "LMDSpeedButton2", A::ButtonText},
    {"TLacttext", "TForm20", "LMDSpeedButton2", A::HoverText},
    {"TLpozadi", "TForm21", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm21", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm21", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm24", "LMDSpeedButton1", A::Face},
    {"TLtext", "TForm24", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm24", "LMDSpeedButton1", A::HoverText},
    {"TLpozadi", "TForm24", "LMDSpeedButton2", A::Face},
    {"TLtext", "TForm24", "LMDSpeedButton2", A::ButtonText},
    {"TLacttext", "TForm24", "LMDSpeedButton2", A::HoverText},
    // The update chooser's buttons keep their own black face.
    {nullptr, "TForm22", "LMDSpeedButton1", A::Face, ' ', "#000000"},
    {"TLtext", "TForm22", "LMDSpeedButton1", A::ButtonText},
    {"TLacttext", "TForm22", "LMDSpeedButton1", A::HoverText},
    {nullptr, "TForm22", "LMDSpeedButton2", A::Face, ' ', "#000000"},
    {"TLtext", "TForm22", "LMDSpeedButton2", A::ButtonText},
    {"TLacttext", "TForm22", "LMDSpeedButton2", A::HoverText},
    // Pictures and picture buttons: opaque when their key is 0.
    {"IM1", "TForm4", "F4Image", A::Transparency},
    {"IM2", "TForm1", "LMDLImage4", A::Transparency},
    {"IM3", "TForm1", "LMDLImage5", A::Transparency},
    {"IM4", "TForm1", "LMDLImage7", A::Transparency},
    {"IM5", "TForm1", "LMDLImage6", A::Transparency},
    {"IM6", "TForm2", "LMDLImage1", A::Transparency},
    {"IM7", "TForm2", "LMDLImage2", A::Transparency},
    {"BT1", "TForm1", "LMDMMButton1", A::Transparency},
    {"BT2", "TForm1", "LMDMMButton2", A::Transparency},
    {"BT3", "TForm1", "LMDMMButton3", A::Transparency},
    {"BT5", "TForm1", "LMDMMButton4", A::Transparency},
    {"BT6", "TForm1", "LMDMMButton5", A::Transparency},
    {"BT4", "TForm1", "LMDMMButton6", A::Transparency},
    {"BT6", "TForm2", "LMDMMButton1", A::Transparency},
    {"BT7", "TForm2", "LMDMMButton2", A::Transparency},
    {"BT8", "TForm2", "LMDMMButton3", A::Transparency},
    {"BT9", "TForm2", "LMDMMButton4", A::Transparency},
    {"BT10", "TForm2", "LMDMMButton5", A::Transparency},
    {"BT11", "TForm2", "LMDMMButton6", A::Transparency},
    {nullptr, "TForm2", "LMDMMButton7", A::Transparency},
};

// Finds a window by the name used in the probe table. read() uses the result without testing it,
// so a window named in a new probe must be added here first.
QWidget* window(Brindlemar& app, const char* name) {
    // Built again on each call because every key runs against a new program, whose windows are
    // different objects.
    const std::pair<const char*, QWidget*> windows[] = {
        {"TForm1", app.form1()},   {"TForm2", app.form2()},   {"TForm4", app.form4()},
        {"TForm5", app.form5()},   {"TForm11", app.form11()}, {"TForm16", app.form16()},
        {"TForm19", app.form19()}, {"TForm20", app.form20()}, {"TForm21", app.form21()},
        {"TForm22", app.form22()}, {"TForm24", app.form24()}};
    for (const auto& [n, w] : windows) {
        // Compares the characters, not the pointers: equal literals are not bound to share an
        // address.
        if (QByteArrayView(n) == name)
            return w;
    }
    return nullptr;
}

// Sum of the three channel differences, from 0 for equal colours to 765 between black and white.
// Alpha is left out.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Painted colours are antialiased at the edges of letters: near enough counts as the colour.
QString shown(const QColor& c) {
    // A pixel of #9ccc30 is 4 + 4 + 0 = 8 away from Set and is reported as #a0d030, so the test
    // can compare plain strings.
    for (std::uint32_t value : {Set, Other}) {
        if (distance(c, ColourScheme::toColor(value)) <= 12)
            return ColourScheme::toColor(value).name();
    }
    // Any other colour keeps its own name, so a failure message tells what was really there. The
    // fixed black faces rely on this too: black is 24 + 40 + 112 = 176 from Other, and so stays
    // #000000.
    return c.name();
}

// What is drawn in `area` over the colour of its top-left pixel, which must be background: the
// pixel farthest from it (the solid stems of letters), or that colour when nothing else is there.
QColor ink(const QImage& image, const QRect& area) {
    // If the area began on a letter, the roles would swap and the background would be returned as
    // the ink. Areas passed in must therefore start clear of any text.
    const QColor back = image.pixelColor(area.topLeft());
    QColor found = back;
    int best = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence <=. An area
    // 100 wide starting at 0 covers columns 0 to 99.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strictly greater, so among equally distant pixels the first one scanned wins, and a
            // uniform area leaves `found` at the background colour.
            if (const int d = distance(c, back); d > best) {
                best = d;
                found = c;
            }
        }
    }
    return found;
}

// One entry as the view's delegate paints it, not selected.
QImage paintedEntry(QAbstractItemView* view, const QModelIndex& index, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Magenta is far from both test colours, so a spot the delegate leaves unpainted comes out as
    // #ff00ff and fails the comparison.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = image.rect();
    option.font = view->font();
    // initFrom() took the viewport's palette and state. The palette is replaced by the one on the
    // view itself, which the Base and Text probes read as well.
    option.palette = view->palette();
    // Assigned, not added, so that focus or pointer-over flags copied from the viewport cannot
    // change the colours painted.
    option.state = QStyle::State_Enabled;
    view->itemDelegate()->paint(&painter, option, index);
    return image;
}

// The colour a style sheet gives (its first rule that names the property).
QString sheetColour(QWidget* w, const char* property) {
    w->ensurePolished(); // edits not shown yet take their sheets when polished
    // The property must stand at the start or after a brace, semicolon or space, and be followed
    // at once by a colon. In "background-color:#000000;color:#A0D030", asking for "color" skips
    // the first colour, since a hyphen precedes it there, and gives #a0d030. Only six-digit hex
    // colours match; a named colour is passed over.
    const QRegularExpression rule(
        QStringLiteral("(?:^|[{;\\s])%1:\\s*(#[0-9a-fA-F]{6})").arg(QLatin1String(property)));
    const auto m = rule.match(w->styleSheet());
    // Lower case, because QColor::name() writes the expected value that way. There is no tolerance
    // here: a sheet holds the exact colour.
    return m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("(none)");
}

// Gives the probe's current value as text: a colour name, "transparent" or "opaque". Failures to
// find or read a control give bracketed words, which match no expected value and so fail that
// probe alone.
QString read(Brindlemar& app, const Probe& p) {
    // The search goes through all levels of children by object name, so a control may sit inside a
    // panel.
    QWidget* w = window(app, p.window)->findChild<QWidget*>(QString::fromLatin1(p.control));
    if (!w)
        return QStringLiteral("(no control)");
    // Null for anything but a list or other item view. Only the painted aspects use it, so those
    // may be given only to such controls.
    auto* view = qobject_cast<QAbstractItemView*>(w);
    switch (p.aspect) {
    case A::WindowText:
        return shown(w->palette().color(QPalette::WindowText));
    case A::Base:
        return shown(w->palette().color(QPalette::Base));
    case A::Text:
        return shown(w->palette().color(QPalette::Text));
    case A::Colour:
        // Two unrelated label types share this aspect, so each is tried in turn. A control that is
        // neither leaves the switch and reads as "(unreadable)".
        if (auto* l = dynamic_cast<ShadowLabel*>(w))
            return shown(l->colour());
        if (auto* l = dynamic_cast<LinkLabel*>(w))
            return shown(l->colour());
        break;
    case A::Face:
        // A cast to a reference throws std::bad_cast on a control of another type, so a wrong row
        // in the table ends the test with an exception instead of passing unnoticed.
        return shown(dynamic_cast<FlatTextButton&>(*w).faceColour());
    case A::ButtonText:
        return shown(dynamic_cast<FlatTextButton&>(*w).textColour());
    case A::HoverText:
        return shown(dynamic_cast<FlatTextButton&>(*w).hoverTextColour());
    case A::ScrollText:
        return shown(dynamic_cast<ScrollingText&>(*w).textColour());
    case A::ScrollBack:
        return shown(dynamic_cast<ScrollingText&>(*w).backgroundColour());
    case A::SheetBack:
        return sheetColour(w, "background");
    case A::SheetText:
        return sheetColour(w, "color");
    case A::Transparency: {
        bool transparent = false;
        if (auto* i = dynamic_cast<PictureImage*>(w))
            transparent = i->isTransparent();
        else
            transparent = dynamic_cast<PictureButton&>(*w).isTransparent();
        return transparent ? QStringLiteral("transparent") : QStringLiteral("opaque");
    }
    case A::CategoryFill:
    case A::CategoryName:
    case A::CategoryCaption: {
        // The first library's entry: its name, then "Položek:" under it, left of the count.
        const QImage e = paintedEntry(view, view->model()->index(0, 0), {249, 56});
        // Near the right edge of the 249-pixel entry, beyond column 193, where the area searched
        // for the name ends.
        if (p.aspect == A::CategoryFill)
            return shown(e.pixelColor(245, 2));
        // The two areas must not overlap, as name and caption follow different keys: the name's
        // covers rows 1 to 27, the caption's rows 30 to 49. The caption's stops at column 83 to
        // keep the count out.
        return shown(
            ink(e, p.aspect == A::CategoryName ? QRect(44, 1, 150, 27) : QRect(45, 30, 39, 20)));
    }
    case A::ItemFill:
    case A::ItemName: {
        // A model of its own lets the probe choose the flag, and so the name's colour, without
        // needing a library entry of each kind.
        QStandardItemModel model(1, 1);
        // setData() without a role writes the edit role, which QStandardItemModel keeps together
        // with the display role, so the delegate finds this text as the entry's name. Wide letters
        // give ink() solid strokes to find.
        model.setData(model.index(0, 0), QStringLiteral("MWMWM"));
        model.setData(model.index(0, 0), QChar::fromLatin1(p.flag), ItemListModel::FlagRole);
        const QImage e = paintedEntry(view, model.index(0, 0), {273, 15});
        // The fill is taken at column 265 of 273, well past the 100 columns searched for the name.
        return shown(p.aspect == A::ItemFill ? e.pixelColor(265, 7) : ink(e, {0, 0, 100, 15}));
    }
    case A::FoundFill:
    case A::FoundName:
    case A::FoundHits: {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("MWMWM"));
        model.setData(model.index(0, 0), QChar(u' '), TextSearchModel::FlagRole);
        // Some hit count has to be present, since FoundHits looks for its digits at the right end
        // of the entry.
        model.setData(model.index(0, 0), 3, TextSearchModel::HitsRole);
        const QImage e = paintedEntry(view, model.index(0, 0), {460, 34});
        if (p.aspect == A::FoundFill)
            return shown(e.pixelColor(230, 1));
        // Name and hits follow different keys, so they are searched apart: columns 0 to 99 and 400
        // to 459 of the 460. The fill is read between them, at column 230.
        return shown(
            ink(e, p.aspect == A::FoundName ? QRect(0, 0, 100, 20) : QRect(400, 0, 60, 20)));
    }
    }
    return QStringLiteral("(unreadable)");
}

} // namespace

// Each key of a skin's settings text set apart from all the others: it reaches its controls
// and no other, and nothing else changes with it.
TEST(SkinKeys, EachKeyReachesExactlyItsControls) {
    // Colours and flags go into one list, 25 + 18 = 43 rounds. In a flag's round all colours are
    // Other; in a colour's round all flags are 1.
    std::vector<const char*> keys(std::begin(colourKeys), std::end(colourKeys));
    keys.insert(keys.end(), std::begin(flagKeys), std::end(flagKeys));
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Accepts null, since probes without a key pass it. Such a probe is never the chosen one
        // and expects the same value in every round.
        const auto chosen = [key](const char* k) { return k && QByteArrayView(k) == key; };
        std::string text = "[VK]\n";
        // Six hex digits padded with zeros, giving lines such as "LBpozadi=0x30d0a0" for the
        // chosen key and "LBtext=0x702818" for the rest.
        for (const char* k : colourKeys)
            text += QStringLiteral("%1=0x%2\n")
                        .arg(QLatin1String(k))
                        .arg(chosen(k) ? Set : Other, 6, 16, QLatin1Char('0'))
                        .toStdString();
        for (const char* k : flagKeys)
            text += std::string(k) + (chosen(k) ? "=0\n" : "=1\n");
        fixture::Skin skin;
        skin.settings = text;
        skin.picture(30, {289, 376}, 0xFF204060);

        // A new world for each key, so nothing set by the previous round can make a control look
        // right.
        AppWorld w;
        // The category probes paint row 0 of the list's own model, so the library must hold at
        // least one entry.
        fixture::Library lib;
        lib.entry("Alfa", "A001").text("A001", "a");
        lib.writeTo(w.path(QStringLiteral("cheaty.vex"))); // an entry for the main menu's list
        fixture::Library::writeFile(w.path(QStringLiteral("keys.vsk")), skin.bytes());
        Brindlemar& app = w.start();
        {
            // Lives only for the call below, so just the messages raised while the skin is applied
            // are counted. Their texts are printed if there are any.
            ModalCounter messages;
            app.ApplySkin(QStringLiteral("keys.vsk"));
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
        }
        app.form20()->show(); // the questionnaire takes the scheme when it opens

        // Checks the parsed scheme before the controls, which tells a key that was misread from
        // one that was read but sent to the wrong place. colourKeys must follow the order of
        // ColourScheme::Key for this comparison.
        for (int k = 0; k < ColourScheme::KeyCount; ++k)
            EXPECT_EQ(app.scheme().value(ColourScheme::Key(k)), chosen(colourKeys[k]) ? Set : Other)
                << colourKeys[k];
        for (const Probe& p : probes) {
            QString expected;
            // Tested before the missing key, because LMDMMButton7 has neither a key nor a fixed
            // value. For flags the chosen key is the one set to 0, hence opaque.
            if (p.aspect == A::Transparency)
                expected = chosen(p.key) ? QStringLiteral("opaque") : QStringLiteral("transparent");
            else if (!p.key)
                expected = QString::fromLatin1(p.fixed);
            else
                expected = ColourScheme::toColor(chosen(p.key) ? Set : Other).name();
            // EXPECT, not ASSERT, so one wrong control does not hide the others in the same round.
            EXPECT_EQ(read(app, p).toStdString(), expected.toStdString())
                << p.window << " " << p.control << ", " << aspectNames[int(p.aspect)] << " (flag '"
                << p.flag << "'), reached by " << (p.key ? p.key : "no key");
        }
    }
}

// Holds five sources to one table: the key names, the start-up values, a new scheme, a scheme
// after reset(), and a program started without a skin. Values are in the skin's byte order, so
// F1polo2, 0x00FFFF, is full green and red, which is yellow, and F1polo5, 0xFFFF00, is cyan.
TEST(SkinKeys, TheStartUpColoursAreTheDesignedOnes) {
    const struct {
        const char* key;
        std::uint32_t value;
    } designed[] = {
        {"LBpozadi", 0x000000},       {"LBtext", 0xFFFFFF},       {"LBpodtext", 0xC0C0C0},
        {"LBinfo", 0xFFFFFF},         {"LBlink", 0xC0C0C0},       {"F1hlpopisek", 0xC0C0C0},
        {"F1hlpozadi", 0x000000},     {"F1hltext", 0xC0C0C0},     {"F1lbpozadi", 0x000000},
        {"F1polo1", 0xFFFFFF},        {"F1polo2", 0x00FFFF},      {"F1polo3", 0x00FF00},
        {"F1polo4", 0xC0C0C0},        {"F1polo5", 0xFFFF00},      {"F1scrolltext", 0x00FFFF},
        {"F1scrollpozadi", 0x000000}, {"F1statistext", 0xC0C0C0}, {"F1statisudaje", 0x00FFFF},
        {"F1rok", 0xC0C0C0},          {"TLpozadi", 0x000000},     {"TLtext", 0xC0C0C0},
        {"TLacttext", 0x00FFFF},      {"F2infnadpis", 0x808080},  {"F2infpopis", 0xC0C0C0},
        {"F2infdata", 0x00FFFF},
    };
    // A key added to ColourScheme stops the build until it has a row here. It also keeps
    // designed[k] within bounds in the loop below.
    static_assert(std::size(designed) == ColourScheme::KeyCount);
    AppWorld w;
    Brindlemar& app = w.start();
    ColourScheme changed;
    // 0x123456 is none of the designed values, so a key that reset() passed over would show.
    for (int k = 0; k < ColourScheme::KeyCount; ++k)
        changed.setValue(ColourScheme::Key(k), 0x123456);
    changed.reset();
    for (int k = 0; k < ColourScheme::KeyCount; ++k) {
        const auto key = ColourScheme::Key(k);
        SCOPED_TRACE(designed[k].key);
        // Compares the text, and also confirms that the rows stand in the order of the
        // enumeration, on which the value checks below depend.
        EXPECT_STREQ(ColourScheme::keyName(key), designed[k].key);
        EXPECT_EQ(ColourScheme::startupValue(key), designed[k].value);
        EXPECT_EQ(ColourScheme().value(key), designed[k].value);
        EXPECT_EQ(changed.value(key), designed[k].value) << "after reset()";
        EXPECT_EQ(app.scheme().value(key), designed[k].value) << "a program without a skin";
    }
}
