/*
 * Runs the main menu: lists the library categories, opens the chosen one and writes the settings
 * when the window closes. The constructor builds the controls, scans the catalogue, fills the list
 * and reads the settings, all before the later windows exist; work that needs those windows waits
 * for the first show, in FormPaint(). List row i stands for catalogue slot i, so the list is
 * refilled whenever the catalogue is scanned again. A choice passes through the shared
 * LibraryChoice and form3's loading to form1, and then the menu hides.
 */
#include "app/Unit4.h"

#include "app/Brindlemar.h"
#include "app/CategoryDelegate.h"
#include "app/Unit18.h"
#include "app/Unit23.h"
#include "app/Unit7.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "appearance/FullScreenDisplay.h"
#include "extras/Unit20.h"
#include "inifile/IniDocument.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "library/RegularFile.h"
#include "library/Unit3.h"
#include "runtime/Trace.h"
#include "viewer/mordle2.h"
#include "widgets/Accessibility.h"
#include "widgets/Animation.h"
#include "widgets/FlatTextButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/PaintWatch.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/SkinFrame.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>

const QString TForm4::MakersAddress = QStringLiteral("http://vantrel.example");
const QString TForm4::NoMemoryMessage =
    QStringLiteral("Knihovnu nelze otevřít: je větší, než kolik se vejde do paměti počítače.");

// The order matters: the list must exist before it is filled, and the catalogue must be scanned
// before its slots are counted. FormCreate() comes after both because a full-screen run may
// already show a message and close the window from there.
TForm4::TForm4(Brindlemar& app) : QWidget(nullptr), m_app(app) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Vantrels Brindlemar"));
    buildControls();
    m_app.catalogue().scanCatalogue();
    fillCategoryList();
    ListBox1->setCurrentRow(0);
    FormCreate();
    connect(&m_app, &Brindlemar::schemeChanged, this, &TForm4::applyScheme);
}

// m_display is null in a windowed run, since only EnterFullScreen() makes it.
TForm4::~TForm4() {
    if (m_app.settings().fullScreen == 1 && m_display)
        m_display->release();
}

