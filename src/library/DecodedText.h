#pragma once

#include <QByteArray>
#include <cstddef>
#include <string_view>

// A decoded library body (LibraryText or HelpText): code page 1250 bytes followed by a NUL.
// It takes over the buffer the file was read into and decodes the body in place, so a load
// holds one copy of the file and no more.
class DecodedText {
public:
    DecodedText() = default;

    // Decodes bytes [bodyBegin, end) of `file` through the substitution, in place.
    static DecodedText fromFile(QByteArray file, std::size_t bodyBegin);

    std::string_view view() const {
        return std::string_view(m_bytes.constData() + m_begin,
                                std::size_t(m_bytes.size()) - m_begin);
    }
    bool isEmpty() const { return view().empty(); }
    void clear() { *this = DecodedText(); }

private:
    QByteArray m_bytes;
    std::size_t m_begin = 0;
};
