#include "library/Catalogue.h"

#include "library/Cp1250.h"
#include "library/FileBytes.h"
#include "library/LibraryFormat.h"
#include "library/Markers.h"

#include <QDir>
#include <cstdio>

namespace {

std::string cut(const std::string& s, std::size_t width) {
    return s.size() > width ? s.substr(0, width) : s;
}

// Far more than five short fields need; a file without its header end this early is no library.
constexpr qsizetype kHeaderCap = 64 * 1024;

const char* const kPlaceholderNames[LibraryCatalogue::FixedCategories] = {"Cheaty", "Návody",
                                                                          "Easter Eggy", "Vtipy"};

} // namespace

std::array<std::string, 19> LibraryCatalogue::fileNames() {
    std::array<std::string, 19> names = {"cheaty.vex", "navody.vex", "eggy.vex", "vtipy.vex"};
    for (int i = 1; i <= 15; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "lib%02d.vex", i);
        names[std::size_t(3 + i)] = name;
    }
    return names;
}

void LibraryCatalogue::scanCatalogue() {
    for (const auto& name : fileNames())
        scanLibraryFile(name);
}

void LibraryCatalogue::scanLibraryFile(const std::string& fileName) {
    if (m_slotCount >= Capacity)
        return;
    // Only the header is read, so start-up does not grow with the libraries. A file that ends,
    // or runs past any sensible header size, before the header's end is treated like a
    // missing one, and the user meets it as "not found".
    auto bytes = readFileThrough(QDir(m_dir).filePath(QString::fromStdString(fileName)),
                                 char(Marker::HeaderEnd), kHeaderCap);
    auto header =
        bytes ? readLibraryHeader({bytes.value().constData(), std::size_t(bytes.value().size())})
              : Result<LibraryHeader>(bytes.error());
    if (!header) {
        addPlaceholder();
        return;
    }
    const LibraryHeader& h = header.value();
    CatalogueEntry& e = m_slots[std::size_t(m_slotCount)];
    e.libraryVersion = cut(h.libraryVersion, Limits::VersionChars);
    e.releaseDate = cut(h.releaseDate, Limits::DateChars);
    e.libraryName = cut(h.libraryName, Limits::NameChars);
    e.itemCountText = cut(h.itemCountText, Limits::CountChars);
    if (!h.pictureField.empty())
        e.pictureNumber = h.pictureNumber;
    e.fileName = cut(fileName, 14);
    e.listText = e.libraryName + " v" + e.libraryVersion;
    ++m_slotCount;
}

void LibraryCatalogue::addPlaceholder() {
    const int s = m_slotCount;
    if (s >= FixedCategories)
        return;
    CatalogueEntry& e = m_slots[std::size_t(s)];
    e.pictureNumber = std::int8_t(s + 1);
    e.fileName = "none";
    e.itemCountText = "none";
    e.listText = *Cp1250::fromUtf8(kPlaceholderNames[s]);
    ++m_slotCount;
}

LibraryChoice LibraryChoice::fromSlot(const CatalogueEntry& slot) {
    return {cut(slot.fileName, 19), cut(slot.libraryName, 19), cut(slot.libraryVersion, 7)};
}
