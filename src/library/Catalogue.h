#pragma once

// Which category libraries exist: nineteen fixed file names scanned in order, one slot per
// library found (the first four categories always get one, as a placeholder when missing).

#include <QString>
#include <array>
#include <cstdint>
#include <string>

struct CatalogueEntry {
    // Texts are code page 1250, cut to the widths of the catalogue's fixed fields.
    std::string libraryVersion; // at most 4 characters
    std::string releaseDate;    // at most 7
    std::string libraryName;    // at most 19
    std::string itemCountText;  // at most 5; "none" marks a missing library
    std::int8_t pictureNumber = 0;
    std::string fileName; // at most 14; "none" for a placeholder
    std::string listText; // what the main menu's category list shows

    bool present() const { return itemCountText != "none"; }
};

class LibraryCatalogue {
public:
    static constexpr int Capacity = 51;
    static constexpr int FixedCategories = 4;

    explicit LibraryCatalogue(QString workingDir = {}) : m_dir(std::move(workingDir)) {}

    // The nineteen file names in scan order: cheaty, navody, eggy, vtipy, lib01 … lib15.
    static std::array<std::string, 19> fileNames();

    // ScanCatalogue: every fixed name in order. Slots are overwritten from slotCount on, never
    // cleared, so fields a placeholder doesn't set keep what an earlier scan left there.
    void scanCatalogue();
    // ScanLibraryFile: the header of one file into slot slotCount, or a placeholder.
    void scanLibraryFile(const std::string& fileName);
    // The start of a rescan after an update.
    void reset() { m_slotCount = 0; }

    int slotCount() const { return m_slotCount; }
    const CatalogueEntry& slot(int i) const { return m_slots[std::size_t(i)]; }

private:
    void addPlaceholder();

    QString m_dir;
    std::array<CatalogueEntry, Capacity> m_slots{};
    int m_slotCount = 0;
};

// The three values a category choice copies for the loader.
struct LibraryChoice {
    std::string currentLibraryFile;   // at most 19 characters
    std::string chosenLibraryName;    // at most 19
    std::string chosenLibraryVersion; // at most 7

    static LibraryChoice fromSlot(const CatalogueEntry& slot);
};
