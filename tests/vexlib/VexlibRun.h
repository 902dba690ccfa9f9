/*
 * Calls a command function directly, with string streams standing in for the console, and hands
 * its status and both outputs back as strings. Tests put the command's input files into a Scratch,
 * which maps relative names into one temporary directory that lasts as long as the object.
 */
#pragma once

// Running vexlib commands in-process on files made in a temporary directory.

#include "CommandLine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vexlibtest {

struct Run {
    int status = -1;
    std::string out, err;
};

inline Run run(int (*command)(const Args&, std::ostream&, std::ostream&), const Args& args) {
    std::ostringstream out, err;
    Run r;
    r.status = command(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A scratch directory whose files are written from test code.
class Scratch {
public:
    std::string path(const std::string& relative = {}) const {
        return (m_dir.path() + "/" + QString::fromStdString(relative)).toStdString();
    }
    void write(const std::string& relative, const QByteArray& bytes) const {
        const QString p = QString::fromStdString(path(relative));
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        // A short write counts as a failure too, and the exception ends the test before a command
        // runs on half a file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + p.toStdString());
    }
    void write(const std::string& relative, const std::string& bytes) const {
        write(relative, QByteArray::fromStdString(bytes));
    }
    QByteArray read(const std::string& relative) const {
        QFile f(QString::fromStdString(path(relative)));
        // A file that cannot be opened reads as empty, just like an empty one; exists() tells the
        // two apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const std::string& relative) const {
        return QFileInfo::exists(QString::fromStdString(path(relative)));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace vexlibtest
