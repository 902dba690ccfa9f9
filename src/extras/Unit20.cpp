#include "extras/Unit20.h"

#include "app/Brindlemar.h"
#include "itemlist/mordle1.h"

#include <QApplication>

TForm20::TForm20(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm20"), QStringLiteral("Vantrel's Brindlemar"), {536, 416},
                 Qt::black),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form1());
    addBackPanel(app.pictures(), {0, 0});
}
