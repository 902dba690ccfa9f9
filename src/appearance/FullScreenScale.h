#pragma once

#include <QString>

// Before the application starts: in a full-screen run on a screen at least twice 640 x 480 in
// both directions, Qt is asked to scale the whole program by the largest whole factor that
// fits. Qt's own scaling draws text at the screen's resolution, so letters stay sharp; it can
// only be chosen before the application object exists, through the environment, which is
// cleared again once the application has read it: programs started from this one (a browser
// for a link) must not inherit the factor. A factor the user set is kept, and passed on.
namespace FullScreenScale {

// The factor for a screen of this size in logical pixels: 1 when it is not twice as large.
int wholeFactor(int screenWidth, int screenHeight);

// Reads the settings file; in a full-screen run, looks at the primary screen and sets
// QT_SCALE_FACTOR for the application created next. The screen is looked at through a copy of
// the arguments, so Qt's own (such as -platform) are left for that application. True when the
// factor was set.
bool prepare(int argc, char** argv, const QString& settingsPath);

// After the application is made: takes the factor that prepare() set out of the environment.
void keepToThisProcess();

} // namespace FullScreenScale
