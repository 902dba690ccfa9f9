#pragma once

// `vexlib rtf2text FILE`: prints the plain text of an RTF document as the viewer reads it
// (UTF-8, one paragraph a line, table cells separated by TABs). Returns the exit status.
int rtf2textCommand(int argc, char** argv);
