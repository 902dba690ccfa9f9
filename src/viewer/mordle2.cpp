/*
 * Runs the viewer window: it shows the item selected in the list, with its title, information bar,
 * buttons, search, automatic scrolling and printing. ShowSelectedItem() is the centre: it reads
 * the selection from the list window, loads the record through renderInto(), fills the bar and
 * swaps the two windows. The first showing then continues in showEvent(), which scans links and
 * lays out the text; code that changes the text while the window is already visible must do that
 * itself. Help texts use the same loading path, with helpTarget choosing this window's view or the
 * help window's.
 */
#include "viewer/mordle2.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "extras/Unit20.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "library/LibraryFormat.h"
#include "richtext/TextStyleSheet.h"
#include "viewer/DesignStyles.h"
#include "viewer/FindTextDialog.h"
#include "viewer/LinkTarget.h"
#include "viewer/PrintHeader.h"
#include "viewer/Unit16.h"
#include "viewer/Watermark.h"
#include "widgets/LinkText.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/PolishHook.h"
#include "widgets/RichPrint.h"
#include "widgets/RichView.h"
#include "widgets/SkinFrame.h"
#include "widgets/TextZoom.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <random>

namespace {

// The text starts at y = 67 in the panel. With 320 it reaches 387; with 310 it ends at 377,
// exactly where the information bar's picture begins.
constexpr int TextHeight = 320;
constexpr int TextHeightWithBar = 310;
constexpr int TipRightEdge = 607;

// Uses the label passed in `l`, such as a LinkText, or creates a plain one; `parent` matters only
// for the latter. The font is set before sizeToText() so that the size is measured with it.
QLabel* infoLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                  const QColor& colour, QLabel* l = nullptr) {
    if (!l)
        l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText); // "&" is text, not an accelerator
    l->setText(text);
    l->setObjectName(QString::fromLatin1(name));
    WindowSetup::setPixelFont(l, "Arial", 11);
    WindowSetup::colourLabel(l, colour);
    WindowSetup::sizeToText(l);
    l->move(at);
    return l;
}

// The label is resized with its text because fillInfoBar() places the tip by the label's width.
void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// The viewer's own styles; printing takes its header fonts from the first and third.
void addViewerStyles(TextStyleSheet& styles) {
    addDesignStyles(styles, {{"Normal text", QColor(0xC0, 0xC0, 0xC0)},
                             {"Heading", Qt::blue, true},
                             {"Subheading", QColor(0, 0, 0x80), false, false, false, false, 7},
                             {"Keywords", QColor(0x80, 0, 0), false, true},
                             {"Jump 1", QColor(0, 0x80, 0), false, false, true, true},
                             {"Jump 2", QColor(0, 0x80, 0), false, false, true, true}});
}

QFont styleFont(const TextStyleSheet& styles, int style) {
    return styles.format(style).font();
}

} // namespace

// The application object must already offer its pictures, colour scheme and settings, since the
// controls are built from them here. The other windows are reached only later, from handlers.
TForm2::TForm2(Brindlemar& app)
    : QWidget(nullptr), m_app(app), RVPrint1(std::make_unique<RichPrint>()) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Vantrels Brindlemar"));
    WindowSetup::fixClientSize(this, 632, 425);
    WindowSetup::setBackground(this, Qt::black);
    // Pages are only ever laid out to be printed: black from the first layout on.
    RVPrint1->setBlackText(true);
    buildControls();
    WindowSetup::centreOver(this, nullptr);
    SeSkinForm1 = new SkinFrame(this);
    // Full screen turns the drawn frame off and leaves the window without a border; showEvent()
    // also skips centring in this mode.
    if (m_app.settings().fullScreen == 1) {
        SeSkinForm1->setActive(false);
        SeSkinForm1->setBorderless(true);
    }
    // The window system's timer resolution made each tick of the original 1 ms timer about
    // 16 ms long; scrolling a pixel per tick at that pace stays readable.
    tmr.setInterval(16);
    connect(&tmr, &QTimer::timeout, this, &TForm2::tmrTimer);
    connect(&m_app, &Brindlemar::schemeChanged, this, &TForm2::applyScheme);
}

TForm2::~TForm2() = default;

