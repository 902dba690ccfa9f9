/*
 * Builds the error window which says, in two lines, that the chosen update file cannot be used on
 * this library. Its single button rejects the dialog, and nothing here touches a file.
 */
#include "update/Unit8.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Returns a label owned by `parent`. The font is set before sizing because the text is measured in
// it, and the plain format keeps Qt from reading the text as markup.
QLabel* addLabel(const QString& text, const char* name, QPoint at, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // Narrow enough that each label ends before the next one begins, as designed.
    WindowSetup::setPixelFont(label, "Arial", 11);
    WindowSetup::sizeToText(label);
    label->move(at);
    return label;
}

} // namespace

TForm8::TForm8(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm8"), QStringLiteral("Chyba !"), {206, 91},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    // No close button is asked for in the title bar, which leaves Button1 as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    Label1 = addLabel(QStringLiteral("Zvolený aktualizační soubor "), "Label1", {40, 16}, this);
    Label1->setAlignment(Qt::AlignHCenter);
    Label2 =
        addLabel(QStringLiteral("se nedá použít na tuto knihovnu !"), "Label2", {24, 32}, this);
    Button1 = new QPushButton(QStringLiteral("Storno"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(72, 64, 65, 25);
    Button1->setAccessibleDescription(QStringLiteral("Zavře okno, knihovna zůstane beze změny"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}
