#include "update/Unit8.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QApplication>

TForm8::TForm8(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm8"), QStringLiteral("Chyba !"), {206, 91},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
}
