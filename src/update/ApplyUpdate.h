#pragma once

// ApplyUpdate: the item list's update command. The user picks an update file; the library it
// names is rebuilt (UpdateApplier), and on success the item list closes and the main menu shows
// the rescanned catalogue. 0 when a library was rewritten, 1 when nothing changed.

class Brindlemar;
class QString;
struct UpdateOutcome;

int ApplyUpdate(Brindlemar& app);

// What the user is told when an update is refused with a message box rather than one of the
// update's own error windows; empty for the refusals those windows show.
QString updateRefusalMessage(const UpdateOutcome& outcome);
