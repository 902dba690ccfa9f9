/*
 * Runs the item list window: the open library's entries, a box that finds them by their first
 * letters, labels about the library, a news ticker and a row of picture buttons. The constructor
 * builds the controls, after which eventFilter receives the key and mouse events of the watched
 * ones and hands them to small handlers. The list's selection is the state they share: typing and
 * the movement keys change it through selectIndex, and showSelectedItem then has the viewer show
 * an item. setLibraryLabels goes with a change of the library's index, since it also resets the
 * model and the selection. Leaving hides the window and shows the main menu again.
 */
#include "itemlist/mordle1.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "appearance/Unit5.h"
#include "extras/Unit10.h"
#include "extras/Unit14.h"
#include "extras/Unit15.h"
#include "itemlist/ItemDelegate.h"
#include "itemlist/ItemListModel.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/Unit24.h"
#include "library/Cp1250.h"
#include "library/ItemSearch.h"
#include "update/ApplyUpdate.h"
#include "viewer/mordle2.h"
#include "widgets/Accessibility.h"
#include "widgets/LinkText.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/ScrollingText.h"
#include "widgets/SkinFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>

// The keywords must be written in lower case without diacritics: actOnKeyword lowers just A to Z
// before it compares, so an entry with a capital could never match. They must also fit the 20
// characters Edit1 accepts; the longest here has 19.
const QStringList TForm1::PictureKeywords = {QStringLiteral("vantrelsoft"),
                                             QStringLiteral("brindlemarnavzdycky")};
const QStringList TForm1::FireKeywords = {QStringLiteral("ohen")};
const QStringList TForm1::GhostKeywords = {QStringLiteral("strasi"), QStringLiteral("prizrakhlida"),
                                           QStringLiteral("duchovehrace"),
                                           QStringLiteral("ghostmordle")};

namespace {

const QString kNews = QStringLiteral(
    "Vítejte v programu Vantrel's Brindlemar, vašem archivu cheatů, návodů, easter eggů a vtipů "
    "ze světa počítačových her!  Novinky, aktualizace knihoven a další knihovny zdarma ke "
    "stažení najdete na oficiálních stránkách vantrel.example.  Dotazy, nápady a vlastní "
    "cheaty nám posílejte přes sekci Kontakt.  Děkujeme, že hrajete s námi!");

// Sets up a label at a fixed place. A caller that needs a subclass, such as the statistics link,
// passes its own object in `label`, which must already have its parent; otherwise a plain QLabel
// is made in `parent`.
QLabel* makeLabel(const QString& text, const char* name, QPoint at, const QColor& colour,
                  QWidget* parent, bool bold = false, QLabel* label = nullptr) {
    if (!label)
        label = new QLabel(parent);
    // Plain before the text comes: a text that might be markup would otherwise get a whole
    // rich-text document behind it.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QString::fromLatin1(name));
    WindowSetup::setPixelFont(label, "Arial", 12, bold);
    WindowSetup::colourLabel(label, colour);
    // The size depends on both text and font, so this comes after the two are set. A later change
    // of text needs it again, as in setLibraryLabels.
    WindowSetup::sizeToText(label);
    label->move(at);
    return label;
}

// Starts from the label's own font, so size and weight stay and the underline alone changes.
// Passing false also removes an underline left by the hover look.
void setLabelColour(QLabel* label, const QColor& colour, bool underline) {
    QFont f = label->font();
    f.setUnderline(underline);
    label->setFont(f);
    WindowSetup::colourLabel(label, colour);
}

} // namespace