// The panel comes first because the other controls are its children. It sits at (-4, -27) in the
// window, so panel coordinates are shifted: RichView1 at (36, 67) appears at (32, 40). The
// information bar and the buttons must exist before the tab chain names them.
void TForm2::buildControls() {
    LMDBackPanel1 = new PicturePanel(&m_app.pictures(), 1, this);
    LMDBackPanel1->setObjectName(QStringLiteral("LMDBackPanel1"));
    LMDBackPanel1->setGeometry(-4, -27, 640, 480);
    connect(LMDBackPanel1, &PicturePanel::mousePressed, this,
            [this](const QPoint&, Qt::MouseButton button, Qt::MouseButtons) {
                if (button == Qt::RightButton)
                    backToList();
            });
    // Moving over anything that is not an information link takes the hover underline away; the
    // picture, the text and the buttons do the same.
    connect(LMDBackPanel1, &PicturePanel::mouseMoved, this,
            [this] { underlineInfoLinks(nullptr); });

    LMDLImage1 = new PictureImage(&m_app.pictures(), 13, LMDBackPanel1);
    LMDLImage1->setObjectName(QStringLiteral("LMDLImage1"));
    LMDLImage1->setGeometry(8, 32, 624, 368);

    Label1 = new QLabel(LMDBackPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(44, 42, 553, 23);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    WindowSetup::setPixelFont(Label1, "Arial", 15, true);
    WindowSetup::colourLabel(Label1, Qt::yellow);

    Shape1 = new QFrame(LMDBackPanel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(20, 61, 600, 4);
    Shape1->setStyleSheet(QStringLiteral("background: red; border: none;"));

    RichView1 = new RichView(LMDBackPanel1);
    RichView1->setObjectName(QStringLiteral("RichView1"));
    RichView1->setGeometry(36, 67, 585, TextHeight);
    RichView1->setMargins(5, 15, 5, 5);
    RichView1->setBackgroundColour(Qt::black);
    PolishHook::run(RichView1, QStringLiteral("watermark"),
                    [view = RichView1] { view->setBackgroundPicture(textWatermark()); });
    RichView1->setBackgroundStyle(RichView::BackgroundStyle::Centered);
    RichView1->setFrameShape(QFrame::NoFrame);
    addViewerStyles(RichView1->styles());
    RichView1->styles().setPlainTextColour(QColor(0xC0, 0xC0, 0xC0));
    connect(RichView1, &RichView::linkClicked, this, &TForm2::followLink);
    connect(RichView1, &RichView::keyPressed, this, &TForm2::RichView1KeyPress);
    connect(RichView1, &RichView::rightButtonPressed, this, [this] {
        m_app.form1()->quickSearch()->clear();
        backToList();
    });
    connect(RichView1, &RichView::rightClicked, this, [this] {
        m_app.form1()->quickSearch()->clear();
        backToList();
    });
    connect(RichView1, &RichView::mouseMoved, this, [this] { underlineInfoLinks(nullptr); });
    RichView1->setAccessibleName(QStringLiteral("Text položky"));
    RichView1->setAccessibleDescription(
        QStringLiteral("Enter, Esc nebo pravé tlačítko myši vrací do seznamu položek"));
    setFocusProxy(RichView1);

    buildInfoBar();
    buildButtons();
    // Reading order: the text, the information bar's links, the buttons from the left.
    WindowSetup::setTabChain({RichView1, Label3, Label5, LMDMMButton5, LMDMMButton6, LMDMMButton7,
                              LMDMMButton4, LMDMMButton3, LMDMMButton2, LMDMMButton1});

    // One dialog is created for the window's whole life, so its text and options are kept between
    // searches.
    fd2 = new FindTextDialog(this);
    fd2->setWindowFlag(Qt::Dialog);
    connect(fd2, &FindTextDialog::findNext, this, &TForm2::fd2Find);
    auto* Action1 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(Action1, &QShortcut::activated, this, &TForm2::LMDMMButton4Click);
    auto* nextHit = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(nextHit, &QShortcut::activated, this, &TForm2::nextTextHit);
    auto* favourite = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(favourite, &QShortcut::activated, this, &TForm2::toggleFavourite);
    RichView1->setZoom(m_app.settings().textZoom);
    TextZoom::install(
        this, RichView1, [this] { return m_app.settings().textZoom; },
        [this](int percent) { setTextZoom(percent); });
}

// The bar is a picture with labels laid over it as siblings in the panel. Its parts are put away
// in two ways: the picture, Label2 and the links Label3 and Label5 are hidden, while Label4,
// Label6, Label7 and Label8 are only emptied. ShowSelectedItem() and HideInfoBar() both rely on
// this split.
void TForm2::buildInfoBar() {
    const ColourScheme& s = m_app.scheme();
    QWidget* p = LMDBackPanel1;
    LMDLImage2 = new PictureImage(&m_app.pictures(), 34, p);
    LMDLImage2->setObjectName(QStringLiteral("LMDLImage2"));
    LMDLImage2->setGeometry(22, 377, 600, 21);
    LMDLImage2->setMouseTracking(true);
    connect(LMDLImage2, &PictureImage::mousePressed, this,
            [this](const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons) {
                LMDLImage2MouseDown(pos, button);
            });
    connect(LMDLImage2, &PictureImage::mouseMoved, this, [this] { underlineInfoLinks(nullptr); });
    Label2 = infoLabel(p, "Label2", QStringLiteral("Info - řádek:"), {52, 380},
                       s.colour(ColourScheme::F2infnadpis));
    Label4 = infoLabel(p, "Label4", QStringLiteral("Výrobce:"), {124, 380},
                       s.colour(ColourScheme::F2infpopis));
    auto* maker = new LinkText(p);
    Label3 = infoLabel(p, "Label3", QStringLiteral("vvv"), {169, 380},
                       s.colour(ColourScheme::F2infdata), maker);
    Label6 = infoLabel(p, "Label6", QStringLiteral("Typ hry:"), {316, 380},
                       s.colour(ColourScheme::F2infpopis));
    Label7 = infoLabel(p, "Label7", QStringLiteral("vvv"), {358, 380},
                       s.colour(ColourScheme::F2infdata));
    Label8 = infoLabel(p, "Label8", QStringLiteral("Tip:"), {500, 380},
                       s.colour(ColourScheme::F2infpopis));
    auto* tip = new LinkText(p);
    Label5 = infoLabel(p, "Label5", QStringLiteral("123"), {588, 380},
                       s.colour(ColourScheme::F2infdata), tip);
    for (QLabel* link : {Label3, Label5})
        link->setCursor(Qt::PointingHandCursor);
    maker->setAccessibleDescription(QStringLiteral("Otevře nápovědu s adresami výrobců her"));
    tip->setAccessibleDescription(QStringLiteral("Otevře nápovědu k tipu"));
    connect(maker, &LinkText::activated, this, &TForm2::Label3Click);
    connect(tip, &LinkText::activated, this, &TForm2::Label5Click);
    // Without mouse tracking a label reports moves only while a button is held. The filter sends
    // these labels' events to eventFilter(), which handles the underlining and the clicks.
    for (QLabel* l : {Label3, Label5, Label6, Label7, Label8}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
    // Label9 covers the same rectangle as the bar's picture and fills its own background, so a
    // note hides the bar for a moment without changing it.
    Label9 = new QLabel(p);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setGeometry(22, 377, 600, 21);
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setTextFormat(Qt::PlainText);
    Label9->setAutoFillBackground(true);
    WindowSetup::setPixelFont(Label9, "Arial", 12, true);
    Label9->hide();
    // Single shot: each note hides itself once after 2.5 seconds, and starting the timer again for
    // a newer note begins the full time anew.
    m_noteShown.setSingleShot(true);
    m_noteShown.setInterval(2500);
    connect(&m_noteShown, &QTimer::timeout, Label9, &QWidget::hide);
    Label2->hide();
    for (QWidget* w : {static_cast<QWidget*>(LMDLImage2), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label5)})
        w->hide();
}

// The buttons come from one table that pairs each member with its pictures, texts and click
// method. The normal face is always taken from pictures(), while the hover face names its own list
// because LMDMMButton1 takes it from pictures2().
void TForm2::buildButtons() {
    const struct {
        PictureButton** button;
        const char* name;
        int x;
        ImageList* hoverList;
        int normal;
        int hover;
        const char* hint;
        const char* spokenName; // for assistive tools; the picture says it to the eye
        void (TForm2::*click)();
    } buttons[] = {
        {&LMDMMButton4, "LMDMMButton4", 352, &m_app.pictures(), 18, 19, "Hledání v textu",
         "Hledat v textu", &TForm2::LMDMMButton4Click},
        {&LMDMMButton3, "LMDMMButton3", 408, &m_app.pictures(), 16, 17, "Nastavení tisku",
         "Nastavení tisku", &TForm2::LMDMMButton3Click},
        {&LMDMMButton2, "LMDMMButton2", 464, &m_app.pictures(), 14, 15, "Tisk", "Tisk",
         &TForm2::LMDMMButton2Click},
        {&LMDMMButton1, "LMDMMButton1", 577, &m_app.pictures2(), 4, 2, "Zpět do menu", "Zpět",
         &TForm2::LMDMMButton1Click},
        {&LMDMMButton5, "LMDMMButton5", 16, &m_app.pictures(), 20, 21, "O položku zpět",
         "Předchozí položka", &TForm2::LMDMMButton5Click},
        {&LMDMMButton6, "LMDMMButton6", 72, &m_app.pictures(), 22, 23, "O položku dopředu",
         "Další položka", &TForm2::LMDMMButton6Click},
        {&LMDMMButton7, "LMDMMButton7", 128, &m_app.pictures(), 35, 36, "Zobrazí náhodnou položku",
         "Náhodná položka", &TForm2::LMDMMButton7Click},
    };
    for (const auto& b : buttons) {
        auto* button = new PictureButton(LMDBackPanel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFace(PictureButton::Face::Normal, &m_app.pictures(), b.normal);
        button->setFace(PictureButton::Face::Hover, b.hoverList, b.hover);
        button->setHint(QString::fromUtf8(b.hint));
        button->setAccessibleName(QString::fromUtf8(b.spokenName));
        button->setGeometry(b.x, 400, 52, 50);
        connect(button, &PictureButton::clicked, this, b.click);
        connect(button, &PictureButton::mouseMoved, this, [this] { underlineInfoLinks(nullptr); });
        *b.button = button;
    }
    // The three stepping buttons stay hidden until a caller turns them on.
    setSteppingButtonsVisible(false);
}

// Runs on each schemeChanged signal. The labels are grouped by colour just as in buildInfoBar(),
// so a label moved to another group there has to move here too.
void TForm2::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    WindowSetup::colourLabel(Label2, s.colour(ColourScheme::F2infnadpis));
    for (QLabel* l : {Label4, Label6, Label8})
        WindowSetup::colourLabel(l, s.colour(ColourScheme::F2infpopis));
    for (QLabel* l : {Label3, Label7, Label5})
        WindowSetup::colourLabel(l, s.colour(ColourScheme::F2infdata));
    const SkinSettings& keys = m_app.skinSettings();
    LMDLImage1->setTransparent(keys.picture(6));
    LMDLImage2->setTransparent(keys.picture(7));
    const std::pair<PictureButton*, int> buttons[] = {{LMDMMButton1, 6},  {LMDMMButton2, 7},
                                                      {LMDMMButton3, 8},  {LMDMMButton4, 9},
                                                      {LMDMMButton5, 10}, {LMDMMButton6, 11}};
    for (const auto& [button, bt] : buttons)
        button->setTransparent(keys.button(bt));
}

void TForm2::setSteppingButtonsVisible(bool visible) {
    for (PictureButton* b : {LMDMMButton5, LMDMMButton6, LMDMMButton7})
        b->setVisible(visible);
}

bool TForm2::steppingButtonsVisible() const {
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false
    // whenever the whole viewer is hidden.
    return !LMDMMButton5->isHidden();
}

void TForm2::scrollTextToTop() {
    RichView1->setVerticalScrollPosition(0);
    RichView1->scrollTo(0);
}

// Loads the selected entry and brings the viewer up in place of the list. Each early return first
// turns the hourglass off. When the record cannot be found, the method stops before the title, the
// bar and the windows are touched, so the list stays in front with the error in its status.
void TForm2::ShowSelectedItem() {
    TForm1* list = m_app.form1();
    const ItemIndex& index = m_app.library().index;
    if (index.isEmpty()) {
        m_app.setHourglass(false);
        return;
    }
    // With nothing selected the first entry is taken; stepTo() relies on this when it is given a
    // negative index.
    if (list->selectedIndex() < 0)
        list->selectIndex(0);
    const int i = list->selectedIndex();
    m_currentItemCode = std::string(index.code(i));
    // The hits are positions in the document about to be replaced, so they must not outlive it.
    m_textHits.clear();
    // This one code opens a window of its own instead of a text, in either letter case.
    if (QString::fromStdString(m_currentItemCode).compare(u"R006", Qt::CaseInsensitive) == 0) {
        m_app.form20()->exec();
        m_app.setHourglass(false);
        return;
    }
    // Codes that begin with 'R' are read from the help text, the rest from the library text.
    // front() needs a code that is not empty.
    const int missing = m_currentItemCode.front() == 'R' ? RenderHelpText(m_currentItemCode)
                                                         : RenderLibraryItem(m_currentItemCode);
    if (missing) {
        m_app.setHourglass(false);
        return;
    }
    Label1->setText(Cp1250::toQString(ItemRenderer::composeTitle(index, i)));
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(LMDLImage2),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label5)})
        w->hide();
    for (QLabel* l : {Label4, Label6, Label7, Label8})
        setLabelText(l, QString());
    // Back to the full height first; fillInfoBar() lowers it again only when the item has
    // something to show.
    RichView1->resize(RichView1->width(), TextHeight);
    if (m_app.settings().infoBar == 1 && m_currentItemCode.front() != 'R')
        fillInfoBar();
    m_noteShown.stop();
    Label9->hide();
    // Help entries are not noted. The code and name are captured by value, because
    // m_currentItemCode may already belong to another item when the queued call runs.
    if (m_currentItemCode.front() != 'R') {
        // Saved once the viewer is on the screen: the write waits for the disk.
        QTimer::singleShot(
            0, this, [this, code = m_currentItemCode, name = ItemRenderer::composeTitle(index, i)] {
                m_app.noteOpened(code, name);
            });
    }
    // If the window was hidden, this leads to showEvent(), which scans the links and lays out the
    // text. If it is already visible no show event follows. The list is hidden only afterwards, so
    // one of the two windows is always on the screen.
    show();
    m_app.setHourglass(false);
    list->hide();
}

