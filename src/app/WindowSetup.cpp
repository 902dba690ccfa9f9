#include "app/WindowSetup.h"

#include "appearance/ColourScheme.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PolishHook.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

namespace WindowSetup {

void fixClientSize(QWidget* window, int width, int height) {
    window->setFixedSize(width, height);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void centreOver(QWidget* window, const QWidget* over) {
    QRect area;
    // A window hidden after it was once shown keeps its place, which is still the one to use.
    if (over && (over->isVisible() || over->windowHandle())) {
        area = over->frameGeometry();
    } else {
        const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QSize size = window->frameGeometry().size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void setPixelFont(QWidget* widget, const char* family, int pixelSize, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // An edit lays its text out again for a new font, loading the font to do so; one not
    // shown yet does that when it is first shown.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        PolishHook::run(widget, QStringLiteral("font"), [widget, f] { widget->setFont(f); });
    else
        widget->setFont(f);
}

void sizeToText(QLabel* label) {
    PolishHook::run(label, QStringLiteral("sizeToText"), [label] { label->adjustSize(); });
}

namespace {

// A sheet's colours reach the scroll bars inside the edit too, where they would bring back
// light system scroll bars; these rules keep them as the program's style draws them elsewhere.
QString darkScrollBarRules() {
    return QStringLiteral(
        "QScrollBar:vertical { background: #101018; width: 12px; margin: 0; border: none; }"
        "QScrollBar:horizontal { background: #101018; height: 12px; margin: 0; border: none; }"
        "QScrollBar::handle { background: #4a5670; border: 1px solid #6d7c9c; border-radius: 3px; }"
        "QScrollBar::handle:hover { background: #5d6c8c; }"
        "QScrollBar::handle:vertical { min-height: 20px; }"
        "QScrollBar::handle:horizontal { min-width: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

} // namespace

void colourEdit(QWidget* edit, const QColor& background, const QColor& text, bool border) {
    // A sheet makes the edit restyle itself and all its parts; for an edit not shown yet that
    // waits until it is.
    const QString sheet = QStringLiteral("* { background: %1; color: %2; %3 }")
                              .arg(background.name(), text.name(),
                                   border ? QStringLiteral("border: 1px solid #606878;")
                                          : QStringLiteral("border: none;")) +
                          darkScrollBarRules();
    PolishHook::run(edit, QStringLiteral("colourEdit"),
                    [edit, sheet] { edit->setStyleSheet(sheet); });
}

void colourLabel(QWidget* label, const QColor& colour) {
    // The palette rather than a style sheet: a sheet gives each label a style of its own to
    // build and match rules through, which the many labels of the windows pay at start-up.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setAutoFillBackground(false);
}

void setTabChain(std::initializer_list<QWidget*> order) {
    for (auto it = order.begin(); it != order.end() && it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}

void recolourTextButton(FlatTextButton* button, const ColourScheme& scheme) {
    button->setFaceColour(scheme.colour(ColourScheme::TLpozadi));
    button->setTextColour(scheme.colour(ColourScheme::TLtext));
    button->setHoverTextColour(scheme.colour(ColourScheme::TLacttext));
}

FlatTextButton* schemeTextButton(const ColourScheme& scheme, const QString& caption,
                                 const char* objectName, const QString& hint, const QRect& at,
                                 QWidget* parent) {
    auto* b = new FlatTextButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setGeometry(at);
    recolourTextButton(b, scheme);
    if (!hint.isEmpty())
        b->setHint(hint);
    return b;
}

} // namespace WindowSetup
