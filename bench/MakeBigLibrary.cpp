// make-big-library DIR: writes the measured libraries (texty.vex and a 100 MB cheaty.vex).
// make-big-library --search DIR: texty.vex and the four varied libraries of 100 MB the search is
// measured over (those already there are kept).

#include "BigLibrary.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--search") == 0)
        return BigLibrary::writeSearchLibraries(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-big-library [--search] DIR\n");
        return 2;
    }
    return BigLibrary::writeTo(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
