/*
 * Maps picture and animation names, and positions in the two shared lists, to paths in the
 * compiled-in resources, and decodes pictures on request. The functions that return images go
 * through those that build paths, so a path and its picture always agree. Nothing is cached here:
 * each call for images decodes them again.
 */
#include "appearance/BuiltInPictures.h"

#include <QLatin1StringView>
#include <array>

namespace BuiltInPictures {
namespace {

// Numbering starts at 00, so 37 covers list1-00.png to list1-36.png.
constexpr int list1Count = 37;
constexpr int list2Count = 3;

// Matching is case-sensitive: "logo" is found, "LOGO" is not.
constexpr std::array knownNames = {
    QLatin1StringView("MAINMENU1"), QLatin1StringView("MAINMENU2"),
    QLatin1StringView("MAINMENU3"), QLatin1StringView("MAINMENU4"),
    QLatin1StringView("MAINMENU5"), QLatin1StringView("MAINMENU6"),
    QLatin1StringView("MAINMENU7"), QLatin1StringView("MAINMENU8"),
    QLatin1StringView("MAINMENU9"), QLatin1StringView("MAINMENUDEFAULT"),
    QLatin1StringView("logo"),      QLatin1StringView("VEXPRN"),
    QLatin1StringView("startup"),   QLatin1StringView("itemlist-title"),
    QLatin1StringView("hidden1"),   QLatin1StringView("hidden2"),
    QLatin1StringView("keyword"),   QLatin1StringView("ghost"),
    QLatin1StringView("about"),
};

constexpr std::array knownAnimations = {QLatin1StringView("fire"), QLatin1StringView("fire-word"),
                                        QLatin1StringView("ember")};

std::vector<QString> listFiles(const char* stem, int count) {
    std::vector<QString> files;
    files.reserve(std::size_t(count));
    // The number is padded to two digits: stem list1 with i = 5 gives :/pictures/list1-05.png.
    for (int i = 0; i < count; ++i)
        files.push_back(QStringLiteral(":/pictures/%1-%2.png")
                            .arg(QLatin1StringView(stem))
                            .arg(i, 2, 10, QLatin1Char('0')));
    return files;
}

std::vector<QImage> loadList(const char* stem, int count) {
    std::vector<QImage> images;
    // A file that cannot be decoded still adds a null image, so later pictures keep their index.
    for (const QString& file : listFiles(stem, count))
        images.emplace_back(file);
    return images;
}

} // namespace

std::vector<QImage> sharedList1() {
    return loadList("list1", list1Count);
}

std::vector<QImage> sharedList2() {
    return loadList("list2", list2Count);
}

std::vector<QString> sharedList1Files() {
    return listFiles("list1", list1Count);
}

std::vector<QString> sharedList2Files() {
    return listFiles("list2", list2Count);
}

QString namedFile(QStringView name) {
    // Only our own names reach the resource system, so a caller's text never names a path.
    for (QLatin1StringView known : knownNames) {
        if (name == known)
            return QStringLiteral(":/pictures/%1.png").arg(known);
    }
    return {};
}

QImage named(QStringView name) {
    const QString file = namedFile(name);
    if (file.isEmpty())
        return {};
    QImage image(file);
    // The printer header is drawn as a plain 24-bit bitmap.
    if (name == u"VEXPRN")
        image = image.convertToFormat(QImage::Format_RGB888);
    return image;
}

// This picture is outside knownAnimations, so asking for "orb" by name gives an empty path.
QString animationResource() {
    return QStringLiteral(":/animation/orb.gif");
}

QString animationResource(QStringView name) {
    for (QLatin1StringView known : knownAnimations) {
        if (name == known)
            return QStringLiteral(":/animation/%1.gif").arg(known);
    }
    return {};
}

} // namespace BuiltInPictures