// Returns 0 when the text was loaded and 1 when the record or its item is missing. The document is
// made before the view is cleared, so a failure leaves the old text standing.
int TForm2::renderInto(RichView* view, const LibraryText& text, const std::string& code) {
    const std::optional<std::string> record = text.record(code);
    auto doc = record ? ItemRenderer::renderItem(*record, code) : std::nullopt;
    if (!doc) {
        m_app.form1()->setStatus(QStringLiteral("Chyba v pozici!"));
        return 1;
    }
    view->clear();
    // An RTF item brings its own colours, which may be a word processor's black for paper; the
    // plain layout's are the program's.
    view->setReadableColours(doc->rtfItem);
    view->loadRtf(doc->document);
    view->format();
    return 0;
}

int TForm2::RenderLibraryItem(const std::string& code) {
    return renderInto(RichView1, m_app.library().libraryText, code);
}

// helpTarget is 0 except while showHelp() is loading a text, so a help entry opened from the list
// appears in the viewer itself.
int TForm2::RenderHelpText(const std::string& code) {
    RichView* target = helpTarget == 0 ? RichView1 : m_app.form16()->textView();
    return renderInto(target, m_app.library().helpText, code);
}

// Expects the bar to have been cleared by ShowSelectedItem(): it shows and fills only the parts
// this item has. m_info is kept because Label5Click() later chooses the help text by its tip
// number.
void TForm2::fillInfoBar() {
    const auto record = m_app.library().libraryText.record(m_currentItemCode);
    m_info =
        record ? ItemRenderer::readItemInfo(*record, m_currentItemCode) : ItemRenderer::ItemInfo{};
    if (m_info.isEmpty()) {
        LMDLImage2->hide();
        Label2->hide();
        return;
    }
    RichView1->resize(RichView1->width(), TextHeightWithBar);
    LMDLImage2->show();
    Label2->show();
    if (!m_info.maker.empty()) {
        setLabelText(Label4, QStringLiteral("Výrobce:"));
        // The note is added only to a maker that exists: maker "Abc" with note "XY" reads "Abc /
        // XY". A note alone shows nothing, and isEmpty() does not count it either.
        std::string maker = m_info.maker;
        if (!m_info.makerNote.empty())
            maker += " / " + m_info.makerNote;
        setLabelText(Label3, Cp1250::toQString(maker));
        Label3->show();
    } else {
        setLabelText(Label3, QString());
    }
    setLabelText(Label7, m_info.gameType.empty() ? QString() : Cp1250::toQString(m_info.gameType));
    if (!m_info.gameType.empty())
        setLabelText(Label6, QStringLiteral("Typ hry:"));
    // Tip numbers other than the three questions have no text to show: the tip stays hidden.
    static const char* const tips[] = {"Jak HEX cheatovat ?", "Jak debugovat ?",
                                       "Jak spouštět hru s parametry ?"};
    // The check also guards the array: tip 1 uses tips[0] and tip 3 uses tips[2].
    if (m_info.tipNumber >= 1 && m_info.tipNumber <= 3) {
        setLabelText(Label5, QString::fromUtf8(tips[m_info.tipNumber - 1]));
        // The tip is aligned to the right edge, so it must have its text and width first. A width
        // of 100 puts it at 607 - 100 = 507 and its caption at 482.
        Label5->move(TipRightEdge - Label5->width(), Label5->y());
        Label5->show();
        setLabelText(Label8, QStringLiteral("Tip:"));
        Label8->move(Label5->x() - 25, Label8->y());
    }
    // The labels are siblings of the picture and have to be stacked above it to be seen.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5),
                       static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7),
                       static_cast<QWidget*>(Label8)})
        w->raise();
}

