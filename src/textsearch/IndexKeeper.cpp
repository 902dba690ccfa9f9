#include "textsearch/IndexKeeper.h"

#include "runtime/ThreadPriority.h"
#include "textsearch/SearchCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace {

// A library that changes while it is read is read again this many times before it is left for
// later.
constexpr int kChangedRetries = 3;
// The cache is looked through for indexes to remove at most this often.
constexpr qint64 kSweepEverySeconds = 24 * 3600;
// An index that never completed a build, untouched this long, was given up by whoever began it.
constexpr qint64 kAbandonedAfterSeconds = 7 * 24 * 3600;
const QString kSweptMark = QStringLiteral(".swept");

} // namespace

struct IndexKeeper::Entry {
    std::uint64_t generation = 0; // of the check that found it current; 0 while none holds
    LibraryIdentity identity;     // the library file as it was checked
    bool inMemory = false;        // where the checked index is
    bool cacheFailed = false;     // the cache failed this library's index: memory for the run
    bool remake = false;          // found damaged by a query: its file goes before the next build
    // The builder's connection to the index in memory, which keeps it alive; the builder's own.
    std::unique_ptr<KeptIndex> memory;
};

IndexKeeper::IndexKeeper(QString cacheFolder)
    : m_cacheFolder(std::move(cacheFolder)), m_serial(reinterpret_cast<std::uintptr_t>(this)) {}

IndexKeeper::~IndexKeeper() {
    for (const pid_t pid : m_unreaped)
        ::waitpid(pid, nullptr, WNOHANG);
}

void IndexKeeper::buildWith(const QString& program) {
    std::lock_guard lock(m_mutex);
    m_builder = program;
}

bool IndexKeeper::buildsElsewhere() const {
    std::lock_guard lock(m_mutex);
    return !m_builder.isEmpty();
}

QString IndexKeeper::fileFor(const QString& library) const {
    return SearchCache::fileFor(m_cacheFolder, library);
}

IndexKeeper::Entry& IndexKeeper::entry(const QString& library) {
    auto& e = m_entries[library];
    if (!e)
        e = std::make_unique<Entry>();
    return *e;
}

QString IndexKeeper::memoryName(const QString& library) const {
    return QString::number(m_serial) + u'|' + library;
}

void IndexKeeper::forget(const QString& library) {
    std::lock_guard lock(m_mutex);
    entry(library).generation = 0;
}

// The builder's connection: to the file in the cache, or to the index in memory once the cache
// has failed this library. The one in memory stays the keeper's.
KeptIndex::Opened IndexKeeper::connection(const QString& library, const std::atomic<bool>* cancel) {
    Entry* e = nullptr;
    bool cacheFailed = false, remake = false;
    {
        std::lock_guard lock(m_mutex);
        e = &entry(library);
        cacheFailed = e->cacheFailed;
        remake = std::exchange(e->remake, false);
    }
    if (!cacheFailed) {
        const QString file = fileFor(library);
        if (remake)
            KeptIndex::remove(file);
        KeptIndex::Opened opened = KeptIndex::open(file, cancel);
        if (opened.index || opened.failure == KeptIndex::Failure::Busy)
            return opened;
        std::lock_guard lock(m_mutex);
        e->cacheFailed = true;
    }
    if (!e->memory) {
        KeptIndex::Opened opened = KeptIndex::openInMemory(memoryName(library));
        if (!opened.index)
            return opened;
        e->memory = std::move(opened.index);
    }
    return {nullptr, KeptIndex::Failure::None};
}

IndexKeeper::Outcome IndexKeeper::troubleOf(KeptIndex::Failure failure) {
    return {false, failure == KeptIndex::Failure::Busy ? Trouble::Locked : Trouble::NoRoom};
}

KeptIndex* IndexKeeper::builderIndex(const KeptIndex::Opened& opened, const QString& library) {
    if (opened.index)
        return opened.index.get();
    std::lock_guard lock(m_mutex);
    return entry(library).memory.get();
}

void IndexKeeper::cacheFailed(const QString& library) {
    std::lock_guard lock(m_mutex);
    entry(library).cacheFailed = true;
}

IndexKeeper::Outcome IndexKeeper::checkWith(KeptIndex& index, const QString& library) {
    const auto id = LibraryIdentity::of(library);
    if (!id)
        return {false, Trouble::Unreadable};
    if (!index.isCurrentFor(*id))
        return {false,
                index.failure() == KeptIndex::Failure::Busy ? Trouble::Locked : Trouble::None};
    std::lock_guard lock(m_mutex);
    Entry& e = entry(library);
    e.generation = ++m_generation;
    e.identity = *id;
    e.inMemory = index.inMemory();
    return {true, Trouble::None};
}

