#include "appearance/Unit5.h"

#include "app/Brindlemar.h"

#include <QApplication>

TForm5::TForm5(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm5"), QStringLiteral("Výběr vzhledu:"), {297, 152}, Qt::black),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverScreen, nullptr);
    addBackPanel(app.pictures(), {0, 0});
}
