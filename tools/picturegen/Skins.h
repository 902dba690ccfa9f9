#pragma once

#include <QImage>
#include <QStringList>

// The pictures of the demo skins: the built-in set recoloured into the skin's own colours, and
// five backgrounds each with a pattern of its own over them, so that a skin looks nothing like
// the program without one.
namespace Skins {

// Folder names under demo/skins/: "ember" (copper and fire) and "jade" (green).
QStringList names();

// Picture `number` of the shared list (0 to 36) as skin `name` has it.
QImage picture(const QString& name, int number);

} // namespace Skins
