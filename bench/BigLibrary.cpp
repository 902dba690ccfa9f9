#include "BigLibrary.h"

#include "library/LibraryWriter.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace BigLibrary {

namespace {

constexpr std::size_t kTextBytes = 1000;

// One in a hundred is a top item, one hidden, ten new, five supplemented, five jump entries.
char flagFor(int i) {
    const int k = i % 100;
    if (k == 0)
        return 'T';
    if (k == 1)
        return 'N';
    if (k < 12)
        return '*';
    if (k < 17)
        return '+';
    if (k < 22)
        return '!';
    return ' ';
}

bool writeFile(const QString& path, const LibrarySource& src) {
    auto bytes = writeLibrary(src);
    if (!bytes) {
        std::fprintf(stderr, "cannot generate: %s\n", bytes.error().message.c_str());
        return false;
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.value()) == bytes.value().size();
}

LibrarySource helpLibrary() {
    LibrarySource h;
    h.libraryVersion = "1.0";
    h.libraryName = "Texty";
    for (int i = 0; i < 20; ++i) {
        const std::string code = "R" + codeFor(i).substr(1);
        h.entries.push_back({"- Help article " + std::to_string(i), code, ' '});
        h.body.push_back({false, code, std::string(2000, 'h')});
    }
    return h;
}

LibrarySource itemLibrary(int items) {
    LibrarySource s;
    s.libraryVersion = "1.30";
    s.libraryName = "Cheaty";
    s.entries.reserve(std::size_t(items));
    s.body.reserve(std::size_t(items));
    std::string filler = "Heading of the item\r\n~~~~~";
    for (std::size_t k = 0; filler.size() < kTextBytes; ++k)
        filler += "Cheat: press F" + std::to_string(k % 12 + 1) + " and type IDKFA\\par ";
    filler.resize(kTextBytes);
    for (int i = 0; i < items; ++i) {
        const std::string code = codeFor(i);
        s.entries.push_back(
            {"Game number " + std::to_string(i) + " - the adventure", code, flagFor(i)});
        s.body.push_back({false, code, filler});
    }
    return s;
}

} // namespace

std::string codeFor(int i) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQSTUVWXYZ0123456789";
    std::string code(4, 'A');
    for (int k = 3; k >= 0; --k) {
        code[std::size_t(k)] = alphabet[i % 35];
        i /= 35;
    }
    return code;
}

bool writeTo(const QString& dir, int items) {
    return writeFile(QDir(dir).filePath(QStringLiteral("texty.vex")), helpLibrary()) &&
           writeFile(QDir(dir).filePath(QStringLiteral("cheaty.vex")), itemLibrary(items));
}

} // namespace BigLibrary
