#pragma once

// ApplyUpdate: the item list's update command. The user picks an update file; the library it
// names is rebuilt (UpdateApplier), and on success the item list closes and the main menu shows
// the rescanned catalogue. 0 when a library was rewritten, 1 when nothing changed.

class Brindlemar;
class QString;
class UpdateFiles;
struct UpdateOutcome;

// `files` stands in for the working folder (tests put faults between the update and the disk).
int ApplyUpdate(Brindlemar& app, UpdateFiles* files = nullptr);

// What the user is told when an update is refused with a message box rather than one of the
// update's own error windows; empty for the refusals those windows show.
QString updateRefusalMessage(const UpdateOutcome& outcome);
// A read error in the library after it was found and checked, with the system's reason.
QString libraryReadFailureMessage(const UpdateOutcome& outcome);
// The library was replaced but the folder could not be flushed.
QString durabilityWarning(const UpdateOutcome& outcome);
