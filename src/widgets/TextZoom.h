#pragma once

// Text size of a window's rich-text view, as browsers offer it: Ctrl and +, Ctrl and -, Ctrl
// and 0, and Ctrl with the mouse wheel over the text, in ZoomSteps from 50 to 300 %.

#include <functional>

class QWidget;
class RichView;

namespace TextZoom {

// The keys on `window` (whichever of its controls has the focus) and the wheel over `view`
// call `change` with the new percentage; `current` tells the one in force.
void install(QWidget* window, RichView* view, std::function<int()> current,
             std::function<void(int)> change);

} // namespace TextZoom
