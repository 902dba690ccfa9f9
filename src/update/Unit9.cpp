#include "update/Unit9.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QApplication>

TForm9::TForm9(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm9"), QStringLiteral("Chyba"), {270, 91},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
}
