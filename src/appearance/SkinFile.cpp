/*
 * Splits a skin file into its picture part and its settings text, and joins the two when writing.
 * The ends are found differently: the pictures by walking their records from the front, the text
 * by searching for the separator from the back. load() limits the sizes but does not look at the
 * pictures, which readPictures() checks and decodes.
 */
#include "appearance/SkinFile.h"

#include "library/RegularFile.h"

namespace SkinFile {

Loaded load(const QString& path) {
    bool notRegular = false;
    auto bytes = readRegularFile(path, MaxFileBytes, &notRegular);
    Loaded loaded;
    if (!bytes) {
        const FormatError& e = bytes.error();
        loaded.reason = e.message;
        // Tested before the offsets, which then tell the other failures apart: the size limit
        // itself for a file too large, a negative one for a file that could not be opened.
        if (notRegular)
            loaded.problem = Loaded::Problem::NotRegularFile;
        else if (e.offset == MaxFileBytes)
            loaded.problem = Loaded::Problem::TooLarge;
        else if (e.offset < 0)
            loaded.problem = Loaded::Problem::Unopenable;
        else
            loaded.problem = Loaded::Problem::Unreadable;
        return loaded;
    }
    loaded.bytes = bytes.take();
    const std::string_view file(loaded.bytes.constData(), std::size_t(loaded.bytes.size()));
    if (std::int64_t(settingsText(file).size()) > MaxSettingsBytes) {
        loaded.problem = Loaded::Problem::SettingsTooLong;
        loaded.bytes.clear();
    }
    return loaded;
}

std::string_view settingsText(std::string_view file) {
    // The index is compared before it is decremented: for 3 bytes the loop visits 2 and 1, and for
    // an empty file it ends at once.
    for (std::size_t i = file.size(); i-- > 1;) {
        if (file[i] == Separator)
            return file.substr(i + 1);
    }
    return {};
}

Result<PictureContainer::Contents> pictureRecords(std::string_view file) {
    auto contents = PictureContainer::read(file);
    if (!contents)
        return contents;
    const auto end = std::size_t(contents.value().end);
    if (end < file.size() && file[end] != Separator)
        return FormatError{std::int64_t(end), "no byte 0xFF after the pictures"};
    return contents;
}

Result<std::vector<PictureContainer::Picture>> readPictures(std::string_view file) {
    const auto contents = pictureRecords(file);
    if (!contents)
        return contents.error();
    return PictureContainer::decode(contents.value().records);
}

Result<QByteArray> write(const std::vector<PictureContainer::Record>& pictures,
                         std::string_view settingsText) {
    // A later 0xFF would be taken for the separator on reading, and the text before it would be
    // lost.
    if (const auto at = settingsText.find(Separator); at != std::string_view::npos)
        return FormatError{std::int64_t(at), "the settings text holds a byte 0xFF"};
    auto bytes = PictureContainer::write(pictures);
    if (!bytes)
        return bytes;
    QByteArray out = bytes.take();
    // Written even before an empty text, so the search from the back stops here and not at an 0xFF
    // inside a picture.
    out.append(Separator);
    out.append(settingsText.data(), qsizetype(settingsText.size()));
    return out;
}

} // namespace SkinFile