TForm1::TForm1(Brindlemar& app) : QWidget(nullptr), m_app(app) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Vantrels Brindlemar"));
    WindowSetup::fixClientSize(this, 633, 425);
    WindowSetup::setBackground(this, Qt::black);
    // The controls must exist before the rest of the constructor, which starts the ticker, clears
    // the edit and connects slots that reach into them.
    buildControls();
    WindowSetup::centreOver(this, nullptr);
    SeSkinForm1 = new SkinFrame(this);
    // FormCreate
    if (m_app.settings().readOnChoice == 0)
        m_app.library().loadHelpLibrary(m_app.filePath("texty.vex"), {});
    // Full screen does without the skin's frame, and the window goes borderless with it.
    if (m_app.settings().fullScreen == 1) {
        SeSkinForm1->setActive(false);
        SeSkinForm1->setBorderless(true);
    }
    LMDScrollText1->start();
    Edit1->clear();
    connect(&m_app, &Brindlemar::schemeChanged, this, &TForm1::applyScheme);
    connect(&m_app, &Brindlemar::favouritesChanged, this, &TForm1::showFavourites);
}

TForm1::~TForm1() = default;

// Builds the controls in dependency order. The tab chain and the hover hooks take the member
// pointers as they are at that moment, so whatever they list has to be created before them.
void TForm1::buildControls() {
    LMDBackPanel1 = new PicturePanel(&m_app.pictures(), 1, this);
    LMDBackPanel1->setObjectName(QStringLiteral("LMDBackPanel1"));
    // Larger than the 633 by 425 client area, so the panel covers the window completely and is the
    // parent of the visible controls.
    LMDBackPanel1->setGeometry(0, 0, 640, 480);

    LMDLImage4 = new PictureImage(&m_app.pictures(), 30, LMDBackPanel1);
    LMDLImage4->setObjectName(QStringLiteral("LMDLImage4"));
    LMDLImage4->setGeometry(16, 37, 289, 376);

    m_model = new ItemListModel(m_app.library().index, this);
    ListBox1 = new QListView(LMDBackPanel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(24, 45, 273, 360);
    ListBox1->setModel(m_model);
    ListBox1->setItemDelegate(new ItemDelegate(m_app.scheme(), ListBox1));
    // Lets the view measure one entry and use its height for all, which holds as long as the
    // delegate gives every row the same size.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WindowSetup::setPixelFont(ListBox1, "Arial", 12);
    QPalette lp = ListBox1->palette();
    lp.setColor(QPalette::Base, m_app.scheme().colour(ColourScheme::F1lbpozadi));
    lp.setColor(QPalette::Text, m_app.scheme().colour(ColourScheme::F1polo1));
    lp.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    lp.setColor(QPalette::HighlightedText, Qt::white);
    ListBox1->setPalette(lp);
    // Key presses reach the list itself, while mouse events go to its viewport; that is why both
    // carry the filter.
    ListBox1->installEventFilter(this);
    ListBox1->setAccessibleName(QStringLiteral("Seznam položek"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Položku otevřete dvojitým poklepáním nebo klávesou Enter"));
    // A double click anywhere in the list, below its last entry too, shows the selected item.
    ListBox1->viewport()->installEventFilter(this);

    LMDLImage3 = new PictureImage(LMDBackPanel1);
    LMDLImage3->setObjectName(QStringLiteral("LMDLImage3"));
    LMDLImage3->setImageFile(BuiltInPictures::namedFile(u"itemlist-title"));
    LMDLImage3->setGeometry(312, 30, 305, 139);
    // Passes on the buttons held rather than the one pressed, since the handler decides by the
    // full set.
    connect(LMDLImage3, &PictureImage::mousePressed, this,
            [this](const QPoint& pos, Qt::MouseButton, Qt::MouseButtons held) {
                LMDLImage3MouseDown(pos, held);
            });
    LMDLImage5 = new PictureImage(&m_app.pictures(), 31, LMDBackPanel1);
    LMDLImage5->setObjectName(QStringLiteral("LMDLImage5"));
    LMDLImage5->setGeometry(312, 174, 305, 6);
    LMDLImage6 = new PictureImage(&m_app.pictures(), 32, LMDBackPanel1);
    LMDLImage6->setObjectName(QStringLiteral("LMDLImage6"));
    LMDLImage6->setGeometry(312, 246, 305, 6);
    LMDLImage7 = new PictureImage(&m_app.pictures(), 33, LMDBackPanel1);
    LMDLImage7->setObjectName(QStringLiteral("LMDLImage7"));
    LMDLImage7->setGeometry(569, 371, 48, 48);

    buildLabels();
    buildButtons();
    // Reading order: the list, then the right-hand column from the top.
    WindowSetup::setTabChain({ListBox1, Label11, Edit1, LMDMMButton1, LMDMMButton2, LMDMMButton3,
                              LMDMMButton4, LMDMMButton6, LMDMMButton5});

    LMDLImage1 = new PictureImage(LMDBackPanel1);
    LMDLImage1->setObjectName(QStringLiteral("LMDLImage1"));
    LMDLImage1->setImageFile(BuiltInPictures::namedFile(u"hidden1"));
    LMDLImage1->setGeometry(330, 55, 120, 90);
    LMDLImage2 = new PictureImage(LMDBackPanel1);
    LMDLImage2->setObjectName(QStringLiteral("LMDLImage2"));
    LMDLImage2->setImageFile(BuiltInPictures::namedFile(u"hidden2"));
    LMDLImage2->setGeometry(478, 55, 120, 90);
    Image2 = new PictureImage(LMDBackPanel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setImageFile(BuiltInPictures::namedFile(u"keyword"));
    Image2->setGeometry(562, 313, 61, 62);
    // They stay hidden until a keyword or the presses on the title picture show them; FormPaint
    // hides them again.
    for (PictureImage* hidden : {LMDLImage1, LMDLImage2, Image2})
        hidden->hide();

    auto* Action1 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(Action1, &QShortcut::activated, this, &TForm1::OpenFindDialog);
    auto* textSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
    connect(textSearch, &QShortcut::activated, this, &TForm1::OpenTextSearch);
    // Last, because the list of hooked widgets includes Image2 and the buttons, and each entry is
    // dereferenced.
    hookHoverHandlers();
}

void TForm1::buildLabels() {
    const ColourScheme& s = m_app.scheme();
    QWidget* p = LMDBackPanel1;
    Label7 = makeLabel(QStringLiteral("Aktuální knihovna:"), "Label7", {318, 186},
                       s.colour(ColourScheme::F1statistext), p);
    Label9 = makeLabel(QString(), "Label9", {440, 186}, s.colour(ColourScheme::F1statisudaje), p);
    Label8 = makeLabel(QStringLiteral("Počet položek:"), "Label8", {318, 205},
                       s.colour(ColourScheme::F1statistext), p);
    Label10 = makeLabel(QString(), "Label10", {440, 205}, s.colour(ColourScheme::F1statisudaje), p);
    Label10->setToolTip(QStringLiteral("Celkový počet položek"));
    // Made here and handed to makeLabel, so that Label11 is a LinkText and its activated signal
    // can be connected below.
    auto* statistics = new LinkText(p);
    Label11 = makeLabel(QStringLiteral("> statistika <"), "Label11", {318, 224},
                        s.colour(ColourScheme::F1statistext), p, false, statistics);
    Label11->setCursor(Qt::PointingHandCursor);
    Label11->setToolTip(QStringLiteral("Zobrazí přehlednou statistiku položek"));
    Label11->installEventFilter(this);
    Label11->setAccessibleDescription(Label11->toolTip());
    connect(statistics, &LinkText::activated, this, &TForm1::Label11Click);

    // The black shadow of Label5, one pixel to the right and one down. It is created first because
    // later siblings are drawn above earlier ones; the other way round it would cover the coloured
    // text.
    Label6 = makeLabel(QStringLiteral("Hledač:"), "Label6", {319, 262}, Qt::black, p, true);
    Label5 = makeLabel(QStringLiteral("Hledač:"), "Label5", {318, 261},
                       s.colour(ColourScheme::F1hlpopisek), p, true);
    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(376, 261, 195, 17);
    Edit1->setFrame(false);
    // Must not fall below the longest entry of the keyword lists, or that word could no longer be
    // typed.
    Edit1->setMaxLength(20);
    WindowSetup::setPixelFont(Edit1, "Arial", 12);
    WindowSetup::colourEdit(Edit1, s.colour(ColourScheme::F1hlpozadi),
                            s.colour(ColourScheme::F1hltext), false);
    Edit1->setToolTip(QStringLiteral("Rychlé hledání podle úvodních písmen"));
    Edit1->setAccessibleName(QStringLiteral("Hledač"));
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);

    Label1 = makeLabel(QString(), "Label1", {318, 285}, Qt::yellow, p, true);
    // makeLabel has just sized the label to an empty text. The fixed width gives later messages
    // their room, so setStatus need not resize it.
    Label1->setFixedWidth(295);

    LMDScrollText1 = new ScrollingText(p);
    LMDScrollText1->setObjectName(QStringLiteral("LMDScrollText1"));
    LMDScrollText1->setGeometry(312, 304, 305, 18);
    LMDScrollText1->setText(kNews);
    LMDScrollText1->setTextColour(s.colour(ColourScheme::F1scrolltext));
    LMDScrollText1->setBackgroundColour(s.colour(ColourScheme::F1scrollpozadi));
    WindowSetup::setPixelFont(LMDScrollText1, "Arial", 12);

    const QString years = QStringLiteral("Vantrel's Brindlemar © 2025–2026 Vantrel");
    // Two black copies lie beneath the coloured text: one a pixel to the right and one down, the
    // other a pixel to the left. As with Label6, being created earlier puts them below.
    Label3 = makeLabel(years, "Label3", {320, 397}, Qt::black, p);
    Label4 = makeLabel(years, "Label4", {318, 396}, Qt::black, p);
    rok = makeLabel(years, "rok", {319, 396}, s.colour(ColourScheme::F1rok), p);
    // All three leave makeLabel with a 12 pixel font and must change together, or the shadows
    // would no longer match the letters above them.
    for (QLabel* l : {Label3, Label4, rok})
        WindowSetup::setPixelFont(l, "Arial", 11);
    // The black copies are shadows: a text is heard once.
    for (QLabel* shadow : {Label3, Label4, Label6})
        Accessibility::markDecorative(shadow);
}

// Creates the buttons from a table whose order is their order on screen, left to right, so
// LMDMMButton6 stands before LMDMMButton5. Each row holds the address of a member pointer, which
// the loop fills. Rows with a null click are connected after the loop, because their actions are
// not a plain call of a method of this window.
void TForm1::buildButtons() {
    const struct {
        PictureButton** button;
        const char* name;
        ImageList* list;
        int normal;
        int hover;
        const char* hint;
        const char* spokenName; // for assistive tools; the picture says it to the eye
        void (TForm1::*click)();
    } buttons[] = {
        {&LMDMMButton1, "LMDMMButton1", &m_app.pictures(), 2, 3,
         "Kdo a kdy tento program spáchal :-)", "O programu", nullptr},
        {&LMDMMButton2, "LMDMMButton2", &m_app.pictures(), 5, 6, "Nastavení grafického pozadí",
         "Vzhled", nullptr},
        {&LMDMMButton3, "LMDMMButton3", &m_app.pictures(), 7, 8, "Hledání v seznamu položek",
         "Hledat", &TForm1::OpenFindDialog},
        {&LMDMMButton4, "LMDMMButton4", &m_app.pictures(), 9, 10,
         "Aktualizace pomocí updatovacích souborů", "Aktualizace", nullptr},
        {&LMDMMButton6, "LMDMMButton6", &m_app.pictures2(), 0, 1,
         "Zobrazí jen položky určité kategorie", "Filtr", &TForm1::LMDMMButton6Click},
        {&LMDMMButton5, "LMDMMButton5", &m_app.pictures(), 11, 12, "Zpět do hlavního menu", "Zpět",
         &TForm1::leaveItemList},
    };
    // Each button is 48 wide and the step is 51, which leaves gaps of 3: the buttons start at 312,
    // 363, 414, 465, 516 and 567, and the last ends at 615.
    int x = 312;
    for (const auto& b : buttons) {
        auto* button = new PictureButton(LMDBackPanel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFaces(b.list, b.normal, b.hover);
        // The hints and spoken names hold Czech letters and need UTF-8; the object names are plain
        // ASCII.
        button->setHint(QString::fromUtf8(b.hint));
        button->setAccessibleName(QString::fromUtf8(b.spokenName));
        button->setGeometry(x, 327, 48, 48);
        x += 51;
        if (b.click)
            connect(button, &PictureButton::clicked, this, b.click);
        *b.button = button;
    }
    connect(LMDMMButton1, &PictureButton::clicked, this, [this] {
        // exec returns only when the dialog has closed, so the credits have to be restarted before
        // it.
        m_app.form10()->restartCredits();
        m_app.form10()->exec();
    });
    connect(LMDMMButton2, &PictureButton::clicked, this, [this] {
        // Refreshed before exec for the same reason: afterwards the dialog would already be gone.
        m_app.form5()->FileListBox1Update();
        m_app.form5()->exec();
    });
    connect(LMDMMButton4, &PictureButton::clicked, this, [this] { ApplyUpdate(m_app); });
}

// Only these controls take the link's hover look away: the back panel that fills the window
// and the list do not, so the look stays until the pointer reaches one of them.
void TForm1::hookHoverHandlers() {
    // These pointers are compared with the watched object in takesLinkHoverAway. A new control
    // that should end the link's hover look has to be added here, after it has been created.
    m_linkPlainOver = {this,         LMDScrollText1, Label7,       Label8,       Label9, Label10,
                       LMDMMButton1, LMDMMButton2,   LMDMMButton3, LMDMMButton6, Image2, LMDLImage3,
                       LMDLImage6,   LMDLImage7,     LMDMMButton4, LMDMMButton5};
    for (QWidget* w : m_linkPlainOver) {
        // Without tracking, a widget gets mouse moves only while a button is held down.
        w->setMouseTracking(true);
        // The window is in the list too and so filters its own events, which brings key presses
        // sent to the window itself to eventFilter as well.
        w->installEventFilter(this);
    }
    // Its event filter was installed in buildLabels, so only the tracking is set here.
    Label11->setMouseTracking(true);
}

// Recolours the existing controls after a change of scheme. The black shadows and the yellow
// status label keep their fixed colours. Label11 goes back to its plain look even under the
// pointer, until the next mouse move or enter event over it.
void TForm1::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    // Starting from the present palette keeps the highlight colours set in buildControls.
    QPalette lp = ListBox1->palette();
    lp.setColor(QPalette::Base, s.colour(ColourScheme::F1lbpozadi));
    lp.setColor(QPalette::Text, s.colour(ColourScheme::F1polo1));
    ListBox1->setPalette(lp);
    ListBox1->viewport()->update(); // the entries draw with the scheme
    WindowSetup::colourEdit(Edit1, s.colour(ColourScheme::F1hlpozadi),
                            s.colour(ColourScheme::F1hltext), false);
    setLabelColour(Label5, s.colour(ColourScheme::F1hlpopisek), false);
    for (QLabel* l : {Label7, Label8, Label11})
        setLabelColour(l, s.colour(ColourScheme::F1statistext), false);
    for (QLabel* l : {Label9, Label10})
        setLabelColour(l, s.colour(ColourScheme::F1statisudaje), false);
    setLabelColour(rok, s.colour(ColourScheme::F1rok), false);
    LMDScrollText1->setTextColour(s.colour(ColourScheme::F1scrolltext));
    LMDScrollText1->setBackgroundColour(s.colour(ColourScheme::F1scrollpozadi));

    const SkinSettings& keys = m_app.skinSettings();
    // Pairs each picture with its number in the skin settings. The numbers are not those of the
    // control names: LMDLImage7 has 4 and LMDLImage6 has 5.
    const std::pair<PictureImage*, int> pictures[] = {
        {LMDLImage4, 2}, {LMDLImage5, 3}, {LMDLImage7, 4}, {LMDLImage6, 5}};
    for (const auto& [picture, im] : pictures)
        picture->setTransparent(keys.picture(im));
    // Here too the numbers part from the names: 4 belongs to LMDMMButton6, 5 to LMDMMButton4 and 6
    // to LMDMMButton5.
    const std::pair<PictureButton*, int> buttons[] = {{LMDMMButton1, 1}, {LMDMMButton2, 2},
                                                      {LMDMMButton3, 3}, {LMDMMButton4, 5},
                                                      {LMDMMButton5, 6}, {LMDMMButton6, 4}};
    for (const auto& [button, bt] : buttons)
        button->setTransparent(keys.button(bt));
}

void TForm1::startNews() {
    LMDScrollText1->show();
    LMDScrollText1->start();
}

// To be called once the library's index holds its new entries, because it ends by resetting the
// model built on that index. The labels are in no layout and have to be resized by hand after each
// new text.
void TForm1::setLibraryLabels(const QString& nameAndVersion, int itemTotal) {
    Label9->setText(nameAndVersion);
    WindowSetup::sizeToText(Label9);
    Label10->setText(QString::number(itemTotal));
    WindowSetup::sizeToText(Label10);
    indexReplaced();
}

void TForm1::setStatus(const QString& text) {
    Label1->setText(text);
}

QString TForm1::status() const {
    return Label1->text();
}

// Gives the selected row, or -1 when nothing is selected. The list allows a single selection, so
// the first entry is the whole of it.
int TForm1::selectedIndex() const {
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// A row outside the list is ignored and the selection stays. The key handler relies on this: End
// in an empty list asks for row -1.
void TForm1::selectIndex(int i) {
    if (i < 0 || i >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(i);
    // Sets the current row together with the selection, so that arrow keys pressed in the list
    // itself go on from here.
    ListBox1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListBox1->scrollTo(index);
}

// The selection is cleared along with the model, since an old row number could now stand for
// another item; selectedIndex gives -1 afterwards.
void TForm1::indexReplaced() {
    m_model->indexReplaced();
    ListBox1->selectionModel()->clear();
}

// Asks for the chosen library each time it runs, on every show and on favouritesChanged, so the
// marks belong to the library chosen at that moment.
void TForm1::showFavourites() {
    m_model->setFavourites(m_app.kept().favouriteCodesIn(m_app.libraryOfChoice()));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showFavourites();
    FormPaint();
    // Puts the user straight into the search box, from where the list can be moved as well.
    Edit1->setFocus();
}

void TForm1::changeEvent(QEvent* event) {
    // Coming back from a dialog repaints the whole window, which ends the secret pictures.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormPaint();
    QWidget::changeEvent(event);
}

// Paints nothing itself: it hides the three secret pictures. It leaves hiddenPictureArmed alone,
// so an armed trick outlasts a visit to a dialog.
void TForm1::FormPaint() {
    LMDLImage1->hide();
    LMDLImage2->hide();
    Image2->hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
    leaveItemList();
    event->accept();
}

// The back button, Esc and closing the window all end here. The main menu is shown before this
// window hides, so there is no moment with neither on screen.
void TForm1::leaveItemList() {
    m_app.library().releaseLibraryText();
    m_app.form4()->show();
    m_app.form21()->resetStates();
    hide();
}

void TForm1::Edit1Change(const QString& text) {
    // The box is also emptied by the program, after a movement key or when the focus moves on.
    // Returning here keeps the row the user has reached.
    if (text.isEmpty())
        return;
    // The index is searched by Windows-1250 bytes, so the typed text is converted first.
    const auto prefix = Cp1250::fromQString(text);
    if (!prefix)
        return; // a character no name can hold
    const int hit = ItemSearch::quickSearch(m_app.library().index, *prefix);
    // With no hit the selection stays on the last match instead of being cleared.
    if (hit >= 0)
        selectIndex(hit);
}

// Focus that leaves with the window (another window or a dialog comes to the front, the window
// is minimised) has not moved to another control of this window.
bool TForm1::focusMovedWithinWindow(const QEvent* event) {
    // The cast is unchecked: call this for focus events only, as eventFilter does after testing
    // the type.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // The popup reason covers the edit's own context menu, so opening it does not wipe the typed
    // text.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool TForm1::takesLinkHoverAway(const QObject* watched) const {
    return std::any_of(m_linkPlainOver.begin(), m_linkPlainOver.end(),
                       [watched](const QWidget* w) { return w == watched; });
}

// Takes the events of all watched widgets. Esc and the keys that a handler reports as used return
// true and go no further. The focus and mouse branches just add their effect and fall through, so
// the widget still gets its event.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) { // the window sees Esc first
            leaveItemList();
            return true;
        }
        if (watched == Edit1)
            return Edit1KeyDown(key);
        if (watched == ListBox1)
            return ListBox1KeyDown(key);
    }
    if (watched == Edit1 && type == QEvent::FocusOut && focusMovedWithinWindow(event))
        Edit1->clear();
    // Left button only; the event then goes on to the view as usual.
    if (watched == ListBox1->viewport() && type == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ListBox1DblClick();
    // A press taken off the link before its release is no click.
    if (watched == Label11 && type == QEvent::MouseButtonRelease) {
        // The widget that took the press also gets the release, wherever the pointer is by then,
        // so the position has to be tested against the label.
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton &&
            Label11->rect().contains(release->position().toPoint()))
            Label11Click();
    }
    const bool overLink = watched == Label11;
    if ((type == QEvent::MouseMove || type == QEvent::Enter) &&
        (overLink || takesLinkHoverAway(watched))) {
        // The underline stays while the link has the keyboard focus, even after the pointer has
        // moved on to another control.
        setLabelColour(Label11,
                       m_app.scheme().colour(overLink ? ColourScheme::F1statisudaje
                                                      : ColourScheme::F1statistext),
                       overLink || Label11->hasFocus());
        if (watched == LMDMMButton4 || watched == LMDMMButton5)
            setCursor(Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the list's selection while the focus stays in the box, so Home and End work on the list
// and not on the text cursor. With nothing selected s is -1: Down then picks row 0, and Up does
// nothing.
bool TForm1::Edit1KeyDown(QKeyEvent* event) {
    const int c = m_model->rowCount();
    const int s = selectedIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A keyword takes precedence and opens no item. The text stays in the box in both cases.
        if (!actOnKeyword(Edit1->text()))
            showSelectedItem();
        return true;
    case Qt::Key_Up:
        if (s > 0)
            selectIndex(s - 1);
        break;
    case Qt::Key_Down:
        if (s < c - 1)
            selectIndex(s + 1);
        break;
    case Qt::Key_PageUp:
        // Goes up 23 rows, and on to the top if fewer than 23 would remain above. The second test
        // reads the selection anew: from row 50 it lands on 27 and stays, from row 30 it lands on
        // 7 and goes on to 0.
        if (s >= 23)
            selectIndex(s - 23);
        if (selectedIndex() < 23)
            selectIndex(0);
        break;
    case Qt::Key_PageDown:
        // The counterpart downwards, with a jump to the end once the new row is above c - 23. With
        // 100 items, row 10 leads to 33, which stays; row 60 leads to 83, which is more than 77,
        // so row 99 is chosen.
        selectIndex(s + 23 > c - 1 ? c - 1 : s + 23);
        if (selectedIndex() > c - 23)
            selectIndex(c - 1);
        break;
    case Qt::Key_Home:
        selectIndex(0);
        break;
    case Qt::Key_End:
        selectIndex(c - 1);
        break;
    default:
        // Returning early leaves the key to the edit, so letters are typed and the text is not
        // cleared.
        return false;
    }
    // After a move the typed letters no longer describe the selected row; the next letter starts a
    // new search. Edit1Change ignores the emptied text.
    Edit1->clear();
    return true;
}

// Returns true if the text was a keyword and has been acted on. The whole text must match, so a
// trailing space is enough to make it an ordinary search.
bool TForm1::actOnKeyword(const QString& text) {
    QString lowered = text;
    for (QChar& ch : lowered) {
        // Lowers ASCII letters only: "OHEN" becomes "ohen" and matches, while accented letters
        // pass unchanged and match nothing.
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    if (PictureKeywords.contains(lowered)) {
        Image2->show();
        // Puts the picture above the controls it shares the panel with.
        Image2->raise();
        return true;
    }
    if (FireKeywords.contains(lowered)) {
        m_app.form14()->exec();
        return true;
    }
    if (GhostKeywords.contains(lowered)) {
        m_app.form15()->exec();
        return true;
    }
    return false;
}

bool TForm1::ListBox1KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter starts the item at its top. The apostrophe below shows it without this call.
        m_app.form2()->scrollTextToTop();
        showSelectedItem();
        return true;
    }
    // Compares the character produced, not the key, so it works wherever the keyboard layout puts
    // the apostrophe.
    if (event->text() == QStringLiteral("'")) {
        showSelectedItem();
        return true;
    }
    return false;
}

void TForm1::ListBox1DblClick() {
    m_app.setHourglass(true);
    m_app.form2()->scrollTextToTop();
    showSelectedItem();
}

// Passes no row on, so callers have to set the selection first. It is also reached with nothing
// selected, for instance by Enter in an empty list.
void TForm1::showSelectedItem() {
    m_app.form2()->ShowSelectedItem();
}

// Every button held counts, not only the one just pressed: a right press with the left
// already down both shows the pictures and disarms the trick.
void TForm1::LMDLImage3MouseDown(const QPoint& pos, Qt::MouseButtons held) {
    const int x = pos.x();
    const int y = pos.y();
    // Positions are relative to the title picture. This spot is 4 by 4 pixels; a press with the
    // left button held arms the trick. Left is tested first, so with both buttons held it arms.
    if (x >= 149 && x <= 152 && y >= 86 && y <= 89) {
        if (held & Qt::LeftButton)
            hiddenPictureArmed = true;
        else if (held & Qt::RightButton)
            hiddenPictureArmed = false;
        return;
    }
    if (x >= 159 && x <= 160 && y >= 90 && y <= 91) {
        // The second spot, 2 by 2 pixels, needs the right button and an armed trick. This test
        // must stay before the one that disarms, or a press with both buttons held would show
        // nothing.
        if ((held & Qt::RightButton) && hiddenPictureArmed) {
            LMDLImage1->show();
            LMDLImage2->show();
            LMDLImage1->raise();
            LMDLImage2->raise();
        }
        if (held & Qt::LeftButton)
            hiddenPictureArmed = false;
    }
}

void TForm1::OpenFindDialog() {
    m_app.form11()->exec();
    // Cleared after the dialog has closed, so the next search starts with an empty field.
    m_app.form11()->clearSearchText();
}

void TForm1::OpenTextSearch() {
    TForm24* search = m_app.form24();
    // Must come before exec, as it sets the range and title. A negative library number makes the
    // window search every library and hides the box for widening the search.
    search->searchLibrary(m_app.searchLibraryOfChoice(), this);
    search->exec();
    // Taken as a copy, because the search window empties its choice each time it is shown. The
    // library is -1 when the window was closed without opening an item.
    const TForm24::Choice chosen = search->chosen();
    if (chosen.library >= 0)
        m_app.openFound(chosen.library, chosen.code, chosen.query);
}

void TForm1::LMDMMButton6Click() {
    m_app.form21()->runFilterCommand();
}

void TForm1::Label11Click() {
    m_app.form19()->showFigures();
}
