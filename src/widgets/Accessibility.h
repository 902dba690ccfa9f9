#pragma once

// What assistive tools (screen readers, the accessibility tree) learn of the program's own
// widgets: links are links with a press action, drawn texts are text, pictures with a name are
// graphics, and the rich-text view offers its text. Top-level windows are frames, and modal
// ones dialogs, named by their captions. What is only drawing, a picture without a name or the
// shadow copy of a text, is left out of the tree. Qt's standard widgets describe themselves.

class QString;
class QWidget;

namespace Accessibility {

// Installs the description once for the whole run; later calls change only the name. The
// application is heard by `applicationName`, which windows without a caption take as theirs.
void install(const QString& applicationName);

// Leaves the widget out of what assistive tools are told: it is drawing, such as the black
// copy that gives a text its shadow, and says nothing the user has not heard already.
void markDecorative(QWidget* widget);
bool isDecorative(const QWidget* widget);

} // namespace Accessibility
