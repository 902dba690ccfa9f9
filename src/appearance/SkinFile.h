#pragma once

// A skin file (*.vsk): the picture part (PictureContainer), one byte 0xFF, and the settings
// text (SkinSettings) up to the end of the file. The settings text is what follows the last
// 0xFF, so the pictures may hold that byte freely; the picture part must be followed by that
// byte (or by the end of a file that has no settings text).

#include "appearance/PictureContainer.h"
#include "library/FormatError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SkinFile {

inline constexpr char Separator = '\xFF';
// Larger files are not read at all: 256 pictures of 8 MiB would not reach this either.
inline constexpr std::int64_t MaxFileBytes = std::int64_t(64) << 20;
// Every key of a skin with comments fits in a few KiB; a longer text is not a skin's.
inline constexpr std::int64_t MaxSettingsBytes = std::int64_t(64) << 10;

// A skin file read from disk, or why it cannot be used at all.
struct Loaded {
    enum class Problem {
        None,
        Unopenable,      // missing or not readable: reason
        NotRegularFile,  // a pipe, device or directory: never read
        TooLarge,        // over MaxFileBytes: at most one byte more was read
        Unreadable,      // a read error: reason
        SettingsTooLong, // the settings text is over MaxSettingsBytes
    };
    Problem problem = Problem::None;
    QByteArray bytes;
    std::string reason;
};
Loaded load(const QString& path);

// The bytes after the last 0xFF (searched from the last byte back to the second); empty when
// there is none.
std::string_view settingsText(std::string_view file);

// The picture part's records, checked to end where the settings text's 0xFF (or the file)
// begins.
Result<PictureContainer::Contents> pictureRecords(std::string_view file);

// Records read and every picture decoded; a damaged part is refused as a whole.
Result<std::vector<PictureContainer::Picture>> readPictures(std::string_view file);

// A skin file of these pictures and this settings text, which must not hold a byte 0xFF.
Result<QByteArray> write(const std::vector<PictureContainer::Record>& pictures,
                         std::string_view settingsText);

} // namespace SkinFile
