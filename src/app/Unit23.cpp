/*
 * Builds a small fixed-size window with a picture above a cancel button that closes it. The
 * picture takes the top 151 pixels and the button the 17 below, which make up the height of 168.
 */
#include "app/Unit23.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "appearance/BuiltInPictures.h"
#include "widgets/PictureImage.h"

#include <QPushButton>

TForm23::TForm23(Brindlemar&) : QWidget(nullptr) {
    setObjectName(QStringLiteral("TForm23"));
    setWindowTitle(QStringLiteral("Form23"));
    // Without a frame there is no title bar to close it by, hence the button.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    WindowSetup::fixClientSize(this, 201, 168);
    WindowSetup::setBackground(this, Qt::black);
    Image1 = new PictureImage(this);
    Image1->setImageFile(BuiltInPictures::namedFile(u"startup"));
    Image1->setGeometry(0, 0, 201, 151);
    Button1 = new QPushButton(QStringLiteral("Storno"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(0, 151, 201, 17);
    Button1->setAccessibleDescription(QStringLiteral("Zavře úvodní obrázek"));
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    WindowSetup::centreOver(this, nullptr);
}
