#pragma once

// What assistive tools (screen readers, the accessibility tree) learn of the program's own
// widgets: links are links with a press action, drawn texts are text, pictures are graphics,
// and the rich-text view offers its text. Qt's standard widgets describe themselves.
namespace Accessibility {

// Installs the description once for the whole run; later calls change nothing.
void install();

} // namespace Accessibility
