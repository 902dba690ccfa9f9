#pragma once

#include <QImage>
#include <QString>
#include <QStringView>
#include <vector>

// The program's own pictures, compiled in from resources/ (made by tools/picturegen): the two
// shared picture lists that a skin replaces, the named pictures and the main menu's animation.
namespace BuiltInPictures {

std::vector<QImage> sharedList1(); // 37 pictures
std::vector<QImage> sharedList2(); // 3 pictures
// Their resource paths, for a list that decodes each picture when it is first drawn.
std::vector<QString> sharedList1Files();
std::vector<QString> sharedList2Files();

// "MAINMENU1" … "MAINMENU9", "MAINMENUDEFAULT", "logo", "VEXPRN", "startup", "itemlist-title",
// "hidden1", "hidden2", "keyword", "ghost", "about"; a null image for any other name.
QImage named(QStringView name);
// Its resource path, for a picture read when it is first drawn; empty for any other name.
QString namedFile(QStringView name);

// The animation's resource path, for QMovie.
QString animationResource();
// The fire window's animations, "fire", "fire-word" and "ember"; empty for any other name.
QString animationResource(QStringView name);

} // namespace BuiltInPictures
