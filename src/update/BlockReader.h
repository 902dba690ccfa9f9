#pragma once

// Reading an update or library file forward in large blocks and finding marker bytes in them.
// Memory is one block, whatever the file's size; no scan ever waits for bytes past the end.

#include "update/UpdateFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class BlockReader {
public:
    static constexpr std::size_t DefaultBlock = std::size_t(1) << 20;

    enum class Scan { Found, EndOfFile, Stopped, ReadError };

    explicit BlockReader(InputFile& file, std::size_t blockSize = DefaultBlock);

    // File offset of the next byte not yet handed out.
    std::int64_t offset() const { return m_blockOffset + std::int64_t(m_pos); }
    const std::string& failure() const { return m_failure; }

    // Hands the bytes before the next `marker` to take(data, size, fileOffset) in stretches and
    // consumes the marker. `take` returns false to stop the scan where it is.
    template <class Take> Scan through(unsigned char marker, Take&& take) {
        for (;;) {
            if (m_pos == m_end && !fill())
                return m_failed ? Scan::ReadError : Scan::EndOfFile;
            const char* begin = m_buffer.get() + m_pos;
            const std::size_t left = m_end - m_pos;
            const void* hit = std::memchr(begin, marker, left);
            const std::size_t size =
                hit ? std::size_t(static_cast<const char*>(hit) - begin) : left;
            if (size > 0 && !take(begin, size, offset()))
                return Scan::Stopped;
            m_pos += size;
            if (hit) {
                ++m_pos;
                return Scan::Found;
            }
        }
    }
    // Hands every byte up to the end of the file to take(data, size).
    template <class Take> Scan rest(Take&& take) {
        for (;;) {
            if (m_pos == m_end && !fill())
                return m_failed ? Scan::ReadError : Scan::EndOfFile;
            if (!take(m_buffer.get() + m_pos, m_end - m_pos))
                return Scan::Stopped;
            m_pos = m_end;
        }
    }
    // Passes over one byte; EndOfFile when there is none.
    Scan skipByte();
    // Continues at `offset` (an offset already read past, or ahead).
    Scan seek(std::int64_t offset);

private:
    bool fill();

    InputFile& m_file;
    // Left unfilled, so pages that a small file never reaches are never touched.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::int64_t m_blockOffset = 0; // file offset of m_buffer[0]
    bool m_failed = false;
    std::string m_failure;
};