void TForm2::HideInfoBar() {
    for (QWidget* w : {static_cast<QWidget*>(LMDLImage2), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label5)})
        w->hide();
    for (QLabel* l : {Label4, Label6, Label7, Label8})
        setLabelText(l, QString());
}

// To be called once the item is loaded, since the hits are positions in RichView1's present
// document. The first hit is selected at once, which gives nextTextHit() its starting point.
void TForm2::showTextHits(const SearchQuery& query) {
    m_textHits = TextHits::inDocument(*RichView1->document(), query);
    if (!m_textHits.empty()) {
        const TextHit& first = m_textHits.front();
        RichView1->select(int(first.start), int(first.start + first.length));
    }
}

// With hits at 10, 50 and 90 and the selection at 50, the next is 90, and after that 10 again.
// Without a selection the search starts from -1, so a hit at position 0 is found too. The hits
// must be in ascending order for this.
void TForm2::nextTextHit() {
    if (m_textHits.empty())
        return;
    // The first hit after the one selected; after the last, the first again.
    const int from = RichView1->selectionExists() ? RichView1->selection().selectionStart() : -1;
    auto next = std::find_if(m_textHits.begin(), m_textHits.end(),
                             [from](const TextHit& h) { return h.start > from; });
    if (next == m_textHits.end())
        next = m_textHits.begin();
    RichView1->select(int(next->start), int(next->start + next->length));
}

