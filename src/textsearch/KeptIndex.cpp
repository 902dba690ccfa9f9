#include "textsearch/KeptIndex.h"

#include "library/Cp1250.h"
#include "textsearch/SqlStatement.h"
#include "textsearch/TextFold.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unordered_set>

namespace {

constexpr int kFormat = 5;
// Each open index's page cache: queries over every library together stay small in memory.
constexpr int kCacheKiB = 4096;
// Words the engine gathers in memory before writing them out: fewer, larger pieces to merge.
constexpr int kPendingBytes = 16 << 20;
// Matches of a query ranked by relevance in one library, the first in list order, at least.
constexpr int kRankedAtMost = 2000;

using Statement = SqlStatement;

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

// Another process may hold the file a while (writing its log back, building): waited for this
// many times, a moment each, before the index counts as unavailable for now.
constexpr int kBusyTries = 10;
constexpr auto kBusyPause = std::chrono::milliseconds(100);

// Another connection's lock is waited for a moment at a time, so that a stop asked for
// meanwhile is seen.
constexpr auto kBusyStep = std::chrono::milliseconds(2);

// A build under way touches its file at most this often.
constexpr auto kProgressEvery = std::chrono::milliseconds(500);

std::vector<std::pair<std::string, std::string>> identityRows(const LibraryIdentity& id) {
    return {{"format", std::to_string(kFormat)},       {"path", id.path.toStdString()},
            {"size", std::to_string(id.size)},         {"modified", std::to_string(id.modifiedNs)},
            {"changed", std::to_string(id.changedNs)}, {"inode", std::to_string(id.inode)},
            {"device", std::to_string(id.device)},     {"header", id.headerHash.toStdString()}};
}

QString memoryUri(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("file:brindlemar-%1?mode=memory&cache=shared")
        .arg(QString::fromLatin1(hash));
}

KeptIndex::Failure failureOf(int code) {
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return KeptIndex::Failure::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return KeptIndex::Failure::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return KeptIndex::Failure::Damaged;
    case SQLITE_INTERRUPT:
        return KeptIndex::Failure::Interrupted;
    default:
        return KeptIndex::Failure::Disk;
    }
}

// The engine's bm25 without its first pass over every match of each phrase (which a common word
// or a short beginning makes long), so without the phrases' rarity: each phrase's hits, the
// columns weighed by the function's arguments, saturated against the item's length in words
// as bm25 does. Negative, so that the best come first.
struct RankTotals {
    double averageLength = 1;
};

void hitRank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* out, int argc,
             sqlite3_value** argv) {
    constexpr double k1 = 1.2, b = 0.75;
    constexpr int kColumns = 2;
    auto* totals = static_cast<RankTotals*>(api->xGetAuxdata(fts, 0));
    if (!totals) {
        totals = new RankTotals;
        sqlite3_int64 rows = 0, tokens = 0;
        api->xRowCount(fts, &rows);
        api->xColumnTotalSize(fts, -1, &tokens);
        if (rows > 0)
            totals->averageLength = std::max(1.0, double(tokens) / double(rows));
        api->xSetAuxdata(fts, totals, [](void* p) { delete static_cast<RankTotals*>(p); });
    }
    constexpr int kPhrases = SearchQuery::MaxTerms;
    const int phrases = std::min(api->xPhraseCount(fts), kPhrases);
    double weighed[kPhrases] = {};
    int instances = 0;
    api->xInstCount(fts, &instances);
    for (int i = 0; i < instances; ++i) {
        int phrase = 0, column = 0, offset = 0;
        if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && phrase < phrases &&
            column >= 0 && column < kColumns)
            weighed[phrase] += column < argc ? sqlite3_value_double(argv[column]) : 1.0;
    }
    int length = 0;
    api->xColumnSize(fts, -1, &length);
    const double norm = k1 * (1 - b + b * length / totals->averageLength);
    double score = 0;
    for (int phrase = 0; phrase < phrases; ++phrase)
        score += weighed[phrase] * (k1 + 1) / (weighed[phrase] + norm);
    sqlite3_result_double(out, -score);
}

bool addRankFunction(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* ask = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &ask, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_pointer(ask, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(ask);
    sqlite3_finalize(ask);
    return api && api->xCreateFunction(api, "hitrank", nullptr, &hitRank, nullptr) == SQLITE_OK;
}

} // namespace