void TForm4::buildControls() {
    WindowSetup::fixClientSize(this, 285, 401);
    WindowSetup::setBackground(this, Qt::black);

    LMDBackPanel1 = new PicturePanel(&m_app.pictures(), 1, this);
    LMDBackPanel1->setObjectName(QStringLiteral("LMDBackPanel1"));
    LMDBackPanel1->setGeometry(-173, -26, 640, 480);

    // The panel is shifted so that the window shows a part of it; controls are placed in
    // window coordinates, hence the offset.
    const QPoint o(173, 26);
    // A control's place in the panel is its window position plus the offset: the list at (17, 120)
    // in the window lies at (190, 146) in the panel, which itself starts at (-173, -26).
    F4Image = new PictureImage(&m_app.pictures(), 24, LMDBackPanel1);
    F4Image->setObjectName(QStringLiteral("F4Image"));
    F4Image->setGeometry(QRect(QPoint(0, 1) + o, QSize(284, 400)));

    Image3 = new PictureImage(LMDBackPanel1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setImageFile(BuiltInPictures::namedFile(u"logo"));
    Image3->setGeometry(QRect(QPoint(96, 31) + o, QSize(155, 50)));

    Animate2 = new Animation(LMDBackPanel1);
    Animate2->setObjectName(QStringLiteral("Animate2"));
    Animate2->setGeometry(QRect(QPoint(32, 33) + o, QSize(100, 80)));

    ListBox1 = new QListWidget(LMDBackPanel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // At the delegate's EntryHeight of 56, the height of 224 holds four entries before the list
    // has to scroll.
    ListBox1->setGeometry(QRect(QPoint(17, 120) + o, QSize(249, 224)));
    ListBox1->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one entry and use its size for the others, which holds only while the
    // delegate gives every row the same height.
    ListBox1->setUniformItemSizes(true);
    // The view does not take ownership of a delegate; the list as its parent is what deletes it.
    ListBox1->setItemDelegate(new CategoryDelegate(m_app, ListBox1));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WindowSetup::setPixelFont(ListBox1, "Comic Sans MS", 16);
    QPalette lp = ListBox1->palette();
    lp.setColor(QPalette::Base, Qt::black);
    lp.setColor(QPalette::Text, Qt::white);
    lp.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    ListBox1->setPalette(lp);
    ListBox1->setToolTip(
        QStringLiteral("Kategorii si vyberete dvojitým poklepáním nebo stisknutím tlačítka Enter"));
    ListBox1->setAccessibleName(QStringLiteral("Kategorie"));
    ListBox1->setAccessibleDescription(ListBox1->toolTip());
    // Key presses reach eventFilter() before the list sees them, so Enter and Escape can be taken
    // from it.
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });

    LMDSpeedButton1 =
        WindowSetup::schemeTextButton(m_app.scheme(), QStringLiteral("Konec"), "LMDSpeedButton1",
                                      QStringLiteral("Ukončení programu"),
                                      QRect(QPoint(200, 368) + o, QSize(73, 25)), LMDBackPanel1);
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &QWidget::close);

    // A caption with a shadow: two black copies under a white one.
    const QString news = QStringLiteral("Aktualizace a novinky:");
    // Siblings made later are drawn over earlier ones, so the coloured Label1 must stay last. The
    // shadows lie one pixel to either side of its (16, 364): Label2 right and below, Label3 left
    // and above.
    const struct {
        QLabel** label;
        const char* name;
        QPoint at;
        QColor colour;
    } captions[] = {{&Label2, "Label2", {17, 365}, Qt::black},
                    {&Label3, "Label3", {15, 363}, Qt::black},
                    {&Label1, "Label1", {16, 364}, m_app.scheme().colour(ColourScheme::LBinfo)}};
    for (const auto& c : captions) {
        auto* label = new QLabel(news, LMDBackPanel1);
        label->setObjectName(QString::fromLatin1(c.name));
        WindowSetup::setPixelFont(label, "Arial", 11);
        WindowSetup::colourLabel(label, c.colour);
        WindowSetup::sizeToText(label);
        label->move(c.at + o);
        *c.label = label;
    }
    for (QLabel* shadow : {Label2, Label3})
        Accessibility::markDecorative(shadow);

    // The same stacking applies to the links: HyperLink2 is made second, so it covers its shadow,
    // which shows one pixel to the right, and it is the one that gets the clicks where they
    // overlap.
    const struct {
        LinkLabel** link;
        const char* name;
        QPoint at;
        QColor colour;
    } links[] = {
        {&HyperLink1, "HyperLink1", {16, 380}, Qt::black},
        {&HyperLink2, "HyperLink2", {15, 380}, m_app.scheme().colour(ColourScheme::LBlink)}};
    for (const auto& l : links) {
        auto* link = new LinkLabel(MakersCaption, QUrl(MakersAddress), LMDBackPanel1);
        link->setObjectName(QString::fromLatin1(l.name));
        link->setGeometry(QRect(l.at + o, QSize(112, 14)));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        f.setUnderline(true);
        link->setFont(f);
        link->setColour(l.colour);
        *l.link = link;
    }
    HyperLink2->setHint(QStringLiteral("Odkaz na oficiální webové stránky"));
    // The black copy is only the link's shadow: Tab stops at the link once, and assistive tools
    // hear of it once.
    HyperLink1->setFocusPolicy(Qt::NoFocus);
    Accessibility::markDecorative(HyperLink1);
    HyperLink1->setAccessibleDescription(QStringLiteral("Odkaz na oficiální webové stránky"));
    LMDSpeedButton1->setAccessibleDescription(QStringLiteral("Ukončení programu"));
    WindowSetup::setTabChain({ListBox1, HyperLink2, LMDSpeedButton1});

    SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close | SkinFrame::SystemMenu | SkinFrame::Minimise);
    // Of all the windows, only the main menu clings to the screen's edges.
    SeSkinForm1->setSnapDistance(20);
    // A shortcut has window scope by default, so this one works wherever the focus is in the menu,
    // the list included.
    auto* textSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
    connect(textSearch, &QShortcut::activated, this, &TForm4::OpenTextSearch);
    SeSkinForm1->setActive(true);
}

void TForm4::fillCategoryList() {
    ListBox1->clear();
    for (int i = 0; i < m_app.catalogue().slotCount(); ++i) {
        // Built with the list as parent, the item appends itself and belongs to the list. Its row
        // number is therefore the slot number that ListBox1DblClick() reads back.
        auto* item = new QListWidgetItem(ListBox1); // the delegate draws the slot's texts
        item->setData(Qt::AccessibleTextRole,
                      CategoryDelegate::spokenText(m_app.catalogue().slot(i)));
    }
}

