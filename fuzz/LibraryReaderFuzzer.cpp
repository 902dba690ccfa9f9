// libFuzzer target: the library readers on arbitrary bytes. Besides the sanitizers, it checks
// what callers rely on: every offset stays inside the file and every record found is whole.

#include "library/DecodedText.h"
#include "library/LibraryFormat.h"
#include "library/Markers.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void checkHeader(std::string_view file) {
    const auto header = readLibraryHeader(file);
    if (!header)
        return;
    require(header.value().end <= file.size());
    require(static_cast<unsigned char>(file[header.value().end - 1]) == Marker::HeaderEnd);
}

std::vector<std::string> scanCodes(std::string_view file, const LibraryLayout& layout) {
    std::vector<std::string> codes;
    const IndexScanEnd end = scanIndex(file, layout, [&](const IndexEntryView& e) {
        require(e.name.size() <= std::size_t(Limits::ItemNameChars));
        require(e.offset + Limits::RecordTail <= layout.indexEnd);
        if (codes.size() < 64)
            codes.emplace_back(e.code.data(), e.code.size());
    });
    require(end.offset <= layout.indexEnd);
    return codes;
}

void checkLocate(std::string_view text, std::string_view code) {
    ItemRecord record;
    if (!locateItem(text, code, record))
        return;
    require(record.begin < record.end && record.end <= text.size());
    require(text.substr(record.begin, code.size() + 2) == "[" + std::string(code) + "]");
    const std::string_view inside = text.substr(record.begin, record.end - record.begin);
    require(inside.find(char(Marker::ItemEnd)) == std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    checkHeader(file);
    const auto layout = findLibraryLayout(file);
    if (!layout)
        return 0;
    const LibraryLayout& l = layout.value();
    require(l.indexBegin <= l.indexEnd && l.indexEnd < size && l.bodyBegin == l.indexEnd + 1);
    std::vector<std::string> codes = scanCodes(file, l);
    // A code of any length from the input's first bytes, too short and too long ones included.
    codes.emplace_back(file.substr(0, size ? data[0] % 20 : 0));

    const DecodedText text =
        DecodedText::fromFile(QByteArray(file.data(), qsizetype(size)), l.bodyBegin);
    require(text.view().size() == size - l.bodyBegin);
    for (const std::string& code : codes)
        checkLocate(text.view(), code);
    return 0;
}
