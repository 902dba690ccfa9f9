/*
 * Builds a search dialog that does no searching itself. The button and findNext are connected, and
 * the search text and options are read back through the getters, straight from the widgets, so no
 * second copy can go stale. The dialog is not modal, so the user can go on working in other
 * windows while it is open.
 */
#include "viewer/FindTextDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindTextDialog::FindTextDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fd2"));
    setWindowTitle(QStringLiteral("Najít"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("&Najít:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    // The buddy makes the label's Alt+N shortcut put the focus in the text field.
    label->setBuddy(m_text);
    m_matchCase = new QCheckBox(QStringLiteral("&Rozlišovat velká a malá písmena"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("&Jen celá slova"), this);
    auto* direction = new QGroupBox(QStringLiteral("Směr"), this);
    m_up = new QRadioButton(QStringLiteral("N&ahoru"), direction);
    m_down = new QRadioButton(QStringLiteral("&Dolů"), direction);
    // Radio buttons with the same parent exclude each other, so one is checked from the start and
    // down() alone tells the direction.
    m_down->setChecked(true);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);

    m_findNext = new QPushButton(QStringLiteral("Najít &další"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    // Enter in the text field presses this button while it is enabled.
    m_findNext->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_findNext, 0, 2);
    grid->addWidget(m_matchCase, 1, 0, 1, 2);
    grid->addWidget(close, 1, 2);
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);
    grid->addWidget(direction, 3, 0, 1, 2);

    connect(m_findNext, &QPushButton::clicked, this, &FindTextDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_findNext->setEnabled(!t.isEmpty()); });
    // The field starts empty and no textChanged has come yet, so the first state is set by hand.
    m_findNext->setEnabled(false);
}

// Goes through textChanged, which also enables the button for a non-empty text and disables it for
// an empty one.
void FindTextDialog::setFindText(const QString& text) {
    m_text->setText(text);
}

QString FindTextDialog::findText() const {
    return m_text->text();
}

bool FindTextDialog::matchCase() const {
    return m_matchCase->isChecked();
}

bool FindTextDialog::wholeWord() const {
    return m_wholeWord->isChecked();
}

bool FindTextDialog::down() const {
    return m_down->isChecked();
}
