/*
 * Builds the window that refuses an update meant for another version. The constructor lays out
 * three labels of fixed wording and two blue ones left empty; setVersions() fills those two, so
 * the sentence is complete only after that call. The button ends the dialog through reject().
 */
#include "update/Unit9.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {

QLabel* addLabel(const QString& text, const char* name, QPoint at, QWidget* parent,
                 bool blue = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // Narrow enough that each label ends before the next one begins, as designed.
    WindowSetup::setPixelFont(label, "Arial", 11);
    if (blue)
        WindowSetup::colourLabel(label, Qt::blue);
    // Measured after the font is set, since the size depends on it.
    WindowSetup::sizeToText(label);
    label->move(at);
    return label;
}

} // namespace

TForm9::TForm9(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm9"), QStringLiteral("Chyba"), {270, 91},
                 QApplication::palette().color(QPalette::Window)),
      m_app(app) {
    // With only the title hint beside CustomizeWindowHint the frame has no close button, which
    // leaves Storno as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    Label1 =
        addLabel(QStringLiteral("Snažíte se updatovat současnou verzi "), "Label1", {16, 8}, this);
    Label2 = addLabel(QString(), "Label2", {204, 8}, this, true);
    Label3 = addLabel(QStringLiteral("pomocí aktualizačního modulu určeného "), "Label3", {16, 24},
                      this);
    Label4 = addLabel(QStringLiteral("pouze pro verzi:"), "Label4", {16, 40}, this);
    Label5 = addLabel(QString(), "Label5", {96, 40}, this, true);
    Button1 = new QPushButton(QStringLiteral("Storno"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 64, 75, 25);
    Button1->setAccessibleDescription(QStringLiteral("Zavře okno, knihovna zůstane beze změny"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// The room ends 4 pixels short of the window's right edge: at a width of 270, Label2 at x 204 gets
// 62 pixels and Label5 at x 96 gets 170.
void TForm9::setVersions(const QString& libraryVersion, const QString& targetVersion) {
    for (const auto& [label, text] : {std::pair{Label2, libraryVersion}, {Label5, targetVersion}}) {
        // A version too long for the window ends in "…"; the whole is still there to be read.
        const int room = width() - 4 - label->x();
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
        // An empty tooltip clears one that an earlier, longer version left behind.
        label->setToolTip(label->text() == text ? QString() : text);
        label->setAccessibleName(text);
        WindowSetup::sizeToText(label);
    }
}

// Numbered from 1, as in the labels' names; any other n gives null.
QLabel* TForm9::label(int n) const {
    QLabel* const labels[] = {Label1, Label2, Label3, Label4, Label5};
    return n >= 1 && n <= 5 ? labels[n - 1] : nullptr;
}
