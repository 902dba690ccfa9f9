#include <cstdio>

int main() {
    std::fputs("vexlib: not yet\n", stderr);
    return 2;
}
