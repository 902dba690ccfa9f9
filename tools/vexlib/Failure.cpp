/*
 * Writes a failure as one line, leaving out the offset part when it is negative.
 */
#include "Failure.h"

int report(std::ostream& err, const Failure& failure) {
    err << "vexlib: " << failure.path << ": ";
    if (failure.offset >= 0)
        err << "offset " << failure.offset << ": ";
    err << failure.message << '\n';
    return 1;
}
