/*
 * Builds a small modal message window of fixed size and places it over the main window each time
 * it is shown. The constructor stacks the widgets from top to bottom in the order they are added,
 * and showEvent() sets the position and the focus. The dialog has no Qt parent, so its creator
 * must delete it. The main window is only pointed to and has to be alive whenever the dialog is
 * shown.
 */
#include "app/ErrorWindow.h"

#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "widgets/LinkLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorWindow::ErrorWindow(QWidget* mainWindow, int width, const QString& headline,
                         const QStringList& linesAfterLink, const QString& lineBeforeLink)
    : QDialog(nullptr), m_mainWindow(mainWindow) {
    setWindowTitle(QStringLiteral("Chyba !"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    WindowSetup::fixClientSize(this, width, 127);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(0);
    auto addLine = [&](QWidget* w) { layout->addWidget(w, 0, Qt::AlignHCenter); };
    m_headline = new QLabel(headline, this);
    m_headline->setObjectName(QStringLiteral("headline"));
    WindowSetup::setPixelFont(m_headline, "MS Sans Serif", 12, true);
    m_headline->setStyleSheet(QStringLiteral("color: red;"));
    addLine(m_headline);
    layout->addSpacing(4);
    auto* before = new QLabel(lineBeforeLink, this);
    addLine(before);
    auto* link = new LinkLabel(TForm4::MakersCaption, QUrl(TForm4::MakersAddress), this);
    link->setObjectName(QStringLiteral("link"));
    link->setColour(Qt::blue);
    QFont f = font();
    f.setUnderline(true);
    link->setFont(f);
    link->setAccessibleDescription(QStringLiteral("Odkaz na oficiální webové stránky"));
    addLine(link);
    for (const QString& text : linesAfterLink)
        addLine(new QLabel(text, this));
    // The stretch takes the height left over, which keeps OK at the bottom however many lines
    // stand above it. The client height stays 127 pixels, so more lines only use up this space.
    layout->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(75);
    // Enter presses OK wherever the focus is; the link is reached with Tab.
    Button1->setDefault(true);
    Button1->setAccessibleDescription(QStringLiteral("Zavře okno"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    addLine(Button1);
}

void ErrorWindow::showEvent(QShowEvent* event) {
    // Done before the base handler, which picks a position itself for a dialog that has not been
    // moved yet.
    WindowSetup::centreOver(this, m_mainWindow);
    QDialog::showEvent(event);
    // The link label comes first in the tab order and would otherwise take Enter.
    Button1->setFocus(Qt::OtherFocusReason);
}
