// make-big-library DIR: writes the measured libraries (texty.vex and a 100 MB cheaty.vex).

#include "BigLibrary.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-big-library DIR\n");
        return 2;
    }
    return BigLibrary::writeTo(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
