#include "extras/Unit10.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"

#include <QApplication>

TForm10::TForm10(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm10"), QStringLiteral("O programu..."), {201, 152},
                 QColor(0x80, 0, 0)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
}
