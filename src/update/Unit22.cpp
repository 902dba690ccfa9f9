/*
 * Lists the update files of the working folder beside fixed instructions and lets the user pick
 * one. Each showing by the program clears the last choice and reads the folder again. The OK
 * button and a double click both lead to pick(), which stores the selected name for
 * chosenUpdateFile() and accepts the dialog; Storno rejects it and the name stays empty. The
 * constructor also finishes the program's start-up, so the windows that the skin and the closing
 * of form23() reach must exist before this one is created.
 */
#include "update/Unit22.h"

#include "app/Brindlemar.h"
#include "app/Unit23.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/PolishHook.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>

// One entry for each paragraph of the memo: buildControls() joins them with newlines, the empty
// entry gives a blank line, and long ones wrap to the memo's width.
const QStringList TForm22::MemoLines = {
    QStringLiteral("Aktualizace se provádí v těchto krocích:"),
    QStringLiteral("1. stáhněte si zabalený aktualizační soubor z našich www"),
    QStringLiteral("2. rozbalte jej do adresáře s programem"),
    QStringLiteral("3. spusťte tento program"),
    QStringLiteral("4. vyberte si kategorii kterou chcete aktualizovat"),
    QStringLiteral("5. zvolte nabídku Aktualizovat"),
    QStringLiteral("6. v okně na této stránce vyberte příslušný soubor"),
    QStringLiteral("7. potvrďte tlačítkem OK"),
    QStringLiteral("8. teď přebírá kontrolu program :o)"),
    QStringLiteral("  - kontroluje se verze updatu (každý update je určen na přesnou verzi !)"),
    QStringLiteral("  - kontroluje se zda-li hodláte aktualizovat správnou knihovnu"),
    QString(),
    QStringLiteral("Vše by mělo být OK.  Gratulujeme."),
    QStringLiteral(" "),
};

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

// The parent owns the button. Both text colours set here last until applyScheme() replaces them;
// the black face stays.
FlatTextButton* designButton(const QString& caption, const char* name, const QString& hint,
                             const QRect& at, QWidget* parent) {
    auto* b = new FlatTextButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    b->setFaceColour(Qt::black);
    b->setTextColour(kSilver);
    b->setHoverTextColour(Qt::yellow);
    b->setHint(hint);
    return b;
}

} // namespace

TForm22::TForm22(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm22"), QStringLiteral("Aktualizace - výběr souboru:"),
                 {555, 221}, QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    // Goes before buildControls(), which makes the list, the memo and both buttons children of
    // backPanel().
    addBackPanel(app.pictures(), {0, 0})->resize(553, 225);
    buildControls();
    // Connected after the controls exist, since applyScheme() uses all four, and before
    // ApplySkin(), so that a scheme change during that call reaches this window too.
    connect(&app, &Brindlemar::schemeChanged, this, &TForm22::applyScheme);
    // The last window: every window a skin recolours exists now.
    if (!app.settings().skinFile.isEmpty())
        app.ApplySkin(app.settings().skinFile);
    // Start-up is over, so the start-up picture window goes.
    app.form23()->close();
}

void TForm22::buildControls() {
    FileListBox1 = new QListWidget(backPanel());
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(8, 16, 161, 169);
    FileListBox1->setAccessibleName(QStringLiteral("Aktualizační soubory"));
    FileListBox1->setAccessibleDescription(
        QStringLiteral("Soubory *.upd ve složce knihoven; dvojklik zahájí aktualizaci"));
    // pick() takes the first selected item, and this mode ensures there is at most one.
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox1->setUniformItemSizes(true);
    FileListBox1->setIconSize(QSize(16, 16));
    WindowSetup::setPixelFont(FileListBox1, "MS Sans Serif", 11);
    WindowSetup::colourEdit(FileListBox1, Qt::black, kSilver, true);
    // A double click anywhere in the list, below its last file too, picks the selected one.
    FileListBox1->viewport()->installEventFilter(this);

    Memo1 = new QPlainTextEdit(backPanel());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(175, 16, 370, 169);
    Memo1->setAccessibleName(QStringLiteral("Návod k aktualizaci"));
    Memo1->setReadOnly(true);
    // Neither a click nor the Tab key moves the focus from the list to the instructions.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WindowSetup::setPixelFont(Memo1, "Arial", 11);
    WindowSetup::colourEdit(Memo1, Qt::black, kSilver, true);
    // Laid out when the window is first opened.
    PolishHook::run(Memo1, QStringLiteral("text"),
                    [memo = Memo1] { memo->setPlainText(MemoLines.join(QLatin1Char('\n'))); });

    LMDSpeedButton1 =
        designButton(QStringLiteral("OK"), "LMDSpeedButton1",
                     QStringLiteral("Zahájení aktualizace"), {344, 192, 73, 25}, backPanel());
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &TForm22::pick);
    LMDSpeedButton2 = designButton(QStringLiteral("Storno"), "LMDSpeedButton2",
                                   QStringLiteral("Rozmysleli jste si to ?? :o)"),
                                   {152, 192, 73, 25}, backPanel());
    connect(LMDSpeedButton2, &FlatTextButton::clicked, this, &QDialog::reject);
}

// Symbolic links are left out of the list, in step with DirectoryFiles::openInput(), which refuses
// them. Names sort without regard to case.
void TForm22::refreshFileList() {
    FileListBox1->clear();
    const QDir dir(m_app.workingDir());
    const QFileIconProvider icons;
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.upd")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // Passing the list as parent appends the item and gives the list ownership, so the clear()
        // of the next refresh deletes it.
        auto* item = new QListWidgetItem(icons.icon(file), file.fileName(), FileListBox1);
        // Fixes each row at the icon's 16 pixels whatever the font would ask for, which also keeps
        // the promise of uniform sizes made in buildControls().
        item->setSizeHint(QSize(0, 16));
    }
    // Nothing starts out selected, so OK without a choice gives an empty name rather than the
    // first file.
    FileListBox1->setCurrentRow(-1);
    FileListBox1->clearSelection();
}

void TForm22::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Refreshing then would throw away the selection the user has made.
    if (event->spontaneous())
        return;
    m_chosenUpdateFile.clear();
    refreshFileList();
    FileListBox1->setFocus();
}

bool TForm22::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid only for a mouse event. Returning true
    // keeps the double click from the list's own handling.
    if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pick();
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

// Accepts even when nothing is selected, so an accepted dialog does not prove that a file was
// chosen; an empty chosenUpdateFile() tells the two apart. The stored text is the bare file name,
// without its folder.
void TForm22::pick() {
    m_chosenUpdateFile.clear();
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    if (!selected.isEmpty())
        m_chosenUpdateFile = selected.first()->text();
    accept();
}

// A skin recolours the file list and the memo, and only the text of the two buttons: their
// faces keep the window's own black.
void TForm22::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    WindowSetup::colourEdit(FileListBox1, s.colour(ColourScheme::LBpozadi),
                            s.colour(ColourScheme::LBtext), true);
    WindowSetup::colourEdit(Memo1, s.colour(ColourScheme::F1hlpozadi),
                            s.colour(ColourScheme::F1hltext), true);
    // The hover colour changes along with the normal one, or the yellow from designButton() would
    // remain under a skin.
    for (FlatTextButton* b : {LMDSpeedButton1, LMDSpeedButton2}) {
        b->setTextColour(s.colour(ColourScheme::TLtext));
        b->setHoverTextColour(s.colour(ColourScheme::TLacttext));
    }
}
