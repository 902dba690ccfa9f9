/*
 * Offers the .vsk skin files of the working directory, the five backgrounds of the skin in use,
 * and two choices that wait for the next start. Picks from the lists take effect at once: the
 * click handlers write to the settings held by Brindlemar and then have it apply the skin or the
 * backgrounds. When Brindlemar emits schemeChanged, the window recolours itself and fills its
 * background list anew from the skin settings. An event filter gives the arrow and paging keys the
 * effect of a click. The skin list stays empty until FileListBox1Update() is called.
 */
#include "appearance/Unit5.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/PolishHook.h"
#include "widgets/ShadowLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QListWidget>

const QString TForm5::RestartMessage = QStringLiteral("Změna se projeví až po restartu programu !");

namespace {

ShadowLabel* caption(const QString& text, const char* name, QPoint at, QWidget* parent) {
    auto* l = new ShadowLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    WindowSetup::setPixelFont(l, "Arial", 11);
    l->move(at);
    return l;
}

// Both lists allow one selected entry at most, which is why the click handlers look only at the
// first.
QListWidget* list(const char* name, const QRect& at, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setFrameShape(QFrame::Box);
    WindowSetup::setPixelFont(l, "Arial", 11);
    return l;
}

// Works on a copy of the list's own palette, so roles other than Base and Text keep their colours.
void colourList(QListWidget* list, const QColor& background, const QColor& text) {
    QPalette p = list->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    list->setPalette(p);
}

// Keys that move a list's selection: as with a click, the new entry is picked.
bool movesSelection(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
           key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

// Both build steps must come before recolour(), which dereferences the lists, captions and buttons
// they create. The colours are set once by hand here because schemeChanged reports only later
// changes.
TForm5::TForm5(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm5"), QStringLiteral("Výběr vzhledu:"), {297, 152}, Qt::black),
      m_app(app) {
    // A tool window's thin title bar without buttons: OK (or Esc) closes it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPlacement(FormDialog::Placement::OverScreen, nullptr);
    addBackPanel(app.pictures(), {0, 0})->resize(321, 209);
    buildLists();
    buildButtons();
    recolour();
    // Set here, the box's click handler does not run.
    LMDCheckBox1->setChecked(m_app.settings().fullScreen != 0);
    connect(&app, &Brindlemar::schemeChanged, this, &TForm5::applyScheme);
}

void TForm5::buildLists() {
    QWidget* p = backPanel();
    LMDSimpleLabel1 =
        caption(QStringLiteral("Seznam dostupných skinů:"), "LMDSimpleLabel1", {8, 8}, p);
    FileListBox1 = list("FileListBox1", {8, 24, 137, 73}, p);
    FileListBox1->setIconSize({16, 16});
    FileListBox1->setAccessibleName(QStringLiteral("Seznam dostupných skinů"));
    FileListBox1->setAccessibleDescription(QStringLiteral("Vybraný skin se hned použije"));
    connect(FileListBox1, &QListWidget::itemClicked, this, &TForm5::FileListBox1Click);
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TForm5::FileListBox1Click);

    LMDSimpleLabel2 =
        caption(QStringLiteral("Změna pozadí ve skinu:"), "LMDSimpleLabel2", {160, 8}, p);
    ListBox1 = list("ListBox1", {160, 24, 129, 73}, p);
    // These names stand until the first schemeChanged, when applyScheme() puts the skin's own in
    // their place. Order matters: ListBox1Click() turns the row into the background number.
    ListBox1->addItems({QStringLiteral("Out from Hell"), QStringLiteral("Dark Blue Dream"),
                        QStringLiteral("Mordle 2000"), QStringLiteral("Fire Rain"),
                        QStringLiteral("Purple Space")});
    ListBox1->setAccessibleName(QStringLiteral("Změna pozadí ve skinu"));
    ListBox1->setAccessibleDescription(QStringLiteral("Vybrané pozadí se hned použije"));
    connect(ListBox1, &QListWidget::itemClicked, this, &TForm5::ListBox1Click);
    // itemClicked speaks for the mouse only; without the filter the arrow keys would move the
    // highlight and apply nothing.
    for (QListWidget* l : {FileListBox1, ListBox1})
        l->installEventFilter(this);
}

void TForm5::buildButtons() {
    QWidget* p = backPanel();
    LMDCheckBox1 = new QCheckBox(QStringLiteral("Fullscreen (celoobrazovkový mód)"), p);
    LMDCheckBox1->setObjectName(QStringLiteral("LMDCheckBox1"));
    WindowSetup::setPixelFont(LMDCheckBox1, "Arial", 11);
    // The style's own box would be dark on the dark picture: a silver frame, filled when ticked.
    // Styled and measured when the window is first opened.
    PolishHook::run(LMDCheckBox1, QStringLiteral("look"), [box = LMDCheckBox1] {
        box->setStyleSheet(QStringLiteral("QCheckBox { color: #c0c0c0; background: transparent; }"
                                          "QCheckBox::indicator { width: 9px; height: 9px;"
                                          " border: 1px solid #c0c0c0; background: black; }"
                                          "QCheckBox::indicator:checked { background: #c0c0c0; }"));
        // Measured after the style sheet, which sets the indicator's size and border and with them
        // the room the box needs.
        box->adjustSize();
    });
    LMDCheckBox1->move(8, 104);
    connect(LMDCheckBox1, &QCheckBox::clicked, this, &TForm5::LMDCheckBox1Click);

    const ColourScheme& s = m_app.scheme();
    LMDSpeedButton2 = WindowSetup::schemeTextButton(
        s, QStringLiteral("Restartovat nastavení"), "LMDSpeedButton2",
        QStringLiteral("Restartování nastavení vzhledu - po znovuspuštění zapne defaultní vzhled"),
        {8, 128, 185, 17}, p);
    connect(LMDSpeedButton2, &FlatTextButton::clicked, this, &TForm5::LMDSpeedButton2Click);
    LMDSpeedButton1 =
        WindowSetup::schemeTextButton(s, QStringLiteral("OK"), "LMDSpeedButton1",
                                      QStringLiteral("Potvrdí nastavení"), {216, 120, 73, 25}, p);
    // The lists and the check box have already acted by now, so OK has nothing to apply and only
    // closes the window.
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &QDialog::accept);
}

// Leaves the check box out: its silver is fixed in its style sheet and does not follow the scheme.
void TForm5::recolour() {
    const ColourScheme& s = m_app.scheme();
    for (QListWidget* l : {FileListBox1, ListBox1})
        colourList(l, s.colour(ColourScheme::LBpozadi), s.colour(ColourScheme::LBtext));
    for (ShadowLabel* l : {LMDSimpleLabel1, LMDSimpleLabel2})
        l->setColour(s.colour(ColourScheme::F1hltext));
    for (FlatTextButton* b : {LMDSpeedButton1, LMDSpeedButton2})
        WindowSetup::recolourTextButton(b, s);
}

void TForm5::applyScheme() {
    recolour();
    // Clearing also drops the selection, so after a scheme change no background is highlighted,
    // although backgroundIndex keeps its value.
    ListBox1->clear();
    for (const std::string& name : m_app.skinSettings().backgroundNames)
        ListBox1->addItem(Cp1250::toQString(name));
}

// Starts from an empty list on each call, so files added or removed since the last one are noticed
// and the earlier selection is lost.
void TForm5::FileListBox1Update() {
    FileListBox1->clear();
    const QFileIconProvider icons;
    const QDir dir(m_app.workingDir());
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*.vsk")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Giving the list as parent appends the item and hands over its ownership. The text is the
        // bare file name, and FileListBox1Click() stores that same text as skinFile.
        auto* item = new QListWidgetItem(icons.icon(file), file.fileName(), FileListBox1);
        item->setSizeHint({0, 16});
    }
}