void TForm4::FormCreate() {
    // Read first, because the hints, the background to prefetch and the full-screen branch below
    // all depend on these settings.
    m_app.settings() = AppSettings::readFrom(IniDocument::load(m_app.settingsPath()));
    m_app.scheme().reset();
    m_app.setHintsShown(m_app.settings().showHints == 1);
    // The large pictures of the first screen (its frame and the chosen background, put on at the
    // first paint) are read while the other windows are built.
    m_app.pictures().prefetch(F4Image->pictureIndex());
    m_app.pictures().prefetch(Brindlemar::backgroundPicture(m_app.settings().backgroundIndex));
    m_app.setTitles(QStringLiteral("Vantrel's Brindlemar 1.30"), QStringLiteral("1.30"));
    setWindowTitle(m_app.windowTitle());
    Animate2->setFileName(BuiltInPictures::animationResource());
    if (m_app.settings().fullScreen == 1) {
        WindowSetup::fixClientSize(this, width(), 480);
        EnterFullScreen();
    }
    // Centred last, once the height is final: 401 in a windowed run, 480 in a full-screen one.
    WindowSetup::centreOver(this, nullptr);
}

// Called from the constructor, by way of FormCreate(), so the windows created after this one
// cannot be used here. A code of 0 from enter() means success; for any other the user gets its
// text and the window is hidden.
void TForm4::EnterFullScreen() {
    SeSkinForm1->setBorderless(true);
    SeSkinForm1->setActive(false);
    WindowSetup::fixClientSize(this, width(), 480);
    m_display = std::make_unique<FullScreenDisplay>(m_app.displayBackend());
    const std::uint32_t code = m_display->enter(this);
    if (code == 0)
        return;
    m_app.showMessage(this, FullScreenDisplay::failureText(code), QStringLiteral("ERROR"));
    // Asked to close before it is the main window, the window only hides: its close handler
    // runs, start-up goes on, and the run shows it again.
    FormClose();
    hide();
}

// Only the visible copies follow the scheme; Label2, Label3 and HyperLink1 stay black as their
// shadows.
void TForm4::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    WindowSetup::colourLabel(Label1, s.colour(ColourScheme::LBinfo));
    HyperLink2->setColour(s.colour(ColourScheme::LBlink));
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
    F4Image->setTransparent(m_app.skinSettings().picture(1));
    colourListBackground();
}

void TForm4::colourListBackground() {
    QPalette lp = ListBox1->palette();
    lp.setColor(QPalette::Base, m_app.scheme().colour(ColourScheme::LBpozadi));
    ListBox1->setPalette(lp);
    ListBox1->viewport()->update(); // the entries draw with the scheme
}

// Rebuilds the list after an update, with the catalogue scanned again before the search is told
// and the rows are made. No row is left selected; the next character key or Enter then starts from
// row 0, in ListBox1KeyPress().
void TForm4::AfterUpd() {
    m_app.catalogue().reset();
    ListBox1->clear();
    m_app.catalogue().scanCatalogue();
    m_app.catalogueChanged();
    fillCategoryList();
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
}

void TForm4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormPaint();
}

