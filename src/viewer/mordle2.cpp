#include "viewer/mordle2.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "widgets/PicturePanel.h"

TForm2::TForm2(Brindlemar& app) : QWidget(nullptr), m_app(app) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Vantrels Brindlemar"));
    WindowSetup::fixClientSize(this, 632, 425);
    WindowSetup::setBackground(this, Qt::black);
    LMDBackPanel1 = new PicturePanel(&app.pictures(), 1, this);
    LMDBackPanel1->setObjectName(QStringLiteral("LMDBackPanel1"));
    LMDBackPanel1->setGeometry(-4, -27, 640, 480);
}

void TForm2::setSteppingButtonsVisible(bool visible) {
    m_stepping = visible;
}

void TForm2::scrollTextToTop() {}

void TForm2::ShowSelectedItem() {
    ++m_shown;
    m_app.setHourglass(false);
}
