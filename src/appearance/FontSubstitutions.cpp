/*
 * Registers with Qt, for each face name in the table, a list of substitute families in order of
 * preference. The lists are application-wide, so one call serves every font requested by these
 * names.
 */
#include "appearance/FontSubstitutions.h"

#include <QFont>
#include <QStringList>

namespace FontSubstitutions {

void install() {
    const struct {
        const char* face;
        const char* substitutes;
    } table[] = {
        {"Arial", "Liberation Sans,Arimo,DejaVu Sans"},
        {"Arial CE", "Liberation Sans,Arimo,DejaVu Sans"},
        {"Helvetica", "Liberation Sans,DejaVu Sans"},
        {"Courier New", "Liberation Mono,Cousine,DejaVu Sans Mono"},
        {"Courier New CE", "Liberation Mono,Cousine,DejaVu Sans Mono"},
        {"Courier", "Liberation Mono,DejaVu Sans Mono"},
        {"Times New Roman", "Liberation Serif,Tinos,DejaVu Serif"},
        {"Times New Roman CE", "Liberation Serif,Tinos,DejaVu Serif"},
        {"Comic Sans MS", "Comic Neue,DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans,Liberation Sans"},
        {"Microsoft Sans Serif", "DejaVu Sans,Liberation Sans"},
        {"Tahoma", "DejaVu Sans,Liberation Sans"},
        {"Verdana", "DejaVu Sans,Liberation Sans"},
        {"Symbol", "DejaVu Sans"},
    };
    for (const auto& row : table) {
        const QString face = QString::fromLatin1(row.face);
        // Inserting appends to a list that already exists, so clearing first makes this order hold
        // and lets a repeated call give the same result.
        QFont::removeSubstitutions(face);
        // The text is split without trimming, so a space after a comma would become part of the
        // family name.
        QFont::insertSubstitutions(face, QString::fromLatin1(row.substitutes).split(u','));
    }
}

} // namespace FontSubstitutions
