// libFuzzer target: an update file and a library, both from the input, applied in memory by
// the program's own UpdateApplier. Besides the sanitizers it checks the result against the
// layout worked out on whole buffers: an applied update gives exactly "VEX-DATA" 03, the block
// through its first FF and the library after its first FE and filler; a refused one leaves
// every file as it was; "pokus.tmp" never stays behind.
//
// Input: two bytes (little-endian) choosing where the update ends, one choosing the block
// size, then the update, then the library.

#include "library/Cp1250.h"
#include "library/TextSubstitution.h"
#include "update/MemoryFiles.h"
#include "update/UpdateApplier.h"
#include "update/UpdateFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

struct Expected {
    std::string target;                 // file name on disk
    std::optional<std::string> library; // the rebuilt library, when the update should apply
};

std::optional<std::size_t> find(const std::string& s, char c, std::size_t from) {
    const std::size_t at = s.find(c, from);
    return at == std::string::npos ? std::nullopt : std::optional(at);
}

// The layout on whole buffers, independent of the block reading under test.
Expected expected(const std::string& update, const std::string& library) {
    Expected e;
    const auto p1 = find(update, '\x03', 0);
    const auto p2 = p1 ? find(update, '\x03', *p1 + 1) : std::nullopt;
    const auto p3 = p2 ? find(update, '\x03', *p2 + 1) : std::nullopt;
    if (!p3)
        return e;
    const std::string version = TextSubstitution::decode(update.substr(*p1 + 1, *p2 - *p1 - 1));
    const std::string name = TextSubstitution::decode(update.substr(*p2 + 1, *p3 - *p2 - 1));
    e.target = Cp1250::toUtf8(name);
    if (version.empty() || version.size() > 11 || name.empty() || name.size() > 59 ||
        !UpdateFile::isPlainFileName(name) || name == "pokus.tmp")
        return e;
    const auto q1 = find(library, '\x03', 0);
    const auto q2 = q1 ? find(library, '\x03', *q1 + 1) : std::nullopt;
    const auto fe = find(library, '\xFE', 0);
    if (!q2 || !fe || TextSubstitution::decode(library.substr(*q1 + 1, *q2 - *q1 - 1)) != version)
        return e;
    const auto ff = find(update, '\xFF', *p3 + 1);
    std::string out = "VEX-DATA\x03";
    out += ff ? update.substr(*p3 + 1, *ff - *p3) : update.substr(*p3 + 1) + '\xFF';
    out += library.substr(std::min(library.size(), *fe + 2));
    e.library = out;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t split = std::size_t(data[0] | data[1] << 8) % (rest.size() + 1);
    const std::size_t blockSize = data[2] % 2 ? std::size_t(data[2] % 13 + 1) : 0;
    const std::string update = rest.substr(0, split);
    const std::string library = rest.substr(split);

    const Expected e = expected(update, library);
    MemoryFiles files;
    files.put("a.upd", update);
    // An update naming itself is its own library: only the general promises hold then.
    const bool selfTarget = e.target == "a.upd";
    const bool hasTarget = !e.target.empty() && !selfTarget && e.target != "pokus.tmp";
    if (hasTarget)
        files.put(e.target, library);
    const std::size_t before = files.count();

    const UpdateOutcome o = UpdateApplier(files, blockSize).apply("a.upd");
    require(files.find("pokus.tmp") == nullptr);
    require(files.count() == before);
    if (selfTarget)
        return 0;
    require(*files.find("a.upd") == update);
    if (!hasTarget) {
        require(!o.applied());
        return 0;
    }
    require(o.applied() == e.library.has_value());
    require(*files.find(e.target) == (o.applied() ? *e.library : library));
    return 0;
}
