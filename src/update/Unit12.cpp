#include "update/Unit12.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

const QString kWorking = QStringLiteral("Aktualizuji...");
const QString kDone = QStringLiteral("Aktualizace dokončena.");

} // namespace

TForm12::TForm12(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm12"), QStringLiteral(""), {260, 63},
                 QColor(0xC0, 0xC0, 0xC0)),
      m_app(app) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setPlacement(FormDialog::Placement::OverOwner, app.form4());
    Label1 = new QLabel(kWorking, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    WindowSetup::setPixelFont(Label1, "Arial", 11);
    WindowSetup::sizeToText(Label1);
    Label1->move(104, 8);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(40, 32, 185, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 64, 57, 25);
    Button1->setAccessibleDescription(QStringLiteral("Zavře okno"));
    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
    // Closed any other way (Esc), the window still starts the next update afresh.
    connect(this, &QDialog::finished, this, &TForm12::resetState);
}

void TForm12::setWindowHeight(int h) {
    // After the modal showing the window system reports the tall size late, when the window is
    // hidden and already short again; Qt then keeps that size, believing the window system has
    // the short one. Passing through another height sends the short one over again.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), h - FrameHeight + 1);
    WindowSetup::fixClientSize(this, width(), h - FrameHeight);
}

void TForm12::showProgress() {
    ProgressBar1->setMaximum(100);
    setModal(false);
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm12::advance(int step) {
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + step));
    ProgressBar1->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm12::showCompletion() {
    setWindowHeight(TallHeight);
    Label1->setText(kDone);
    Label1->adjustSize();
    Label1->move(width() / 2 - Label1->width() / 2, Label1->y());
    hide();
    setModal(true);
    Button1->setFocus();
    exec();
    // The window system reports the tall size back after the dialog has closed; once that
    // has come in, the window is put back again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    resetState();
}

void TForm12::abandon() {
    hide();
    resetState();
}

void TForm12::Button1Click() {
    accept();
}

void TForm12::resetState() {
    setWindowHeight(ShortHeight);
    Label1->setText(kWorking);
    WindowSetup::sizeToText(Label1);
    Label1->move(104, 8);
    ProgressBar1->setValue(0);
}
