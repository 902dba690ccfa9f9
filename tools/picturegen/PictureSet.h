#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

// Every file the generator writes, by its path under the output folder.
namespace PictureSet {

struct File {
    QString path;
    QByteArray bytes;
};

inline constexpr int list1Count = 37;
inline constexpr int list2Count = 3;

QImage list1(int number);
QImage list2(int number);
// The names the program asks for; an unknown name gives a null image.
QImage named(const QString& name);
QStringList names();

std::vector<File> render();

// Resource paths, relative to resources/, shared with the program's loader by convention.
QString list1Path(int number);
QString list2Path(int number);
QString namedPath(const QString& name);
// The application icon the desktop shows, in the sizes of the icon theme it is installed into.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QString iconPath(int size);
// A demo skin's picture, relative to the repository root: the build packs demo/skins/NAME.
QString skinPicturePath(const QString& skin, int number);
inline const QString animationPath = QStringLiteral("animation/orb.gif");
// The fire window's animations.
inline const QString fireAnimationPath = QStringLiteral("animation/fire.gif");
inline const QString fireWordAnimationPath = QStringLiteral("animation/fire-word.gif");
inline const QString emberAnimationPath = QStringLiteral("animation/ember.gif");
inline constexpr int fireWindowAnimationCount = 3;

// PNG bytes with nothing in them that changes from run to run.
QByteArray png(const QImage& image);

} // namespace PictureSet
