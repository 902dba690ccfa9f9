#pragma once

// The Windows face names that windows and item texts ask for, mapped once at start-up to free
// fonts with the same metrics or look (Liberation, Comic Neue, DejaVu), so Czech text keeps its
// intended look on any Debian machine.
namespace FontSubstitutions {
void install();
}