// Runs at each show, so the list colour, the focus and the news are renewed whenever the menu
// comes back, while the layout and backgrounds are set up only the first time.
void TForm4::FormPaint() {
    colourListBackground();
    if (m_firstPaint) {
        if (m_app.settings().fullScreen == 1) {
            // The background goes to the corner; the menu's frame, list and texts stay where
            // they stand in the window, which is too narrow to show them moved with it.
            const QPoint shift = LMDBackPanel1->pos();
            LMDBackPanel1->move(0, 0);
            // Here shift is (-173, -26), the panel's old position. The list goes from (190, 146)
            // to (17, 120) in the panel, and with the panel now at (0, 0) it has not moved in the
            // window.
            for (QWidget* control :
                 LMDBackPanel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                control->move(control->pos() + shift);
            m_app.form1()->backPanel()->move(0, 0);
            m_app.form2()->backPanel()->move(0, 0);
        }
        // Done at the first show because these codes include windows that did not exist yet when
        // this one was constructed.
        for (int code : {4, 1, 2, 19, 21, 16, 13, 22, 13, 11, 5})
            m_app.applyBackground(code);
        Animate2->start();
        m_firstPaint = false;
    }
    activateWindow();
    ListBox1->setFocus();
    m_app.form1()->startNews();
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress)
        return ListBox1KeyPress(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key is used up and false to let the list have it. Arrow keys carry no text
// and go straight to the list; a letter first makes sure a row is selected and then goes on to the
// list as well.
bool TForm4::ListBox1KeyPress(QKeyEvent* event) {
    const int key = event->key();
    const bool character = !event->text().isEmpty() || key == Qt::Key_Return ||
                           key == Qt::Key_Enter || key == Qt::Key_Escape;
    if (!character)
        return false;
    if (ListBox1->currentRow() < 0 || ListBox1->selectedItems().isEmpty())
        ListBox1->setCurrentRow(0);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ListBox1DblClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Taken here, Escape does not travel on to keyPressEvent(), which would call close() as
        // well.
        close();
        return true;
    }
    return false;
}

// Opens the category of the current row. Each check that fails returns with the menu still shown:
// no valid row, a missing library, missing help texts, or a loading that did not succeed.
void TForm4::ListBox1DblClick() {
    const int i = ListBox1->currentRow();
    if (i < 0 || i >= m_app.catalogue().slotCount())
        return;
    m_app.form2()->setWindowTitle(m_app.windowTitle());
    m_app.form20()->setWindowTitle(m_app.windowTitle());
    const CatalogueEntry& slot = m_app.catalogue().slot(i);
    if (!slot.present()) {
        m_app.form6()->exec();
        return;
    }
    // Only the help library's presence is tested here; the loader reads it.
    if (!RegularFile::open(m_app.filePath("texty.vex"))) {
        m_app.form18()->exec();
        return;
    }
    // Set at every choice, so that the buttons shown for row 3 go away again when another category
    // is opened.
    m_app.form2()->setSteppingButtonsVisible(i == 3);
    m_app.choice() = LibraryChoice::fromSlot(slot);
    m_app.form1()->setWindowTitle(m_app.windowTitle());
    if (m_app.settings().fullScreen == 1) {
        for (QWidget* w :
             {static_cast<QWidget*>(m_app.form1()), static_cast<QWidget*>(m_app.form2())}) {
            // Changing a window flag hides a window that is showing, so this is done before form1
            // is shown below.
            w->setWindowFlag(Qt::FramelessWindowHint, true);
            // Above the full-screen backdrop, centred on it.
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            WindowSetup::fixClientSize(w, 640, 480);
            WindowSetup::centreOver(w, nullptr);
        }
    }
    Trace::mark("choice: loading");
    if (!m_app.form3()->runLoading(this)) {
        m_app.library().releaseLibraryText();
        m_app.showMessage(this, NoMemoryMessage, QStringLiteral("Chyba"));
        return;
    }
    Trace::mark("choice: loaded");
    m_app.form1()->show();
    Trace::mark("choice: list shown");
    // Its index, if it is still to be made, before those of libraries nobody has open.
    m_app.search().prefer(
        QFileInfo(m_app.filePath(m_app.choice().currentLibraryFile)).absoluteFilePath());
    // Hidden only after form1 is up, so there is a program window on the screen throughout the
    // change.
    hide();
}

void TForm4::OpenTextSearch() {
    TForm24* search = m_app.form24();
    search->searchEverything(this);
    search->exec();
    // The choice is read once the dialog has closed; a negative library number means there is
    // nothing to open.
    const TForm24::Choice chosen = search->chosen();
    if (chosen.library >= 0)
        m_app.openFound(chosen.library, chosen.code, chosen.query);
}

// The window closes whatever FormClose() returns, so settings that could not be saved do not keep
// the run from ending.
void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    Q_EMIT m_app.finished();
}

// Loads the settings file again and writes the program's keys into it, so its other lines survive.
// Returns true only when the file was saved. A file that does not exist yet is no obstacle: the
// isFile() test lets the save go ahead and create it.
bool TForm4::FormClose() {
    QString error;
    IniDocument ini = IniDocument::load(m_app.settingsPath(), &error);
    if (!error.isEmpty() && QFileInfo(m_app.settingsPath()).isFile()) {
        // Writing four keys over a file we could not read would lose the user's other lines.
        m_app.showMessage(this,
                          QStringLiteral("Soubor s nastavením\n%1\nnelze přečíst (%2).\n\n"
                                         "Program ho proto nepřepsal a nastavení z tohoto "
                                         "spuštění neuložil.")
                              .arg(m_app.settingsPath(), error),
                          QStringLiteral("Chyba"));
        closeStartUpPicture();
        return false;
    }
    m_app.settings().writeTo(ini);
    const bool saved = ini.save(m_app.settingsPath(), &error);
    if (!saved) {
        // The run ends all the same; the user learns why the settings were not kept.
        m_app.showMessage(this,
                          QStringLiteral("Nastavení se nepodařilo uložit do souboru\n%1\n\n%2")
                              .arg(m_app.settingsPath(), error),
                          QStringLiteral("Chyba"));
    }
    closeStartUpPicture();
    return saved;
}

void TForm4::closeStartUpPicture() {
    if (m_app.form23()) // not yet made when a failed full-screen set-up closes the window
        m_app.form23()->close();
}