void TForm2::toggleFavourite() {
    if (!isVisible() || m_currentItemCode.empty())
        return;
    if (m_currentItemCode.front() == 'R') {
        showNote(QStringLiteral("Nápověda se do oblíbených nepřidává"));
        return;
    }
    // Kept under the name the viewer shows (a jump entry's target's own).
    const ItemIndex& index = m_app.library().index;
    const int i = m_app.form1()->selectedIndex();
    // The list's selection is trusted for the name only while its code is still the one shown
    // here; otherwise the bare code serves as the name.
    const std::string name = i >= 0 && i < index.count() && index.code(i) == m_currentItemCode
                                 ? ItemRenderer::composeTitle(index, i)
                                 : m_currentItemCode;
    QString text = m_app.toggleFavourite(m_currentItemCode, name)
                       ? QStringLiteral("Přidáno do oblíbených")
                       : QStringLiteral("Odebráno z oblíbených");
    const QString& error = m_app.kept().lastError();
    // The order matters: a refusal replaces the message, because nothing was added, while the two
    // later cases keep it and append why the change is not on the disk yet.
    if (m_app.kept().lastRefused())
        text = QStringLiteral("Nelze přidat do oblíbených: ") + error;
    else if (m_app.kept().waitsForOtherCopy())
        text += QStringLiteral(" – uloží se, jakmile jiná spuštěná kopie programu dokončí "
                               "ukládání");
    else if (!error.isEmpty())
        text += QStringLiteral(" – jen do konce běhu, nelze uložit: ") + error;
    showNote(text);
}