KeptIndex::~KeptIndex() {
    if (m_writing)
        rollback();
    finalizeWriting();
    sqlite3_close_v2(m_db);
}

KeptIndex::Opened KeptIndex::openAt(const QString& name, bool memory, Use use,
                                    const std::atomic<bool>* stop,
                                    std::chrono::milliseconds patience) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                      (use == Use::Build ? SQLITE_OPEN_CREATE : 0) | (memory ? SQLITE_OPEN_URI : 0);
    const QByteArray path = memory ? memoryUri(name).toUtf8() : QFile::encodeName(name);
    if (const int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr); rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {nullptr, failureOf(rc)};
    }
    std::unique_ptr<KeptIndex> index(new KeptIndex(db, memory ? QString() : name, memory));
    index->m_busyPatience = patience;
    index->stopWhen(stop);
    sqlite3_busy_handler(db, &KeptIndex::whileBusy, index.get());
    if (!addRankFunction(db))
        return {nullptr, Failure::Disk};
    // A reader touches nothing yet: what it finds is for the one who asks to tell.
    const bool ready = use == Use::Build ? index->prepareSchema() : index->setCacheSize();
    if (!ready) {
        const Failure failure = index->failure();
        return {nullptr, failure == Failure::None ? Failure::Damaged : failure};
    }
    return {std::move(index), Failure::None};
}

KeptIndex::Opened KeptIndex::open(const QString& file, const std::atomic<bool>* cancel) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return {nullptr, Failure::Disk};
    bool madeAnew = false;
    Failure failure = Failure::Disk;
    for (int tries = 0; tries < kBusyTries; ++tries) {
        Opened opened = openAt(file, false, Use::Build);
        if (opened.index)
            return opened;
        failure = opened.failure;
        if (failure == Failure::Busy) {
            if (cancel && cancel->load())
                break;
            std::this_thread::sleep_for(kBusyPause);
            continue;
        }
        if (failure != Failure::Damaged || madeAnew)
            break;
        remove(file);
        madeAnew = true;
    }
    // An empty file left by the attempt (a full disk) holds nothing worth keeping.
    if (failure != Failure::Busy && QFileInfo::exists(file) && QFileInfo(file).size() == 0)
        remove(file);
    return {nullptr, failure};
}

KeptIndex::Opened KeptIndex::openToRead(const QString& file, const std::atomic<bool>* stop,
                                        std::chrono::milliseconds patience) {
    return openAt(file, false, Use::Read, stop, patience);
}

KeptIndex::Opened KeptIndex::openInMemory(const QString& name) {
    return openAt(name, true, Use::Build);
}

KeptIndex::Failure KeptIndex::failure() const {
    return m_damaged ? Failure::Damaged : failureOf(m_lastError);
}

void KeptIndex::interrupt() {
    sqlite3_interrupt(m_db);
}

int KeptIndex::whileBusy(void* self, int count) {
    auto* index = static_cast<KeptIndex*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        index->m_busySince = now;
    if (index->m_stop && index->m_stop->load())
        return 0;
    const auto waited = now - index->m_busySince;
    if (waited >= index->m_busyPatience)
        return 0;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kBusyStep, index->m_busyPatience - waited));
    return 1;
}

void KeptIndex::stopWhen(const std::atomic<bool>* cancel) {
    m_stop = cancel;
    // Looked at every thousand steps of the engine: far less than a millisecond apart.
    sqlite3_progress_handler(
        m_db, cancel ? 1000 : 0,
        [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(cancel));
}

void KeptIndex::showProgress() {
    const auto now = std::chrono::steady_clock::now();
    if (m_inMemory || now - m_shownProgress < kProgressEvery)
        return;
    m_shownProgress = now;
    ::utimensat(AT_FDCWD, QFile::encodeName(m_file).constData(), nullptr, 0);
}

bool KeptIndex::builtLately(const QString& file, std::chrono::milliseconds lately) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    const auto touched = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return std::chrono::system_clock::now() - touched < lately;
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
    m_lastError = code;
    if (failureOf(code) == Failure::Damaged)
        m_damaged = true;
}

bool KeptIndex::isNewFile() {
    Statement tables(m_db, "SELECT count(*) FROM sqlite_master");
    noteError(tables.prepared());
    return tables && tables.step() == SQLITE_ROW && sqlite3_column_int(tables.get(), 0) == 0;
}

