/*
 * Builds and runs the help window, a dialog over the viewer that shows one text in a RichView
 * under a title made of three labels. The viewer fills the window from outside: it loads the text,
 * calls setTitle(), then placeTitle(), then runs the dialog. Links that are clicked and changes of
 * text size go back to the viewer, so both windows behave alike. Links are scanned and the layout
 * is refreshed each time the window is shown.
 */
#include "viewer/Unit16.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "richtext/TextStyleSheet.h"
#include "viewer/DesignStyles.h"
#include "viewer/Watermark.h"
#include "viewer/mordle2.h"
#include "widgets/Accessibility.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/PolishHook.h"
#include "widgets/RichView.h"
#include "widgets/SkinFrame.h"
#include "widgets/TextZoom.h"

#include <QFrame>
#include <QLabel>

TForm16::TForm16(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm16"), QStringLiteral("Vantrels Help"), {599, 333}, Qt::black),
      m_app(app) {
    setPlacement(Placement::OverOwner, app.form2());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    addBackPanel(app.pictures());
    backPanel()->resize(601, 337);
    auto* SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close);
    QWidget* p = backPanel();

    // Each row holds the address of a label member, so the loop can both build the label and store
    // it. Label3 comes last because later siblings are painted on top, and the yellow text must
    // cover its black edges.
    const struct {
        QLabel** label;
        const char* name;
        QPoint at;
        const char* colour;
    } titles[] = {{&Label1, "Label1", {287, 7}, "black"},
                  {&Label2, "Label2", {289, 8}, "black"},
                  {&Label3, "Label3", {288, 8}, "yellow"}};
    for (const auto& t : titles) {
        auto* l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(t.name));
        l->setTextFormat(Qt::PlainText);
        WindowSetup::setPixelFont(l, "Arial", 13, true);
        WindowSetup::colourLabel(l, QColor(t.colour));
        l->move(t.at);
        *t.label = l;
    }
    for (QLabel* shadow : {Label1, Label2})
        Accessibility::markDecorative(shadow);

    // Serves as a border: it is two pixels larger than RichView1 on each side (6 to 595 against 8
    // to 593 across) and is created first, so it lies beneath.
    Shape1 = new QFrame(p);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(6, 26, 589, 265);
    Shape1->setStyleSheet(QStringLiteral("background: #808080; border: none;"));

    RichView1 = new RichView(p);
    RichView1->setObjectName(QStringLiteral("RichView1"));
    RichView1->setGeometry(8, 28, 585, 261);
    RichView1->setFrameShape(QFrame::NoFrame);
    RichView1->setMargins(5, 15, 5, 5);
    RichView1->setBackgroundColour(Qt::black);
    PolishHook::run(RichView1, QStringLiteral("watermark"),
                    [view = RichView1] { view->setBackgroundPicture(textWatermark()); });
    RichView1->setBackgroundStyle(RichView::BackgroundStyle::Centered);
    // Text without a colour of its own takes the first style's silver.
    addDesignStyles(RichView1->styles(),
                    {{"Normal text", QColor(0xC0, 0xC0, 0xC0), false, false, true},
                     {"Heading", Qt::blue, true},
                     {"Subheading", QColor(0, 0, 0x80), true, false, false, true},
                     {"Keywords", QColor(0x80, 0, 0), false, true},
                     {"Jump 1", QColor(0x80, 0x80, 0), false, false, true, true},
                     {"Jump 2", QColor(0, 0x80, 0), false, false, true, true}});
    RichView1->styles().setPlainTextColour(QColor(0xC0, 0xC0, 0xC0));
    RichView1->styles().setHoverColour(QColor(0xFF, 0x00, 0xFF));
    RichView1->setAccessibleName(QStringLiteral("Text nápovědy"));
    connect(RichView1, &RichView::linkClicked, this,
            [this](const QString& link) { m_app.form2()->followLink(link); });
    // One text size for the item and help texts: the viewer keeps it.
    RichView1->setZoom(app.settings().textZoom);
    // The size is read from the settings and changed through the viewer's setTextZoom(), which
    // stores it and applies it to both windows. Setting it on RichView1 alone would let the two
    // drift apart.
    TextZoom::install(
        this, RichView1, [this] { return m_app.settings().textZoom; },
        [this](int percent) { m_app.form2()->setTextZoom(percent); });

    LMDSpeedButton1 = WindowSetup::schemeTextButton(app.scheme(), QStringLiteral("Zpět"),
                                                    "LMDSpeedButton1", {}, {272, 304, 81, 22}, p);
    LMDSpeedButton1->setAccessibleDescription(QStringLiteral("Zavře nápovědu"));
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &QDialog::accept);
    connect(&app, &Brindlemar::schemeChanged, this, &TForm16::applyScheme);
}

void TForm16::applyScheme() {
    WindowSetup::recolourTextButton(LMDSpeedButton1, m_app.scheme());
}

void TForm16::scrollTextToTop() {
    RichView1->setVerticalScrollPosition(0);
    RichView1->scrollTo(0);
}

// adjustSize() gives the labels the width that placeTitle() measures, so this has to run first.
void TForm16::setTitle(const QString& title) {
    for (QLabel* l : {Label1, Label2, Label3}) {
        l->setText(title);
        l->adjustSize();
    }
}

// Only x changes; the heights set in the constructor stay. In a window 599 wide, a label of 201
// gives x = 299 - 100 = 199, with the edges at 198 and 200.
void TForm16::placeTitle() {
    const int x = width() / 2 - Label1->width() / 2;
    Label1->move(x - 1, Label1->y());
    Label2->move(x + 1, Label2->y());
    Label3->move(x, Label3->y());
}

void TForm16::showEvent(QShowEvent* event) {
    m_app.applyBackground(16);
    FormDialog::showEvent(event);
    TextStyleSheet& styles = RichView1->styles();
    const Hypertext::StyleEvent URLScanEvent = [&styles](int style, bool link) {
        return styles.linkVariant(style, link);
    };
    // Links left from an earlier showing are cleared before the new scan. The two results are kept
    // in variables because joining the calls with || would skip the scan whenever the clearing had
    // changed something.
    const bool cleared = RichView1->clearHypertext(URLScanEvent);
    const bool scanned = RichView1->scanUrls(URLScanEvent);
    if (cleared || scanned)
        RichView1->format();
    m_app.setHourglass(false);
    RichView1->setFocus();
}
