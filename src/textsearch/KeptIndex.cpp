#include "textsearch/KeptIndex.h"

#include "textsearch/TextFold.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <sqlite3.h>
#include <thread>
#include <unordered_set>

namespace {

constexpr int kFormat = 1;
// Each open index's page cache: queries over every library together stay small in memory.
constexpr int kCacheKiB = 512;

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    void text(int i, const std::string& s) {
        sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    void blob(int i, const std::string& s) {
        sqlite3_bind_blob(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    void integer(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    int step() { return sqlite3_step(m_stmt); }
    std::string columnBytes(int i) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return data ? std::string(data, std::size_t(sqlite3_column_bytes(m_stmt, i)))
                    : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Folded as the queries are, with every byte that is no part of a word a space: the engine
// then only splits words.
std::string engineText(const QString& text) {
    std::string folded = TextFold::foldText(text);
    for (char& c : folded) {
        if (!SearchQuery::isWordByte(static_cast<unsigned char>(c)))
            c = ' ';
    }
    return folded;
}

bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Another process may hold the file a while (writing its log back, building): waited for this
// many times, a moment each, before the index counts as unavailable for now.
constexpr int kBusyTries = 10;
constexpr auto kBusyPause = std::chrono::milliseconds(100);

std::vector<std::pair<std::string, std::string>> identityRows(const LibraryIdentity& id) {
    return {{"format", std::to_string(kFormat)}, {"path", id.path.toStdString()},
            {"size", std::to_string(id.size)},   {"modified", std::to_string(id.modifiedNs)},
            {"inode", std::to_string(id.inode)}, {"header", id.headerHash.toStdString()}};
}

QString memoryUri(const QString& file) {
    const QByteArray hash =
        QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("file:brindlemar-%1?mode=memory&cache=shared")
        .arg(QString::fromLatin1(hash));
}

} // namespace

KeptIndex::~KeptIndex() {
    if (m_writing)
        rollback();
    sqlite3_close_v2(m_db);
}

std::unique_ptr<KeptIndex> KeptIndex::openAt(const QString& file, bool memory, int* error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                      (memory ? SQLITE_OPEN_URI : 0);
    const QByteArray name = memory ? memoryUri(file).toUtf8() : QFile::encodeName(file);
    if (const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr); rc != SQLITE_OK) {
        *error = rc;
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<KeptIndex> index(new KeptIndex(db, memory));
    sqlite3_busy_timeout(db, 200);
    if (!index->prepareSchema()) {
        *error = index->m_lastError;
        return nullptr;
    }
    return index;
}

std::unique_ptr<KeptIndex> KeptIndex::open(const QString& file) {
    int error = SQLITE_OK;
    if (QDir().mkpath(QFileInfo(file).absolutePath())) {
        bool madeAnew = false;
        for (int tries = 0; tries < kBusyTries; ++tries) {
            if (auto index = openAt(file, false, &error))
                return index;
            if (isBusy(error)) {
                std::this_thread::sleep_for(kBusyPause);
                continue;
            }
            if (!isDamage(error) || madeAnew)
                break; // it cannot be written here: kept in memory instead
            remove(file);
            madeAnew = true;
        }
        // Locked by another process all along: not ours to touch, and not ready for now.
        if (isBusy(error))
            return nullptr;
    }
    return openAt(file, true, &error);
}

void KeptIndex::remove(const QString& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QString::fromLatin1(suffix));
}

bool KeptIndex::exec(const char* sql) {
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    noteError(rc);
    return rc == SQLITE_OK;
}

void KeptIndex::noteError(int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        m_lastError = code;
    if (isDamage(code))
        m_damaged = true;
}

bool KeptIndex::prepareSchema() {
    const std::string cache = "PRAGMA cache_size=-" + std::to_string(kCacheKiB);
    if (!exec(cache.c_str()))
        return false;
    if (!m_inMemory && !exec("PRAGMA journal_mode=WAL"))
        return false;
    // A crash may lose the last build (it is made again), never damage the file.
    exec("PRAGMA synchronous=NORMAL");
    return exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)") &&
           exec("CREATE TABLE IF NOT EXISTS items(id INTEGER PRIMARY KEY, code BLOB, name BLOB, "
                "flag INTEGER, position INTEGER)") &&
           exec("CREATE VIRTUAL TABLE IF NOT EXISTS texts USING fts5(name, body, content='', "
                "tokenize='unicode61 remove_diacritics 2')") &&
           !m_damaged;
}

bool KeptIndex::isCurrentFor(const LibraryIdentity& id) {
    Statement read(m_db, "SELECT key, value FROM meta");
    if (!read)
        return false;
    std::unordered_set<std::string> wanted;
    for (const auto& [key, value] : identityRows(id))
        wanted.insert(key + '=' + value);
    wanted.insert("complete=1");
    std::size_t matched = 0;
    int rc = SQLITE_ROW;
    while ((rc = read.step()) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 1));
        if (k && v && wanted.count(std::string(k) + '=' + v))
            ++matched;
    }
    noteError(rc);
    return rc == SQLITE_DONE && matched == wanted.size();
}

