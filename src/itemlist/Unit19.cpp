/*
 * Builds a window that shows the counts of the current library's items, with a sample of the
 * marking colour beside three of them. The constructor lays out the labels with zeros for figures;
 * showFigures() puts in the counters and runs the dialog. When the scheme changes, applyScheme()
 * finds the labels again by object name, so the numbers it uses must agree with the names given in
 * the constructor.
 */
#include "itemlist/Unit19.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"

#include <QFrame>

namespace {

// Places a label at a fixed pixel position. The object name matters beyond this call, since
// applyScheme() finds the label by it.
ShadowLabel* addLabel(QWidget* parent, const QString& text, const char* name, QPoint at,
                      const QColor& colour) {
    auto* l = new ShadowLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    WindowSetup::setPixelFont(l, "Arial", 11);
    l->setColour(colour);
    l->move(at);
    return l;
}

} // namespace

TForm19::TForm19(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm19"), QStringLiteral("Statistika položek"), {292, 207},
                 Qt::black),
      m_app(app) {
    setPlacement(Placement::OverOwner, app.form1());
    // CustomizeWindowHint turns off the default window decorations, so only the title, system menu
    // and close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    addBackPanel(app.pictures());
    QWidget* p = backPanel();
    const ColourScheme& s = app.scheme();

    auto* Bevel1 = new QFrame(p);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 273, 161);

    auto* title = addLabel(p, QStringLiteral("Počty položek v aktuální knihovně:"),
                           "LMDSimpleLabel1", {16, 14}, s.colour(ColourScheme::F1hlpopisek));
    // The font is copied, changed and set back, which keeps the face and size that addLabel() gave
    // it.
    QFont tf = title->font();
    tf.setBold(true);
    tf.setUnderline(true);
    title->setFont(tf);

    const struct {
        const char* text;
        const char* name;
        // The two rows at 28 are indented because they are parts of the total above them.
        int x;
    } rows[] = {{"Celkem položek:", "LMDSimpleLabel2", 16},
                {"z toho nových:", "LMDSimpleLabel3", 28},
                {"z toho doplněných:", "LMDSimpleLabel4", 28},
                {"Odskokových položek:", "LMDSimpleLabel5", 16}};
    const char* figureNames[] = {"LMDSimpleLabel6", "LMDSimpleLabel7", "LMDSimpleLabel8",
                                 "LMDSimpleLabel9"};
    for (int r = 0; r < 4; ++r) {
        // Rows lie 18 pixels apart, at 38, 56, 74 and 92. The colour samples below repeat this
        // formula to stand level with their rows.
        const int y = 38 + r * 18;
        addLabel(p, QString::fromUtf8(rows[r].text), rows[r].name, {rows[r].x, y},
                 s.colour(ColourScheme::LBtext));
        auto* figure = addLabel(p, QStringLiteral("0"), figureNames[r], {128, y},
                                s.colour(ColourScheme::LBtext));
        figure->setAutoSize(false);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // All figures share the same 40-pixel box, so their right edges line up at 168 whatever
        // the number of digits.
        figure->setGeometry(128, y, 40, 16);
        m_figures[std::size_t(r)] = figure;
    }
    // Until a skin recolours them, the samples show the window's own colours; the jump
    // entries' grey is darker than the silver the list draws them in before any skin.
    const struct {
        const char* name;
        // The index in `rows` of the line the sample belongs to: 1, 2 and 3 put it at 56, 74 and
        // 92.
        int row;
        QColor colour;
    } samples[] = {{"LMDSimpleLabel15", 1, QColor(255, 255, 0)},
                   {"LMDSimpleLabel14", 2, QColor(0, 255, 0)},
                   {"LMDSimpleLabel13", 3, QColor(128, 128, 128)}};
    for (const auto& sample : samples)
        addLabel(p, QStringLiteral("(barevné označení)"), sample.name, {176, 38 + sample.row * 18},
                 sample.colour);
    const char* note[] = {"Poznámka: odskokové položky odkazují na názvy ",
                          "stejných položek a do celkového ",
                          "součtu položek se NEZAPOČÍTÁVAJÍ !!"};
    const char* noteNames[] = {"LMDSimpleLabel10", "LMDSimpleLabel11", "LMDSimpleLabel12"};
    // The three lines of the note come at 114, 130 and 146, within the frame, which ends at 169.
    for (int i = 0; i < 3; ++i)
        addLabel(p, QString::fromUtf8(note[i]), noteNames[i], {16, 114 + i * 16},
                 s.colour(ColourScheme::F1hlpopisek));

    LMDSpeedButton1 = WindowSetup::schemeTextButton(s, QStringLiteral("OK"), "LMDSpeedButton1",
                                                    QStringLiteral("Vypnout zobrazení statistiky"),
                                                    {106, 176, 80, 24}, p);
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &QDialog::accept);
    connect(&app, &Brindlemar::schemeChanged, this, &TForm19::applyScheme);
}

void TForm19::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    const auto colour = [this](int label, const QColor& c) {
        // A label that is not found is passed over without a word, so one renamed in the
        // constructor would merely keep its old colour.
        if (auto* l = findChild<ShadowLabel*>(QStringLiteral("LMDSimpleLabel%1").arg(label)))
            l->setColour(c);
    };
    // Labels 2 to 5 are the captions and 6 to 9 their figures.
    for (int label = 2; label <= 9; ++label)
        colour(label, s.colour(ColourScheme::LBtext));
    for (int label : {1, 10, 11, 12})
        colour(label, s.colour(ColourScheme::F1hlpopisek));
    // The samples are numbered against the order of the rows: 15 stands beside the new items, 14
    // beside the supplemented and 13 beside the jump items.
    colour(15, s.colour(ColourScheme::F1polo2));
    colour(14, s.colour(ColourScheme::F1polo3));
    colour(13, s.colour(ColourScheme::F1polo4));
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
}

void TForm19::showFigures() {
    const LoadCounters& c = m_app.library().counters;
    // The order must be that of `rows` in the constructor, as values[r] goes into the figure of
    // row r.
    const int values[] = {c.itemTotal, c.newCount, c.supplementedCount, c.jumpCount};
    for (int r = 0; r < 4; ++r)
        m_figures[std::size_t(r)]->setText(QString::number(values[r]));
    // exec() returns only once the dialog is closed, so the figures have to be set before it. They
    // are read anew on each call and do not change while the window is open.
    exec();
}