// The one place where the text size changes: it stores the value and applies it to the viewer and,
// if that window exists, to the help window. For 120 the note reads "Velikost textu: 120 %".
void TForm2::setTextZoom(int percent) {
    m_app.settings().textZoom = percent;
    RichView1->setZoom(percent);
    if (TForm16* help = m_app.form16())
        help->textView()->setZoom(percent);
    if (isVisible())
        showNote(QStringLiteral("Velikost textu: %1 %").arg(percent));
}

void TForm2::showNote(const QString& text) {
    // The colours are fetched for each note, so a change of scheme needs no handling of Label9 in
    // applyScheme().
    const ColourScheme& s = m_app.scheme();
    QPalette p = Label9->palette();
    p.setColor(QPalette::Window, s.colour(ColourScheme::F1lbpozadi));
    p.setColor(QPalette::WindowText, s.colour(ColourScheme::F2infdata));
    Label9->setPalette(p);
    Label9->setText(text);
    Label9->setAccessibleName(text);
    Label9->show();
    Label9->raise();
    m_noteShown.start();
}

QString TForm2::note() const {
    // Label9 keeps its last text after it is hidden, so visibility decides whether there is a
    // note.
    return Label9->isVisible() ? Label9->text() : QString();
}

// Returns whether a style changed, in which case the caller has to lay the text out again. Old
// links are cleared first, and both steps run whatever the first one returns.
bool TForm2::scanLinks(RichView* view) {
    // Only top items get links in the viewer; for the rest the style event keeps every style.
    const ItemIndex& index = m_app.library().index;
    const int i = m_app.form1()->selectedIndex();
    const bool top = i >= 0 && i < index.count() && isTopFlag(index.flag(i));
    TextStyleSheet& styles = view->styles();
    const Hypertext::StyleEvent event = [&styles, top](int style, bool link) {
        return top ? styles.linkVariant(style, link) : style;
    };
    const bool cleared = view->clearHypertext(event);
    const bool scanned = view->scanUrls(event);
    return cleared || scanned;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is not the program showing an item.
    if (event->spontaneous())
        return;
    if (m_app.settings().fullScreen != 1)
        WindowSetup::centreOver(this, m_app.form4());
    // The result is not needed here because format() follows in any case. Layout comes after the
    // scan, as a link variant may change the look of the text.
    scanLinks(RichView1);
    scrollTextToTop();
    RichView1->format();
    m_app.setHourglass(false);
    RichView1->setFocus();
    if (m_app.settings().autoScroll == 1)
        tmr.start();
}

// Leaving the viewer stops the automatic scrolling that showEvent() started and empties the list's
// quick search. A minimised window keeps both as they are.
void TForm2::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not left
    tmr.stop();
    m_app.form1()->quickSearch()->clear();
}

// The list is shown before the viewer is hidden, the reverse of the end of ShowSelectedItem().
void TForm2::backToList() {
    m_app.form1()->show();
    hide();
}

