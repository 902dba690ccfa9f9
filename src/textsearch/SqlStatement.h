/*
 * Wraps one SQLite statement from preparing through binding and stepping to reading columns. Test
 * the object before binding: after a failed prepare it holds no handle, and prepared() still has
 * SQLite's code.
 */
#pragma once

// A prepared SQLite statement, finalized when it goes.

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>

class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql)
        : m_prepared(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr)) {
        if (m_prepared != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~SqlStatement() { sqlite3_finalize(m_stmt); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    // Why it could not be prepared, when it could not.
    int prepared() const { return m_prepared; }
    sqlite3_stmt* get() const { return m_stmt; }
    // SQLITE_TRANSIENT has SQLite copy the bytes, so `s` may go away right after the call.
    void text(int i, std::string_view s) {
        sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    void integer(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    int step() { return sqlite3_step(m_stmt); }
    void reset() { sqlite3_reset(m_stmt); }
    std::string columnBytes(int i) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return data ? std::string(data, std::size_t(sqlite3_column_bytes(m_stmt, i)))
                    : std::string();
    }

private:
    // Must stay declared before m_prepared: members initialize in this order, so a later nullptr
    // would overwrite the handle just prepared.
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepared = SQLITE_OK;
};
