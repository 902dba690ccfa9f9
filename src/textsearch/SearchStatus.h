#pragma once

// What the search window's status line says, in Czech: what a query has found (or the words
// it corrected), that it still searches, how far the indexes it waits for have come, and
// which libraries it could not search and why.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/ForgivingSearch.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace SearchStatus {

// "Nalezeno položek: 3" (as many as are shown), "Nic nenalezeno" or the correction's note;
// nothing while the query goes on and has found nothing yet.
QString found(const ForgivingSearch::Answer& answer, QStringView typed, int shown);
// While the query goes on.
QString searching();
// "Připravuji… 40 %" while some of these libraries have no index ready, else nothing.
QString preparing(const CatalogueSearch& search, const std::vector<int>& libraries);
// "Nelze prohledat: Návody (její rejstřík drží jiný program)", each library once; those still
// being prepared are counted by preparing() instead. Nothing when there are none.
QString leftOut(const ForgivingSearch::Answer& answer);
// The parts that say something, in one line.
QString line(const QStringList& parts);

} // namespace SearchStatus