IndexKeeper::Outcome IndexKeeper::check(const QString& library, const std::atomic<bool>* cancel) {
    forget(library);
    KeptIndex::Opened opened = connection(library, cancel);
    KeptIndex* index = builderIndex(opened, library);
    if (!index)
        return troubleOf(opened.failure);
    const Outcome outcome = checkWith(*index, library);
    if (outcome.ready || outcome.trouble != Trouble::None || index->inMemory())
        return outcome;
    switch (index->failure()) {
    case KeptIndex::Failure::Damaged: {
        std::lock_guard lock(m_mutex);
        entry(library).remake = true;
        return outcome;
    }
    case KeptIndex::Failure::Disk:
        // Opened in the cache, yet it cannot be read there.
        opened.index.reset();
        cacheFailed(library);
        return check(library, cancel);
    default:
        return outcome;
    }
}

// A build in the cache by a process of its own; nothing when there is none to run it, or when
// it could not even start, which the builder's thread then does itself.
std::optional<KeptIndexFill::Outcome>
IndexKeeper::fillElsewhere(const QString& library, const KeptIndexFill::Control& control) {
    QString program;
    {
        std::lock_guard lock(m_mutex);
        program = m_builder;
    }
    if (program.isEmpty())
        return std::nullopt;
    m_unreaped.erase(
        std::remove_if(m_unreaped.begin(), m_unreaped.end(),
                       [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }),
        m_unreaped.end());
    IndexBuildProcess::Child child(program, fileFor(library), library);
    if (!child.started())
        return std::nullopt;
    {
        std::lock_guard lock(m_buildingMutex);
        m_child = &child;
    }
    if (control.cancel && control.cancel->load())
        child.end(); // told to stop before it could be told
    const KeptIndexFill::Outcome outcome = child.wait(control.permille);
    {
        std::lock_guard lock(m_buildingMutex);
        m_child = nullptr;
    }
    if (outcome != KeptIndexFill::Outcome::Cancelled)
        child.end(); // said its last word: nothing more is asked of it
    if (!child.reaped())
        m_unreaped.push_back(child.pid());
    if (outcome == KeptIndexFill::Outcome::Failed && !child.heard())
        return std::nullopt;
    return outcome;
}

KeptIndexFill::Outcome IndexKeeper::fillWith(KeptIndex& index, const QString& library,
                                             const KeptIndexFill::Control& control) {
    if (!index.inMemory()) {
        std::optional<KeptIndexFill::Outcome> outcome;
        for (int read = 0;
             read <= kChangedRetries && (!outcome || *outcome == KeptIndexFill::Outcome::Changed);
             ++read) {
            outcome = fillElsewhere(library, control);
            if (!outcome)
                break;
        }
        if (outcome)
            return *outcome;
    }
    {
        std::lock_guard lock(m_buildingMutex);
        m_building = &index;
    }
    index.stopWhen(control.cancel);
    KeptIndexFill::Outcome outcome = KeptIndexFill::Outcome::Changed;
    const auto fill = [&] {
        for (int read = 0; read <= kChangedRetries && outcome == KeptIndexFill::Outcome::Changed;
             ++read)
            outcome = KeptIndexFill::fill(index, library, control);
    };
    if (buildsElsewhere()) {
        // This thread keeps its priority; the reading thread the build starts takes this one's.
        std::thread idle([&] {
            ThreadPriority::yieldToInterface();
            fill();
        });
        idle.join();
    } else {
        fill();
    }
    index.stopWhen(nullptr);
    std::lock_guard lock(m_buildingMutex);
    m_building = nullptr;
    return outcome;
}

IndexKeeper::Outcome IndexKeeper::build(const QString& library,
                                        const KeptIndexFill::Control& control) {
    forget(library);
    for (;;) {
        KeptIndex::Opened opened = connection(library, control.cancel);
        KeptIndex* index = builderIndex(opened, library);
        if (!index)
            return troubleOf(opened.failure);
        switch (fillWith(*index, library, control)) {
        case KeptIndexFill::Outcome::Built: {
            const Outcome outcome = checkWith(*index, library);
            return outcome.ready || outcome.trouble != Trouble::None
                       ? outcome
                       : Outcome{false, Trouble::Changing}; // changed again at once
        }
        case KeptIndexFill::Outcome::Busy:
            return {false, Trouble::Locked};
        case KeptIndexFill::Outcome::Cancelled:
            return {false, Trouble::Cancelled};
        case KeptIndexFill::Outcome::Changed:
            return {false, Trouble::Changing};
        case KeptIndexFill::Outcome::Unreadable:
            return {false, Trouble::Unreadable};
        case KeptIndexFill::Outcome::Failed:
            if (index->inMemory())
                return {false, Trouble::NoRoom};
            break;
        }
        // The cache could not take it, at the start or part-way (no room, no permission): it
        // is built in memory for this run.
        cacheFailed(library);
    }
}

void IndexKeeper::interruptBuild() {
    std::lock_guard lock(m_buildingMutex);
    if (m_building)
        m_building->interrupt();
    if (m_child)
        m_child->end();
}

