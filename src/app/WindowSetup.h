#pragma once

#include <QColor>
#include <QRect>
#include <initializer_list>

class ColourScheme;
class FlatTextButton;
class QLabel;
class QWidget;

// Small things every window of the program does when it is built or shown.
namespace WindowSetup {

// A fixed client area: our windows are laid out to the pixel and never resized.
void fixClientSize(QWidget* window, int width, int height);
void setBackground(QWidget* widget, const QColor& colour);
// Centres a window over another one, or over the screen when `over` is null or has never been
// shown.
void centreOver(QWidget* window, const QWidget* over);
// Pixel fonts as the windows are designed: sizes are character heights in pixels. An edit box
// not shown yet takes its font when it is first polished.
void setPixelFont(QWidget* widget, const char* family, int pixelSize, bool bold = false);
// An edit box's colours and border, as a style sheet (which also keeps its scroll bars dark).
// An edit not shown yet takes them when it is first polished.
void colourEdit(QWidget* edit, const QColor& background, const QColor& text, bool border);
// Gives a label the size of its text, as the windows' labels have. A label whose window has
// not been shown yet is measured when it is first polished (before it is shown or asked for its
// size hint): windows the user never opens measure no text at start-up. A label placed by its
// own width must be measured at once with adjustSize().
void sizeToText(QLabel* label);
// A plain label's text colour, on a transparent background (its parent shows through).
void colourLabel(QWidget* label, const QColor& colour);
// Tab goes from each control to the next in this order (the window's reading order).
void setTabChain(std::initializer_list<QWidget*> order);
// A flat text button's face, text and pointer-over text from the scheme.
void recolourTextButton(FlatTextButton* button, const ColourScheme& scheme);
// A flat text button in the scheme's button colours, with its hint.
FlatTextButton* schemeTextButton(const ColourScheme& scheme, const QString& caption,
                                 const char* objectName, const QString& hint, const QRect& at,
                                 QWidget* parent);

} // namespace WindowSetup