KeptIndex::Write KeptIndex::begin() {
    // Taken at once or not at all: a build under way elsewhere is not waited for.
    sqlite3_busy_timeout(m_db, 0);
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, 200);
    noteError(rc);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        return Write::Busy;
    if (rc != SQLITE_OK)
        return Write::Failed;
    m_writing = true;
    if (!exec("DELETE FROM meta") || !exec("DELETE FROM items") ||
        !exec("INSERT INTO texts(texts) VALUES('delete-all')")) {
        rollback();
        return Write::Failed;
    }
    return Write::Done;
}

bool KeptIndex::add(const Item& item) {
    Statement row(m_db, "INSERT INTO items(code, name, flag, position) VALUES(?1, ?2, ?3, ?4)");
    if (!row)
        return false;
    row.blob(1, item.code);
    row.blob(2, item.name);
    row.integer(3, static_cast<unsigned char>(item.flag));
    row.integer(4, item.position);
    if (row.step() != SQLITE_DONE)
        return false;
    Statement text(m_db, "INSERT INTO texts(rowid, name, body) VALUES(?1, ?2, ?3)");
    if (!text)
        return false;
    text.integer(1, sqlite3_last_insert_rowid(m_db));
    text.text(2, engineText(item.names));
    text.text(3, engineText(item.text));
    const int rc = text.step();
    noteError(rc);
    return rc == SQLITE_DONE;
}

KeptIndex::Write KeptIndex::commit(const LibraryIdentity& id) {
    Statement meta(m_db, "INSERT INTO meta(key, value) VALUES(?1, ?2)");
    if (!meta) {
        rollback();
        return Write::Failed;
    }
    auto rows = identityRows(id);
    rows.emplace_back("complete", "1");
    for (const auto& [key, value] : rows) {
        meta.text(1, key);
        meta.text(2, value);
        if (meta.step() != SQLITE_DONE) {
            rollback();
            return Write::Failed;
        }
        sqlite3_reset(meta.get());
    }
    const bool done = exec("COMMIT");
    if (!done)
        rollback();
    m_writing = false;
    return done ? Write::Done : Write::Failed;
}

void KeptIndex::rollback() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_writing = false;
}

std::optional<std::vector<KeptIndex::Found>> KeptIndex::search(const SearchQuery& query,
                                                               int limit) {
    std::vector<Found> found;
    if (query.isEmpty())
        return found;
    std::unordered_set<std::int64_t> inName;
    {
        Statement names(m_db, "SELECT rowid FROM texts WHERE texts MATCH ?1");
        if (!names)
            return std::nullopt;
        names.text(1, query.engineNameExpression());
        int rc = SQLITE_ROW;
        while ((rc = names.step()) == SQLITE_ROW)
            inName.insert(sqlite3_column_int64(names.get(), 0));
        noteError(rc);
        if (rc != SQLITE_DONE)
            return std::nullopt;
    }
    // Names weigh more than texts in the engine's relevance.
    Statement all(m_db, "SELECT items.id, items.code, items.name, items.flag, items.position, "
                        "bm25(texts, 4.0, 1.0) AS score FROM texts JOIN items ON items.id = "
                        "texts.rowid WHERE texts MATCH ?1 ORDER BY score LIMIT ?2");
    if (!all)
        return std::nullopt;
    all.text(1, query.engineExpression());
    all.integer(2, limit);
    int rc = SQLITE_ROW;
    while ((rc = all.step()) == SQLITE_ROW) {
        Found f;
        f.code = all.columnBytes(1);
        f.name = all.columnBytes(2);
        f.flag = char(sqlite3_column_int(all.get(), 3));
        f.position = sqlite3_column_int(all.get(), 4);
        f.rank = sqlite3_column_double(all.get(), 5);
        f.inName = inName.count(sqlite3_column_int64(all.get(), 0)) > 0;
        found.push_back(std::move(f));
    }
    noteError(rc);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return found;
}