bool KeptIndex::setCacheSize() {
    const std::string cache = "PRAGMA cache_size=-" + std::to_string(kCacheKiB);
    return exec(cache.c_str());
}

bool KeptIndex::prepareSchema() {
    if (!setCacheSize())
        return false;
    // Set before the first table of a new file: the pages a build frees (the engine merges its
    // pieces as it goes) are given back at its end instead of staying in the file.
    if (isNewFile())
        exec("PRAGMA auto_vacuum=FULL");
    if (!m_inMemory && !exec("PRAGMA journal_mode=WAL"))
        return false;
    // A crash may lose the last build (it is made again), never damage the file.
    exec("PRAGMA synchronous=NORMAL");
    return exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)") &&
           createTables() && !m_damaged;
}

bool KeptIndex::createTables() {
    return exec("CREATE TABLE IF NOT EXISTS items(id INTEGER PRIMARY KEY, code BLOB, name BLOB, "
                "flag INTEGER, at INTEGER)") &&
           // The body first: the engine marks every word's hits in any later column, and the
           // body holds nearly all of them.
           exec("CREATE VIRTUAL TABLE IF NOT EXISTS texts USING fts5(body, name, content='', "
                "tokenize='ascii')") &&
           // The names once more on their own: asking which names hold a common word then
           // reads the names' few hits, not the word's hits in every text.
           exec("CREATE VIRTUAL TABLE IF NOT EXISTS names USING fts5(name, content='', "
                "tokenize='ascii')") &&
           spelling().createTables();
}

SpellingIndex& KeptIndex::spelling() {
    if (!m_spelling)
        m_spelling = std::make_unique<SpellingIndex>(m_db, [this](int rc) { noteError(rc); });
    return *m_spelling;
}

bool KeptIndex::hasThisLayout() {
    Statement read(m_db, "SELECT value FROM meta WHERE key = 'format'");
    noteError(read.prepared());
    if (!read || read.step() != SQLITE_ROW)
        return false;
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
    return value && value == std::to_string(kFormat);
}

