/*
 * Serves a file from one reused buffer: fill() loads the next block, while skipByte() and seek()
 * move m_pos within it. A failed read or seek sets m_failed, and fill() then reads no more.
 */
#include "update/BlockReader.h"

BlockReader::BlockReader(InputFile& file, std::size_t blockSize)
    : m_file(file), m_size(blockSize > 0 ? blockSize : 1) {
    m_buffer = std::make_unique_for_overwrite<char[]>(m_size);
}

bool BlockReader::fill() {
    if (m_failed)
        return false;
    // Moves on by the old block's length before m_end is cleared: after 100 bytes at offset 0 the
    // next block starts at 100.
    m_blockOffset += std::int64_t(m_end);
    m_pos = m_end = 0;
    const std::int64_t got = m_file.read(m_buffer.get(), m_size);
    if (got < 0) {
        m_failed = true;
        m_failure = m_file.failure();
        return false;
    }
    m_end = std::size_t(got);
    return got > 0;
}

BlockReader::Scan BlockReader::skipByte() {
    if (m_pos == m_end && !fill())
        return m_failed ? Scan::ReadError : Scan::EndOfFile;
    ++m_pos;
    return Scan::Found;
}

BlockReader::Scan BlockReader::seek(std::int64_t offset) {
    // The end is included: seeking there keeps the block, and the next read calls fill().
    if (offset >= m_blockOffset && offset <= m_blockOffset + std::int64_t(m_end)) {
        m_pos = std::size_t(offset - m_blockOffset);
        return Scan::Found;
    }
    const IoStatus moved = m_file.seek(offset);
    if (!moved) {
        m_failed = true;
        m_failure = moved.reason;
        return Scan::ReadError;
    }
    m_blockOffset = offset;
    m_pos = m_end = 0;
    return Scan::Found;
}
