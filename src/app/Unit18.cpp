/*
 * Fills the shared error window with the texts for a missing texty.vex; TForm4 runs it when that
 * file cannot be opened.
 */
#include "app/Unit18.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QPushButton>

TForm18::TForm18(Brindlemar& app)
    : ErrorWindow(app.form4(), 266, QStringLiteral("Knihovna TEXTY.VEX nenalezena !"),
                  {QStringLiteral("kde naleznete vždy nejnovější a plně"),
                   QStringLiteral(" funkční knihovny volně ke stažení.")},
                  QStringLiteral("Navštivte oficiální stránku programu")) {
    setObjectName(QStringLiteral("TForm18"));
}
