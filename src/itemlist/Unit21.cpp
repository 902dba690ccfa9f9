/*
 * Offers a choice between all items and only the new and changed ones, and reworks the library's
 * lists only when the answer differs from the filter in force. Two numbers carry the state, each 0
 * for unfiltered or 1 for filtered: m_filterChosen is the last confirmed answer, m_filterApplied
 * what was last carried out. The OK button writes the first, and runFilterCommand then brings the
 * second into line.
 */
#include "itemlist/Unit21.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "library/ItemFilter.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TForm21::TForm21(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm21"), QStringLiteral("Filtrace"), {183, 94},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    removeBorderIcons();
    setPlacement(Placement::OverOwner, app.form1());
    addBackPanel(app.pictures());

    RadioGroup1 = new QGroupBox(backPanel());
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(15, 6, 153, 57);
    WindowSetup::setPixelFont(RadioGroup1, "Arial", 12);
    RadioGroup1->setAccessibleName(QStringLiteral("Filtrace"));
    auto* layout = new QVBoxLayout(RadioGroup1);
    layout->setContentsMargins(6, 4, 4, 4);
    m_none = new QRadioButton(QStringLiteral("bez použití filtrace"), RadioGroup1);
    m_none->setObjectName(QStringLiteral("option0"));
    m_newAndChanged = new QRadioButton(QStringLiteral("pouze nové a změněné"), RadioGroup1);
    m_newAndChanged->setObjectName(QStringLiteral("option1"));
    layout->addWidget(m_none);
    layout->addWidget(m_newAndChanged);

    LMDSpeedButton1 = WindowSetup::schemeTextButton(
        app.scheme(), QStringLiteral("OK"), "LMDSpeedButton1", QStringLiteral("Potvrzení výběru"),
        {52, 67, 80, 22}, backPanel());
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &TForm21::LMDSpeedButton1Click);
    applyScheme(); // the group's colours are set in one place
    connect(&app, &Brindlemar::schemeChanged, this, &TForm21::applyScheme);
}

void TForm21::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    RadioGroup1->setStyleSheet(
        QStringLiteral("QGroupBox { background: %1; border: 1px solid #808080; }"
                       "QRadioButton { color: %2; font-family: Arial; font-size: 11px; }")
            .arg(s.colour(ColourScheme::LBpozadi).name(), s.colour(ColourScheme::F1hltext).name()));
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
}

void TForm21::selectOption(int i) {
    // Any number but 1 selects the unfiltered option. The buttons share a parent, so checking one
    // unchecks the other.
    option(i == 1 ? 1 : 0)->setChecked(true);
}

void TForm21::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // A choice changed but left without OK would still be checked at the next opening; this puts
    // back the confirmed one.
    selectOption(m_filterChosen);
}

void TForm21::LMDSpeedButton1Click() {
    m_filterChosen = m_newAndChanged->isChecked() ? 1 : 0;
    accept();
}

void TForm21::resetStates() {
    m_filterChosen = 0;
    m_filterApplied = 0;
}

void TForm21::runFilterCommand() {
    selectOption(m_filterApplied);
    exec();
    // Closing without OK leaves both numbers equal, as does confirming the same option, and the
    // lists are not touched. With 0 applied and 1 confirmed they differ, the filter is applied and
    // both end at 1.
    if (m_filterChosen == m_filterApplied)
        return;
    m_app.setHourglass(true);
    if (m_filterChosen == 0)
        ItemFilter::remove(m_app.library());
    else
        ItemFilter::apply(m_app.library());
    m_filterApplied = m_filterChosen;
    // The list window is told after the filter has done its work, so that it takes up the changed
    // index and not the earlier one.
    m_app.form1()->indexReplaced();
    m_app.setHourglass(false);
}
