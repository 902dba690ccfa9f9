#pragma once

// A kept index file opened on a connection of its own, for the measures to read what the
// program's classes do not show (its words, its pages); closed when it goes.

#include <QFile>
#include <QString>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <vector>

class IndexFile {
public:
    explicit IndexFile(const QString& file, int flags = SQLITE_OPEN_READONLY) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr) !=
            SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    ~IndexFile() { sqlite3_close_v2(m_db); }
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    sqlite3* get() const { return m_db; }
    // The first column of each row of a statement, as text.
    std::vector<std::string> column(const char* sql) const {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        if (m_db && sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, 0);
                out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }
    double number(const char* sql) const {
        const auto rows = column(sql);
        return rows.empty() ? 0 : std::atof(rows.front().c_str());
    }

private:
    sqlite3* m_db = nullptr;
};
