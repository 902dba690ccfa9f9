#pragma once

// Libraries in a folder of their own, and a search over them as a fresh program run makes it.

#include "library/Cp1250.h"
#include "support/LibraryFixture.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchQuery.h"

#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString cache() const { return path(QStringLiteral("cache")); }
    void add(const QString& file, const fixture::Library& lib) const { lib.writeTo(path(file)); }
};

// Once every index is settled.
struct Searching {
    CatalogueSearch search;
    explicit Searching(const Folder& folder, const QStringList& files,
                       const QString& cacheFolder = {})
        : search(cacheFolder.isEmpty() ? folder.cache() : cacheFolder) {
        std::vector<CatalogueSearch::Library> libraries;
        for (const QString& f : files)
            libraries.push_back({folder.path(f), f});
        search.setLibraries(std::move(libraries));
        search.start();
        search.waitUntilSettled();
    }
    // "file:name" of every result, best first.
    std::vector<std::string> named(const std::vector<CatalogueSearch::Result>& results) const {
        std::vector<std::string> out;
        for (const auto& r : results)
            out.push_back(search.library(r.library).name.toStdString() + ':' +
                          Cp1250::toUtf8(r.found.name));
        return out;
    }
    std::vector<std::string> find(const char* utf8) {
        return named(search.search(SearchQuery(QString::fromUtf8(utf8))).results);
    }
};
