/*
 * Supplies only the fixed Czech wording and object name of this notice; ErrorWindow, given form4
 * as its first argument, does the rest.
 */
#include "app/Unit7.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

TForm6::TForm6(Brindlemar& app)
    : ErrorWindow(app.form4(), 200, QStringLiteral("Knihovna nenalezena !"),
                  {QStringLiteral("kde naleznete všechny dostupné"),
                   QStringLiteral("knihovny volně ke stažení.")},
                  QStringLiteral("Navštivte oficiální stránku programu")) {
    setObjectName(QStringLiteral("TForm6"));
}
