// picturegen OUT_DIR: writes the built-in pictures under OUT_DIR/resources and the application
// icon under OUT_DIR/dist; OUT_DIR is the repository root when refreshing the committed files.
#include "PictureSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: picturegen OUT_DIR\n");
        return 2;
    }
    const QDir out(args.at(1));
    int written = 0;
    for (const PictureSet::File& file : PictureSet::render()) {
        const QString path = out.filePath(file.path);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("picturegen: %d files written under %s\n", written, qPrintable(out.path()));
    return 0;
}