bool KeptIndex::isCurrentFor(const LibraryIdentity& id) {
    Statement read(m_db, "SELECT key, value FROM meta");
    noteError(read.prepared());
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

std::optional<QString> KeptIndex::builtFrom() {
    Statement read(m_db, "SELECT value FROM meta WHERE key = 'path'");
    noteError(read.prepared());
    if (!read)
        return std::nullopt;
    const int rc = read.step();
    noteError(rc);
    if (rc != SQLITE_ROW)
        return std::nullopt;
    return QString::fromStdString(read.columnBytes(0));
}

KeptIndex::Write KeptIndex::begin() {
    // Taken at once or not at all: a build under way elsewhere is not waited for.
    const auto patience = std::exchange(m_busyPatience, {});
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_busyPatience = patience;
    noteError(rc);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        return Write::Busy;
    if (rc != SQLITE_OK)
        return Write::Failed;
    m_writing = true;
    // Tables an earlier version laid out otherwise are made anew; their own are only emptied.
    const bool emptied =
        hasThisLayout()
            ? exec("DELETE FROM items") && exec("INSERT INTO texts(texts) VALUES('delete-all')") &&
                  exec("INSERT INTO names(names) VALUES('delete-all')") && spelling().empty()
            : exec("DROP TABLE IF EXISTS items") && exec("DROP TABLE IF EXISTS texts") &&
                  exec("DROP TABLE IF EXISTS names") && spelling().dropTables() && createTables();
    const std::string pending =
        "INSERT INTO texts(texts, rank) VALUES('hashsize', " + std::to_string(kPendingBytes) + ")";
    if (!emptied || !exec("DELETE FROM meta") || !exec(pending.c_str())) {
        rollback();
        return Write::Failed;
    }
    return Write::Done;
}

void KeptIndex::fold(Item& item) {
    if (item.folded)
        return;
    item.foldedNames = engineText(Cp1250::toQString(item.names));
    item.foldedText = engineText(item.text);
    item.names.clear();
    item.text.clear();
    item.folded = true;
}

bool KeptIndex::add(Item& item) {
    fold(item);
    const auto prepare = [&](sqlite3_stmt*& stmt, const char* sql) {
        if (!stmt)
            noteError(sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr));
        return stmt != nullptr;
    };
    if (!prepare(m_addItem, "INSERT INTO items(code, name, flag, at) VALUES(?1, ?2, ?3, ?4)") ||
        !prepare(m_addText, "INSERT INTO texts(rowid, body, name) VALUES(?1, ?2, ?3)") ||
        !prepare(m_addName, "INSERT INTO names(rowid, name) VALUES(?1, ?2)"))
        return false;
    sqlite3_reset(m_addItem);
    sqlite3_bind_blob(m_addItem, 1, item.code.data(), int(item.code.size()), SQLITE_STATIC);
    sqlite3_bind_blob(m_addItem, 2, item.name.data(), int(item.name.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_addItem, 3, static_cast<unsigned char>(item.flag));
    if (item.at >= 0)
        sqlite3_bind_int64(m_addItem, 4, item.at);
    int rc = sqlite3_step(m_addItem);
    sqlite3_clear_bindings(m_addItem);
    noteError(rc);
    if (rc != SQLITE_DONE)
        return false;
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    sqlite3_reset(m_addText);
    sqlite3_bind_int64(m_addText, 1, id);
    sqlite3_bind_text(m_addText, 2, item.foldedText.data(), int(item.foldedText.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(m_addText, 3, item.foldedNames.data(), int(item.foldedNames.size()),
                      SQLITE_STATIC);
    rc = sqlite3_step(m_addText);
    sqlite3_clear_bindings(m_addText);
    noteError(rc);
    if (rc != SQLITE_DONE)
        return false;
    sqlite3_reset(m_addName);
    sqlite3_bind_int64(m_addName, 1, id);
    sqlite3_bind_text(m_addName, 2, item.foldedNames.data(), int(item.foldedNames.size()),
                      SQLITE_STATIC);
    rc = sqlite3_step(m_addName);
    sqlite3_clear_bindings(m_addName);
    noteError(rc);
    return rc == SQLITE_DONE;
}

void KeptIndex::finalizeWriting() {
    sqlite3_finalize(m_addItem);
    sqlite3_finalize(m_addText);
    sqlite3_finalize(m_addName);
    m_addItem = m_addText = m_addName = nullptr;
}

KeptIndex::Write KeptIndex::commit(const LibraryIdentity& id) {
    Statement meta(m_db, "INSERT INTO meta(key, value) VALUES(?1, ?2)");
    noteError(meta.prepared());
    // The words for corrections come from the texts just written, within the same build.
    if (!meta || !spelling().build()) {
        rollback();
        return Write::Failed;
    }
    auto rows = identityRows(id);
    rows.emplace_back("complete", "1");
    for (const auto& [key, value] : rows) {
        meta.text(1, key);
        meta.text(2, value);
        const int rc = meta.step();
        noteError(rc);
        if (rc != SQLITE_DONE) {
            rollback();
            return Write::Failed;
        }
        sqlite3_reset(meta.get());
    }
    finalizeWriting();
    const bool done = exec("COMMIT");
    if (!done)
        rollback();
    m_writing = false;
    // The log a build wrote, as large as the index, is not left beside it while other
    // connections stay open; when they are reading, it goes with the last of them.
    if (done && !m_inMemory)
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return done ? Write::Done : Write::Failed;
}

void KeptIndex::rollback() {
    finalizeWriting();
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_writing = false;
}

std::optional<std::vector<KeptIndex::Ranked>> KeptIndex::rank(const SearchQuery& query, int limit) {
    std::vector<Ranked> rows;
    if (query.isEmpty() || limit <= 0)
        return rows;
    const std::string expression = query.engineExpression();
    // Rows of (rowid, rank) of a statement, in list order, marked as name matches or not.
    const auto scored = [&](Statement& matches, bool inName) {
        noteError(matches.prepared());
        if (!matches)
            return false;
        matches.text(1, expression);
        int rc = SQLITE_ROW;
        while ((rc = matches.step()) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(matches.get(), 0),
                            sqlite3_column_double(matches.get(), 1), inName});
        noteError(rc);
        return rc == SQLITE_DONE;
    };

    // Ranked among the first matches in list order: ranking every match of a word that nearly
    // every item holds would keep the user waiting for an order nobody reads.
    const std::int64_t rankedAtMost =
        std::max<std::int64_t>(kRankedAtMost, 2 * std::int64_t(limit));
    Statement first(m_db, "SELECT rowid, hitrank(texts, 1.0, 4.0) FROM texts WHERE texts "
                          "MATCH ?1 LIMIT ?2");
    if (first)
        first.integer(2, rankedAtMost);
    if (!scored(first, false))
        return std::nullopt;
    const std::size_t ranked = rows.size();
    const std::int64_t last = std::int64_t(ranked) == rankedAtMost
                                  ? rows.back().id
                                  : std::numeric_limits<std::int64_t>::max();
    // The items whose names hold every word come first, among as many first name matches in
    // list order (a word in every name would otherwise rank them all): those among the ranked
    // keep the whole query's rank, those beyond get their names' own.
    Statement names(m_db, "SELECT rowid, hitrank(names, 4.0) FROM names WHERE names MATCH ?1 "
                          "LIMIT ?2");
    if (names)
        names.integer(2, rankedAtMost);
    if (!scored(names, true))
        return std::nullopt;
    std::unordered_set<std::int64_t> inName;
    for (std::size_t i = ranked; i < rows.size(); ++i)
        inName.insert(rows[i].id);
    for (std::size_t i = 0; i < ranked; ++i)
        rows[i].inName = inName.count(rows[i].id) > 0;
    rows.erase(std::remove_if(rows.begin() + std::ptrdiff_t(ranked), rows.end(),
                              [last](const Ranked& r) { return r.id <= last; }),
               rows.end());

    const auto better = [](const Ranked& a, const Ranked& b) {
        if (a.inName != b.inName)
            return a.inName;
        return a.rank != b.rank ? a.rank < b.rank : a.id < b.id;
    };
    const std::size_t kept = std::min(rows.size(), std::size_t(limit));
    std::partial_sort(rows.begin(), rows.begin() + std::ptrdiff_t(kept), rows.end(), better);
    rows.resize(kept);
    return rows;
}

std::optional<std::vector<KeptIndex::Found>>
KeptIndex::describe(const std::vector<Ranked>& ranked) {
    // Read in one pass in list order where the items lie close together, sought where not.
    constexpr std::int64_t kGap = 64;
    std::vector<std::pair<std::int64_t, std::size_t>> wanted;
    for (std::size_t i = 0; i < ranked.size(); ++i)
        wanted.emplace_back(ranked[i].id, i);
    std::sort(wanted.begin(), wanted.end());
    std::vector<Found> found(ranked.size());
    Statement items(m_db, "SELECT id, code, name, flag, at FROM items WHERE id >= ?1 "
                          "ORDER BY id");
    noteError(items.prepared());
    if (!items)
        return std::nullopt;
    std::int64_t at = -1; // the id the statement stands on, or -1 when it must seek
    for (const auto& [id, slot] : wanted) {
        if (at < 0 || id - at > kGap) {
            sqlite3_reset(items.get());
            items.integer(1, id);
            at = -1;
        }
        int rc = SQLITE_ROW;
        while (at < id && (rc = items.step()) == SQLITE_ROW)
            at = sqlite3_column_int64(items.get(), 0);
        noteError(rc);
        if (rc != SQLITE_ROW || at != id)
            return std::nullopt; // an index that names an item it does not hold
        Found& f = found[slot];
        f.id = id;
        f.code = items.columnBytes(1);
        f.name = items.columnBytes(2);
        f.flag = char(sqlite3_column_int(items.get(), 3));
        f.at = sqlite3_column_type(items.get(), 4) == SQLITE_INTEGER
                   ? sqlite3_column_int64(items.get(), 4)
                   : -1;
        f.rank = ranked[slot].rank;
        f.inName = ranked[slot].inName;
    }
    return found;
}

std::optional<std::set<std::string>> KeptIndex::holding(const std::set<std::string>& codes) {
    std::set<std::string> held;
    if (codes.empty())
        return held;
    Statement all(m_db, "SELECT code FROM items");
    noteError(all.prepared());
    if (!all)
        return std::nullopt;
    int rc = SQLITE_ROW;
    while ((rc = all.step()) == SQLITE_ROW) {
        std::string code = all.columnBytes(0);
        if (codes.count(code))
            held.insert(std::move(code));
    }
    noteError(rc);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return held;
}

std::optional<bool> KeptIndex::holdsBeginning(const std::string& word) {
    return spelling().holdsBeginning(word);
}

std::optional<std::vector<SpellingIndex::Near>> KeptIndex::nearestWords(const std::string& word,
                                                                        std::size_t most) {
    return spelling().nearest(word, most);
}