// Unlike ListBox1Click(), this makes no test for the entry already in use: clicking the current
// skin applies it again and goes back to background 1.
void TForm5::FileListBox1Click() {
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    m_app.settings().skinFile = selected.first()->text();
    m_app.ApplySkin(m_app.settings().skinFile);
    // A new skin starts at its first background. Because the index is now 1, a click on the first
    // entry of ListBox1 does nothing until another has been picked.
    m_app.settings().backgroundIndex = 1;
    for (int code : {5, 4, 1})
        m_app.applyBackground(code);
    m_app.form1()->update();
    for (int code : {2, 16, 11, 19, 20, 21, 13, 22})
        m_app.applyBackground(code);
}

void TForm5::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // Rows count from 0 and backgrounds from 1: the third entry, row 2, gives n = 3. If that is
    // the current index, the call ends without applying anything.
    const int n = ListBox1->row(selected.first()) + 1;
    if (n == m_app.settings().backgroundIndex)
        return;
    m_app.settings().backgroundIndex = n;
    // The same eleven codes as in FileListBox1Click(), but 11 comes before the update of form1
    // here and after it there.
    for (int code : {5, 4, 11, 1})
        m_app.applyBackground(code);
    m_app.form1()->update();
    for (int code : {2, 16, 13, 19, 20, 21, 22})
        m_app.applyBackground(code);
}

// Writes fullScreenNextStart and leaves fullScreen, from which the box was first ticked, alone:
// the running program keeps its mode.
void TForm5::LMDCheckBox1Click() {
    m_app.settings().fullScreenNextStart = LMDCheckBox1->isChecked() ? 1 : 0;
    m_app.showMessage(this, RestartMessage);
}

// Empties only the stored name; the skin on screen stays. Picking a skin afterwards fills the name
// again and so undoes this.
void TForm5::LMDSpeedButton2Click() {
    m_app.showMessage(this, RestartMessage);
    m_app.settings().skinFile.clear();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !movesSelection(static_cast<QKeyEvent*>(event)->key()))
        return FormDialog::eventFilter(watched, event);
    // The cast holds because this class installs the filter on its two lists only; another kind of
    // watched widget would need a type check first.
    auto* list = static_cast<QListWidget*>(watched);
    const int before = list->currentRow();
    // The list moves its selection first (QObject::event is public and reaches the list's own
    // handling without passing this filter again).
    static_cast<QObject*>(list)->event(event);
    // Up on the first row leaves currentRow() as it was, so the entry is not applied a second
    // time.
    if (list->currentRow() != before)
        list == FileListBox1 ? FileListBox1Click() : ListBox1Click();
    // The list has already had the key; returning false would deliver it twice.
    return true;
}
