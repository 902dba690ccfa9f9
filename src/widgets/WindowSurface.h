#pragma once

// A window shown for the first time waits for its native window and for the pages of its
// drawing surface: a fresh image the size of the window, each page faulted in on its first
// touch, which is dear on a virtual machine. For a hidden window that the user's next step
// will show, both can be made while the program waits for that step.

class QWidget;

namespace WindowSurface {

// Creates the hidden top-level `window`'s native window, without showing it, and its drawing
// surface at the window's size, touching all of it once. Nothing for a window on the screen.
void prepare(QWidget* window);

} // namespace WindowSurface
