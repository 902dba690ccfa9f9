#include "update/Unit12.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QApplication>

TForm12::TForm12(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm12"), QStringLiteral(""), {260, 63},
                 QColor(0xC0, 0xC0, 0xC0)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
}
