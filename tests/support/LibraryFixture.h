#pragma once

// Small library files for tests, written through the real writer from UTF-8 parts, plus raw
// byte helpers for the variants the writer refuses to make.

#include "library/Cp1250.h"
#include "library/LibraryWriter.h"
#include "library/TextSubstitution.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <stdexcept>
#include <string>

namespace fixture {

// Code page 1250 bytes of a UTF-8 literal; throws on a character the code page lacks.
inline std::string cp(const char* utf8) {
    auto bytes = Cp1250::fromUtf8(utf8);
    if (!bytes)
        throw std::invalid_argument(std::string("not in code page 1250: ") + utf8);
    return *bytes;
}

// Stored (substituted) bytes of a decoded (code page 1250) text.
inline QByteArray storedBytes(std::string_view decoded) {
    QByteArray out;
    for (char c : decoded)
        out.append(char(*TextSubstitution::encode(static_cast<unsigned char>(c))));
    return out;
}

// Stored (substituted) bytes of a UTF-8 text.
inline QByteArray stored(const char* utf8) {
    return storedBytes(cp(utf8));
}

struct Library {
    LibrarySource src;

    Library() {
        src.libraryVersion = "1.0";
        src.releaseDate = "12/2026";
        src.libraryName = cp("Cheaty");
        src.itemCountText = "3";
        src.pictureField = "1";
    }
    Library& entry(const char* name, const char* code, char flag = ' ') {
        src.entries.push_back({cp(name), code, flag});
        return *this;
    }
    Library& text(const char* code, const char* content) {
        src.body.push_back({false, code, cp(content)});
        return *this;
    }
    Library& separator() {
        src.body.push_back({true, {}, {}});
        return *this;
    }
    QByteArray bytes() const {
        auto r = writeLibrary(src);
        if (!r)
            throw std::runtime_error(r.error().message);
        return r.value();
    }
    void writeTo(const QString& path) const { writeFile(path, bytes()); }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write fixture " + path.toStdString());
    }
};

// A library whose one index entry is stored `copies` times over: an index that takes far
// more memory to hold than its file takes on disk.
inline void writeWithManyEntries(const Library& lib, const QString& path, int copies) {
    const QByteArray bytes = lib.bytes();
    const qsizetype begin = bytes.indexOf('\x04') + 1;
    const qsizetype fe = bytes.indexOf('\xFE');
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.left(begin)) != begin ||
        f.write(bytes.mid(begin, fe - begin).repeated(copies)) != (fe - begin) * copies ||
        f.write(bytes.mid(fe)) != bytes.size() - fe)
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

inline std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

} // namespace fixture
