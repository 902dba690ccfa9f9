#include "viewer/Unit16.h"

#include "app/Brindlemar.h"
#include "itemlist/mordle1.h"

#include <QApplication>

TForm16::TForm16(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm16"), QStringLiteral("Vantrels Help"), {599, 333}, Qt::black), m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form1());
    addBackPanel(app.pictures(), {0, 0});
}