std::unique_ptr<IndexKeeper::Reader> IndexKeeper::reader(const QString& library, Refusal* why,
                                                         const std::atomic<bool>* stop) {
    auto reader = std::make_unique<Reader>();
    reader->m_library = library;
    bool inMemory = false;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(library);
        if (found == m_entries.end() || found->second->generation == 0) {
            *why = Refusal::Changed;
            return nullptr;
        }
        reader->m_generation = found->second->generation;
        reader->m_identity = found->second->identity;
        inMemory = found->second->inMemory;
    }
    if (!stillChecked(*reader)) {
        *why = Refusal::Changed;
        return nullptr;
    }
    KeptIndex::Opened opened = inMemory ? KeptIndex::openInMemory(memoryName(library))
                                        : KeptIndex::openToRead(fileFor(library), stop);
    if (!opened.index) {
        *why = refuse(*reader, opened.failure);
        return nullptr;
    }
    reader->m_index = std::move(opened.index);
    reader->m_index->stopWhen(stop); // in memory too
    // It must reach the very index that was checked, not whatever the file holds now.
    if (!reader->m_index->isCurrentFor(reader->m_identity)) {
        const KeptIndex::Failure failure = reader->m_index->failure();
        if (failure == KeptIndex::Failure::None) {
            forget(library);
            *why = Refusal::Changed;
        } else {
            *why = refuse(*reader, failure);
        }
        return nullptr;
    }
    return reader;
}

bool IndexKeeper::stillChecked(const Reader& reader) {
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(reader.m_library);
        if (found == m_entries.end() || found->second->generation != reader.m_generation)
            return false;
    }
    if (reader.m_identity.stillOnDisk())
        return true;
    std::lock_guard lock(m_mutex);
    Entry& e = entry(reader.m_library);
    if (e.generation == reader.m_generation)
        e.generation = 0;
    return false;
}

IndexKeeper::Refusal IndexKeeper::failed(Reader& reader) {
    return refuse(reader, reader.index().failure());
}

IndexKeeper::Refusal IndexKeeper::refuse(const Reader& reader, KeptIndex::Failure failure) {
    if (failure == KeptIndex::Failure::Busy || failure == KeptIndex::Failure::Interrupted)
        return Refusal::Locked;
    std::lock_guard lock(m_mutex);
    Entry& e = entry(reader.m_library);
    if (e.generation != reader.m_generation)
        return Refusal::Changed; // looked at again already
    e.generation = 0;
    if (!e.inMemory) {
        if (failure == KeptIndex::Failure::Disk && QFileInfo::exists(fileFor(reader.m_library)))
            e.cacheFailed = true; // there, yet it cannot be used: in memory for this run
        else
            e.remake = true; // damaged, or gone: made anew in the cache
    }
    return Refusal::Rebuild;
}

bool IndexKeeper::sweptLately() const {
    const QFileInfo mark(QDir(m_cacheFolder).filePath(kSweptMark));
    return mark.exists() &&
           mark.lastModified().secsTo(QDateTime::currentDateTime()) < kSweepEverySeconds;
}

void IndexKeeper::sweep(const std::vector<QString>& inUse) {
    const QDir cache(m_cacheFolder);
    if (!cache.exists() || sweptLately())
        return;
    {
        QFile mark(cache.filePath(kSweptMark));
        if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return; // a cache nothing can be written to holds nothing to remove either
    }
    std::set<QString> used;
    for (const QString& library : inUse)
        used.insert(fileFor(library));
    struct Other {
        QString file;
        qint64 bytes;
        QDateTime modified;
    };
    std::vector<Other> others;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo& info :
         cache.entryInfoList({QStringLiteral("*.search")}, QDir::Files | QDir::Hidden)) {
        const QString file = info.filePath();
        if (used.count(file))
            continue;
        std::optional<QString> library;
        {
            KeptIndex::Opened opened = KeptIndex::openToRead(file);
            if (opened.index)
                library = opened.index->builtFrom();
            const KeptIndex::Failure failure =
                opened.index ? opened.index->failure() : opened.failure;
            if (failure == KeptIndex::Failure::Busy)
                continue; // someone holds it right now
        }
        const bool abandoned = !library && info.lastModified().secsTo(now) > kAbandonedAfterSeconds;
        if ((library && !QFileInfo::exists(*library)) || abandoned) {
            KeptIndex::remove(file);
            continue;
        }
        others.push_back({file, info.size() + QFileInfo(file + QStringLiteral("-wal")).size(),
                          info.lastModified()});
    }
    std::sort(others.begin(), others.end(),
              [](const Other& a, const Other& b) { return a.modified < b.modified; });
    qint64 total = 0;
    for (const Other& o : others)
        total += o.bytes;
    for (const Other& o : others) {
        if (total <= OthersAtMost)
            break;
        KeptIndex::remove(o.file);
        total -= o.bytes;
    }
}
