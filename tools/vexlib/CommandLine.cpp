/*
 * Helpers the commands share for reading arguments, reporting wrong usage and writing output
 * files.
 */
#include "CommandLine.h"

#include <QSaveFile>
#include <QString>

std::optional<InputOutput> inputAndOutput(const Args& args) {
    InputOutput io;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A second "-o", or one with nothing after it, matches neither branch and ends in the
        // usage error.
        if (args[i] == "-o" && i + 1 < args.size() && io.output.empty())
            io.output = args[++i];
        else if (io.input.empty() && args[i] != "-o")
            io.input = args[i];
        else
            return std::nullopt;
    }
    if (io.input.empty() || io.output.empty())
        return std::nullopt;
    // The size check keeps "/" itself from becoming empty.
    while (io.input.size() > 1 && io.input.back() == '/')
        io.input.pop_back();
    return io;
}

int usage(std::ostream& err, const char* synopsis) {
    err << "vexlib: usage: vexlib " << synopsis << '\n';
    return 2;
}

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    QSaveFile file(QString::fromStdString(path));
    // QSaveFile replaces the target only in commit(), so a failure before that leaves an existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return "cannot write: " + file.errorString().toStdString();
    return std::nullopt;
}
