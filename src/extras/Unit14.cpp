#include "extras/Unit14.h"

#include "app/Brindlemar.h"

#include <QApplication>

TForm14::TForm14(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm14"), QStringLiteral("V.E.X. Fire!"), {640, 480}, Qt::black),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverScreen, nullptr);
}
