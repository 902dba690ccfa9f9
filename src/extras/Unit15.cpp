#include "extras/Unit15.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QApplication>

TForm15::TForm15(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm15"), QStringLiteral("Vantrels GhostMordle"), {438, 312},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
}
