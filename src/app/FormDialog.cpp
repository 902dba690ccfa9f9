/*
 * Common base for modal windows: it fixes the size, caption and colour, can add a picture panel,
 * and positions the window at each showing. Placement is only stored by setPlacement() and used in
 * showEvent(), so it may be changed between showings.
 */
#include "app/FormDialog.h"

#include "app/WindowSetup.h"
#include "widgets/PicturePanel.h"

FormDialog::FormDialog(const QString& objectName, const QString& caption, QSize clientSize,
                       const QColor& colour)
    : QDialog(nullptr) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    WindowSetup::fixClientSize(this, clientSize.width(), clientSize.height());
    WindowSetup::setBackground(this, colour);
}

PicturePanel* FormDialog::addBackPanel(ImageList& pictures, QPoint at) {
    m_backPanel = new PicturePanel(&pictures, 1, this);
    m_backPanel->setObjectName(QStringLiteral("LMDBackPanel1"));
    m_backPanel->setGeometry(QRect(at, QSize(640, 480)));
    // The panel is a sibling of the dialog's other controls and goes to the bottom of the stack,
    // otherwise it could cover those made before it.
    m_backPanel->lower();
    return m_backPanel;
}

void FormDialog::removeBorderIcons() {
    // Replaces the whole set of flags. Qt hides a visible window when its flags change, so call
    // this before showing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FormDialog::setPlacement(Placement placement, QWidget* owner) {
    m_placement = placement;
    m_owner = owner;
}

void FormDialog::showEvent(QShowEvent* event) {
    WindowSetup::centreOver(this, m_placement == Placement::OverOwner ? m_owner : nullptr);
    QDialog::showEvent(event);
}
