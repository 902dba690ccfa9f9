/*
 * Looks for the typed text in the library's index and selects the hit in form1, going one hit
 * further with each press of Enter or the find button. m_findStart links the presses: it is the
 * index position where the next search begins, and 0 stands for a fresh search. Changing the text
 * or leaving the dialog sets it back to 0, and the button's caption follows it.
 */
#include "itemlist/Unit13.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "library/ItemSearch.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The search text is kept in a buffer of 79 characters; a longer one could never match.
constexpr qsizetype kMaxSearch = 79;

} // namespace

TForm11::TForm11(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm11"), QStringLiteral("Hledání"), {183, 95}, Qt::black),
      m_app(app) {
    removeBorderIcons();
    setPlacement(Placement::OverOwner, app.form1());
    addBackPanel(app.pictures());
    QWidget* p = backPanel();

    LMDSimpleLabel1 = new ShadowLabel(QStringLiteral("Zadejte hledaný název:"), p);
    LMDSimpleLabel1->setObjectName(QStringLiteral("LMDSimpleLabel1"));
    WindowSetup::setPixelFont(LMDSimpleLabel1, "Arial", 12);
    LMDSimpleLabel1->move(7, 6);

    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(7, 26, 169, 21);
    WindowSetup::colourEdit(Edit1, app.scheme().colour(ColourScheme::F1hlpozadi),
                            app.scheme().colour(ColourScheme::F1hltext), true);
    Edit1->setAccessibleName(QStringLiteral("Hledaný název"));
    // The filter sees Enter and Escape before the line edit does, so the keyboard runs the same
    // find and endSearch as the two buttons.
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm11::Edit1Change);

    LMDSpeedButton1 = WindowSetup::schemeTextButton(
        app.scheme(), QStringLiteral("Najít"), "LMDSpeedButton1",
        QStringLiteral("Hledání v seznamu položek"), {7, 60, 82, 25}, p);
    LMDSpeedButton2 =
        WindowSetup::schemeTextButton(app.scheme(), QStringLiteral("Konec"), "LMDSpeedButton2",
                                      QStringLiteral("Ukončit hledání"), {94, 60, 82, 25}, p);
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &TForm11::find);
    connect(LMDSpeedButton2, &FlatTextButton::clicked, this, &TForm11::endSearch);
    connect(&app, &Brindlemar::schemeChanged, this, &TForm11::applyScheme);
}

void TForm11::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    WindowSetup::colourEdit(Edit1, s.colour(ColourScheme::F1hlpozadi),
                            s.colour(ColourScheme::F1hltext), true);
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
    WindowSetup::recolourTextButton(LMDSpeedButton2, s);
}

void TForm11::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    Edit1->setFocus();
}

void TForm11::clearSearchText() {
    Edit1->clear();
}

// A position reached with the old text means nothing for the new one, so the search starts from
// the top and the caption no longer offers a next hit.
void TForm11::Edit1Change() {
    LMDSpeedButton1->setText(QStringLiteral("Najít"));
    m_findStart = 0;
}

void TForm11::endSearch() {
    m_findStart = 0;
    close();
}

// Clearing an edit that is already empty sends no textChanged, so the position and caption are
// reset here and not left to Edit1Change.
void TForm11::done(int result) {
    // Every way out of the dialog ends the search.
    m_findStart = 0;
    LMDSpeedButton1->setText(QStringLiteral("Najít"));
    FormDialog::done(result);
}

bool TForm11::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            find();
            // True ends the handling of the key here; passed on, Enter or Escape could also
            // trigger the dialog's own default action.
            return true;
        }
        if (key == Qt::Key_Escape) {
            endSearch();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void TForm11::find() {
    if (Edit1->text().isEmpty()) {
        Edit1->setFocus();
        return;
    }
    // Text that has no Cp1250 form gives no value here and is treated as not found, without a
    // search.
    const auto text = Cp1250::fromQString(Edit1->text().left(kMaxSearch));
    const int hit = text ? ItemSearch::findFrom(m_app.library().index, *text, m_findStart) : -1;
    if (hit >= 0) {
        m_app.form1()->selectIndex(hit);
        // The next search begins just past this hit. A hit at 4 sets 5, and even a hit at 0 sets
        // 1, so a value other than 0 means that something was already found.
        m_findStart = hit + 1;
        LMDSpeedButton1->setText(QStringLiteral("Najít další"));
        return;
    }
    // The position is kept after a miss, so pressing again after the last hit repeats the message
    // and does not wrap round to the first item.
    m_app.showMessage(this, m_findStart != 0 ? QStringLiteral("Další položka nenalezena!")
                                             : QStringLiteral("Položka nenalezena!"));
    Edit1->setFocus();
}
