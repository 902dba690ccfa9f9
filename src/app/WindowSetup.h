#pragma once

#include <QColor>
#include <QRect>

class ColourScheme;
class FlatTextButton;
class QWidget;

// Small things every window of the program does when it is built or shown.
namespace WindowSetup {

// A fixed client area: our windows are laid out to the pixel and never resized.
void fixClientSize(QWidget* window, int width, int height);
void setBackground(QWidget* widget, const QColor& colour);
// Centres a window over another one, or over the screen when `over` is null or has never been
// shown.
void centreOver(QWidget* window, const QWidget* over);
// Pixel fonts as the windows are designed: sizes are character heights in pixels.
void setPixelFont(QWidget* widget, const char* family, int pixelSize, bool bold = false);
// An edit box's colours. Set as a style sheet: the application's style sheet would otherwise
// paint edit boxes in the style's own colours whatever their palette says.
void colourEdit(QWidget* edit, const QColor& background, const QColor& text, bool border);
// A plain label's text colour, on a transparent background.
void colourLabel(QWidget* label, const QColor& colour);
// A flat text button's face, text and pointer-over text from the scheme.
void recolourTextButton(FlatTextButton* button, const ColourScheme& scheme);
// A flat text button in the scheme's button colours, with its hint.
FlatTextButton* schemeTextButton(const ColourScheme& scheme, const QString& caption,
                                 const char* objectName, const QString& hint, const QRect& at,
                                 QWidget* parent);

} // namespace WindowSetup
