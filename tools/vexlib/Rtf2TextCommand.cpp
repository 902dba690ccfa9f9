#include "Rtf2TextCommand.h"

#include <cstdio>

int rtf2textCommand(int, char**) {
    std::fputs("vexlib: rtf2text is not available yet\n", stderr);
    return 2;
}
