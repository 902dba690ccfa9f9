#pragma once

#include <QString>
#include <string>

// An item the user keeps coming back to: which library file holds it, its code there, and its
// name as it was when it was kept.
struct KeptItem {
    QString library;  // the library file's absolute path
    std::string code; // as in the library
    std::string name; // code page 1250, as the list showed it

    bool isSameItem(const KeptItem& other) const {
        return code == other.code && library == other.library;
    }
    bool operator==(const KeptItem&) const = default;
};