void TForm2::closeEvent(QCloseEvent* event) {
    m_app.form1()->quickSearch()->clear();
    backToList();
    event->ignore(); // hidden, not closed: the window lives for the whole run
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        event->text() == QStringLiteral("'") ||
        (key == Qt::Key_S && event->modifiers() & Qt::ControlModifier)) {
        backToList();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::RichView1KeyPress(QChar ch) {
    m_app.form1()->quickSearch()->clear();
    const char16_t c = ch.unicode();
    // Character codes: apostrophe, Ctrl+S, Esc and Return, matching the keys in keyPressEvent().
    // close() ends in closeEvent(), which only returns to the list. Any other character still
    // empties the quick search.
    if (c == 39 || c == 19 || c == 27 || c == 13)
        close();
}

// Serves the links of both the viewer and the help window. What may be opened is decided in
// LinkTarget::resolve(); this method only carries out the result. A refusal without a reason is
// silent.
void TForm2::followLink(const QString& linkText) {
    const LinkTarget target = LinkTarget::resolve(linkText);
    Desktop& desktop = m_app.desktop();
    switch (target.action) {
    case LinkTarget::Action::Open:
        desktop.openUrl(target.url);
        return;
    case LinkTarget::Action::OpenIfHandled:
        if (desktop.hasHandler(target.url.scheme())) {
            desktop.openUrl(target.url);
        } else {
            // Both values go into one arg() call, so a "%1" or "%2" inside the link's own text is
            // not taken for a placeholder.
            m_app.showMessage(this, QStringLiteral("Pro odkazy typu „%1:“ není v systému nastaven "
                                                   "žádný program.\n\n%2")
                                        .arg(target.url.scheme(), linkText));
        }
        return;
    case LinkTarget::Action::Refuse:
        if (!target.reason.isEmpty())
            m_app.showMessage(this, target.reason);
        return;
    }
}

// Loads a help text into the help window and waits until it is closed. The title is set before
// placeTitle() measures it, and a text that cannot be found means the window is not opened.
void TForm2::showHelp(const QString& title, const std::string& code) {
    TForm16* help = m_app.form16();
    help->scrollTextToTop();
    helpTarget = 1;
    help->setTitle(title);
    const int missing = RenderHelpText(code);
    // Reset before the early return and before exec(), whose event loop lets other code run: a
    // value left at 1 would send the next help entry to the wrong view.
    helpTarget = 0;
    if (missing)
        return;
    help->placeTitle();
    help->exec();
}

void TForm2::Label3Click() {
    showHelp(QStringLiteral("WWW adresy nejen na výrobce her"), "R207");
}

void TForm2::Label5Click() {
    // The numbers follow the tips array in fillInfoBar(), and each title here repeats the text of
    // that tip.
    switch (m_info.tipNumber) {
    case 1:
        showHelp(QStringLiteral("Jak HEX cheatovat ?"), "R000");
        break;
    case 2:
        showHelp(QStringLiteral("Jak debugovat ?"), "R001");
        break;
    case 3:
        showHelp(QStringLiteral("Jak spouštět hru s parametry ?"), "R002");
        break;
    default:
        break; // no help text belongs to other tips
    }
}

void TForm2::LMDLImage2MouseDown(const QPoint& pos, Qt::MouseButton button) {
    if (m_app.settings().infoBar != 1 || button != Qt::LeftButton)
        return;
    // A small area in the picture's own coordinates, x 8 to 15 and y 4 to 13, works as the button
    // that puts the bar away.
    if (pos.x() > 7 && pos.x() < 16 && pos.y() > 3 && pos.y() < 14) {
        HideInfoBar();
        m_app.setHourglass(false);
    }
}

// Passing nullptr removes the hover underline from both links. A link with the keyboard focus
// stays underlined so that its place remains visible.
void TForm2::underlineInfoLinks(QLabel* over) {
    for (QLabel* l : {Label3, Label5}) {
        QFont f = l->font();
        f.setUnderline(l == over || l->hasFocus());
        l->setFont(f);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        underlineInfoLinks(watched == Label3 || watched == Label5 ? static_cast<QLabel*>(watched)
                                                                  : nullptr);
    }
    const bool onLink = watched == Label3 || watched == Label5;
    const QEvent::Type type = event->type();
    // Returning true keeps these events from the link itself as well, so a mouse click is answered
    // here once, and the link's activated signal is left to other ways of using it.
    if (onLink && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                   type == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* link = static_cast<QLabel*>(watched);
        // A left click on the link opens its help; no button's press goes on to the panel
        // beneath, where the right one would leave the viewer.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            link->isVisible() && link->rect().contains(mouse->position().toPoint())) {
            if (link == Label3)
                Label3Click();
            else
                Label5Click();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::LMDMMButton4Click() {
    // A selection is offered as the text to find, but only up to its first line break. Without a
    // selection the dialog keeps what it had.
    if (RichView1->selectionExists()) {
        QString text = RichView1->selectedText();
        const qsizetype lineEnd = text.indexOf(u'\n');
        if (lineEnd >= 0)
            text.truncate(lineEnd);
        fd2->setFindText(text);
    }
    fd2->show();
    fd2->raise();
    fd2->activateWindow();
}

void TForm2::fd2Find() {
    if (!RichView1->searchText(fd2->findText(), fd2->matchCase(), fd2->wholeWord(), fd2->down())) {
        // The message belongs to the find dialog, which stays open over the viewer, so it appears
        // in front of it.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Hledání"),
                        QStringLiteral("Text nenalezen"), QMessageBox::Ok, fd2);
        box.exec();
    }
}

// Opens an entry through the list: it sets the selection first, since that is all the list's
// handler has to go by. The viewer is already visible and gets no show event, so the text is laid
// out and repainted here.
void TForm2::stepTo(int index) {
    TForm1* list = m_app.form1();
    if (index < 0)
        list->itemList()->selectionModel()->clear();
    else
        list->selectIndex(index);
    list->ListBox1DblClick();
    RichView1->format();
    RichView1->viewport()->update();
}

void TForm2::LMDMMButton5Click() {
    const int s = m_app.form1()->selectedIndex();
    if (s < 0 || s >= m_app.library().index.count())
        return;
    stepTo(s - 1); // from the first entry: none selected, and the first is shown again
}

void TForm2::LMDMMButton6Click() {
    const int s = m_app.form1()->selectedIndex();
    const int count = m_app.library().index.count();
    if (s < 0 || s >= count)
        return;
    stepTo(s + 1 < count ? s + 1 : s); // past the last entry the list keeps the last one
}

void TForm2::LMDMMButton7Click() {
    const int help = m_app.library().counters.helpEntryCount;
    const int n = m_app.library().index.count() - 1 - help;
    if (n < 0)
        return; // no own items after the help entries
    // A new generator is seeded on every click, so the pick depends only on randomSeed().
    std::minstd_rand generator(m_app.desktop().randomSeed());
    // The test for 0 avoids a division by zero. With 11 entries, 10 of them help, n is 0 and entry
    // 10 is opened; with 10 entries n is -1 and the method has already returned.
    const int r = n == 0 ? 0 : int(generator() % unsigned(n));
    stepTo(help + r);
}

// Moves one pixel per tick, about 60 a second at 16 ms, and starts again from the top at the end.
// A text that fits the window has a maximum of 0 and stays where it is.
void TForm2::tmrTimer() {
    if (m_app.settings().autoScroll != 1)
        return;
    const int pos = RichView1->verticalScrollPosition();
    if (pos >= RichView1->maxVerticalScrollPosition())
        RichView1->setVerticalScrollPosition(0);
    else
        RichView1->setVerticalScrollPosition(pos + 1);
}

void TForm2::LMDMMButton3Click() {
    m_app.desktop().pageSetupDialog(m_app.printer(), this);
}

void TForm2::FormatForPrinting() {
    m_app.setHourglass(true);
    RVPrint1->assignSource(RichView1);
    RVPrint1->formatPages(m_app.printer());
    m_app.setHourglass(false);
}

// Prepares a black copy of the styles, asks for the printer settings and prints with the page
// header. It can return early with the view still altered, so its caller must run
// restoreAfterPrinting() afterwards.
void TForm2::Tisk() {
    QPrinter& printer = m_app.printer();
    // This first layout is needed for the page count that the print dialog offers as its range.
    FormatForPrinting();
    if (RichView1->isEmpty())
        return;
    // Saved before the colours are overwritten; restoreAfterPrinting() puts this copy back.
    m_stylesBeforePrinting = RichView1->styles();
    RichView1->styles().setAllColours(Qt::black);
    RichView1->applyStyles();
    const int pages = RVPrint1->pagesCount();
    printer.setFromTo(1, pages);
    if (!m_app.desktop().printDialog(printer, pages, this))
        return;
    RichView1->setBackgroundStyle(RichView::BackgroundStyle::None);
    RichView1->format();
    // Laid out again because the dialog may have changed the paper or its orientation, and with
    // them the page breaks. The header takes its page count from this second layout.
    FormatForPrinting();

    PrintHeader header;
    const int i = m_app.form1()->selectedIndex();
    header.itemName = i >= 0 ? Cp1250::toQString(m_app.library().index.name(i)) : QString();
    header.windowTitle = m_app.windowTitle();
    header.nameFont = styleFont(RichView1->styles(), 0);
    header.titleFont = styleFont(RichView1->styles(), 2);
    header.picture = BuiltInPictures::named(u"VEXPRN");
    header.pageCount = RVPrint1->pagesCount();
    // The callback holds a reference to the local header, so it is taken away again at the end of
    // this method, before the header is gone.
    RVPrint1->setPagePrepaint(
        [&header](QPainter& p, int page, const QRect& area) { header.draw(p, page, area); });
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    RichView1->setBackgroundColour(Qt::white);
    if (printer.printRange() == QPrinter::AllPages)
        RVPrint1->print(printer, QStringLiteral("Brindlemar"), copies, collate);
    else if (printer.printRange() == QPrinter::PageRange)
        RVPrint1->printPages(printer, printer.fromPage(), printer.toPage(),
                             QStringLiteral("Brindlemar"), copies, collate);
    RichView1->setBackgroundColour(Qt::black);
    RVPrint1->setPagePrepaint({});
}

// The restoring runs however printing ended: done, cancelled in the dialog or with nothing to
// print.
void TForm2::LMDMMButton2Click() {
    Tisk();
    restoreAfterPrinting();
}

void TForm2::restoreAfterPrinting() {
    // The style sheet gets its colours back first, so rendering the item again shows text
    // without colours of its own in the light default and not in the black of printing.
    if (m_stylesBeforePrinting) {
        RichView1->styles() = *m_stylesBeforePrinting;
        m_stylesBeforePrinting.reset();
    }
    ShowSelectedItem();
    RichView1->setBackgroundStyle(RichView::BackgroundStyle::Centered);
    RichView1->setBackgroundColour(Qt::black);
    // ShowSelectedItem() has loaded the text afresh, and with the window still visible showEvent()
    // does not run, so the links have to be found again here.
    if (scanLinks(RichView1))
        RichView1->format();
    m_app.setHourglass(false);
    scrollTextToTop();
    RichView1->viewport()->update();
}
