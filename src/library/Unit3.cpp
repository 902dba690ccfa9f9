#include "library/Unit3.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "widgets/PolishHook.h"
#include "widgets/SegmentedProgress.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TForm3::TForm3(Brindlemar& app) : QWidget(nullptr), m_app(app) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Nahrávám..."));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    WindowSetup::fixClientSize(this, 193, 47);
    WindowSetup::setBackground(this, QColor(0xC0, 0xC0, 0xC0));
    // A widget class of our own draws no style-sheet border unless asked to.
    setAttribute(Qt::WA_StyledBackground);
    // The sheet would make every control below go through its rules as it is made; the window
    // takes it when it is first polished.
    PolishHook::run(this, QStringLiteral("frame"), [this] {
        // Raised: light along the top and left, shadowed along the bottom and right.
        setStyleSheet(QStringLiteral("TForm3 { border: 2px solid; border-color: #ffffff #808080 "
                                     "#808080 #ffffff; }"));
    });

    Label1 = new QLabel(QStringLiteral("Nahrávám..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    WindowSetup::setPixelFont(Label1, "MS Sans Serif", 11);
    Label1->setGeometry(7, 4, 179, 16);

    LMDProgress1 = new SegmentedProgress(this);
    LMDProgress1->setObjectName(QStringLiteral("LMDProgress1"));
    LMDProgress1->setGeometry(7, 23, 179, 17);
    LMDProgress1->setColourQuery(&TForm3::LMDProgress1GetColor);

    // Out of sight; it lets Enter or Esc close the window.
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(200, 60, 10, 10);
    Button1->setAccessibleName(QStringLiteral("Zavřít"));
    Button1->setAccessibleDescription(QStringLiteral("Zavře okno nahrávání"));
    LMDProgress1->setAccessibleName(QStringLiteral("Nahrávání knihovny"));
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Button1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm3::Button1Click() {
    close();
}

std::optional<QColor> TForm3::LMDProgress1GetColor(int n) {
    if (n < 0 || n > 50)
        return std::nullopt;
    if (n <= 10)
        return QColor(119, 0, 0);
    if (n <= 20)
        return QColor(153, 0, 0);
    if (n <= 30)
        return QColor(187, 0, 0);
    if (n <= 40)
        return QColor(221, 0, 0);
    return QColor(255, 0, 0);
}

void TForm3::FormShow(QWidget* mainMenu) {
    const QRect menu = mainMenu->frameGeometry();
    move(menu.left() + menu.width() / 2 - width() / 2,
         menu.top() + menu.height() / 2 - height() / 2 + 40);
}

bool TForm3::runLoading(QWidget* mainMenu) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FormShow(mainMenu);
    show();
    const bool loaded = LoadLibraries();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    close();
    return loaded;
}

bool TForm3::LoadLibraries() {
    // The window must be on screen before the blocking work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LMDProgress1->setValue(0);
    LMDProgress1->repaintNow();
    const LibraryChoice& choice = m_app.choice();
    const LoadOutcome outcome = m_app.library().loadLibraries(
        m_app.filePath("texty.vex"), m_app.filePath(choice.currentLibraryFile),
        m_app.settings().readOnChoice, [this](int step) {
            LMDProgress1->stepBy(step);
            LMDProgress1->repaintNow();
        });
    m_app.form1()->setLibraryLabels(
        Cp1250::toQString(choice.chosenLibraryName + " v" + choice.chosenLibraryVersion),
        m_app.library().counters.itemTotal);
    return outcome != LoadOutcome::OutOfMemory;
}
