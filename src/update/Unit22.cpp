#include "update/Unit22.h"

#include "app/Brindlemar.h"
#include "app/Unit23.h"
#include "app/Unit4.h"

#include <QApplication>

TForm22::TForm22(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm22"), QStringLiteral("Aktualizace - výběr souboru:"),
                 {555, 221}, QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    addBackPanel(app.pictures(), {0, 0});
    // The last window: every window a skin recolours exists now.
    if (!app.settings().skinFile.isEmpty())
        app.ApplySkin(app.settings().skinFile);
    // Start-up is over, so the start-up picture window goes.
    app.form23()->close();
}
