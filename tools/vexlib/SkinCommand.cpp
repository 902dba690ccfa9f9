/*
 * Builds a skin file from a folder of numbered PNG pictures and a settings text, takes such a file
 * apart again, and prints what it holds. Packing reads and converts the settings, collects and
 * trims the pictures and decodes them once as a trial, and writes the output only when all of that
 * has succeeded. Unpacking and printing share one opening step, which checks the whole skin before
 * either of them uses it. The helpers hand a failure upwards as an Outcome; the subcommand reports
 * it and returns what report gives as the exit status. Warnings and notes go to the error stream
 * and stop nothing.
 */
#include "SkinCommand.h"

#include "Failure.h"
#include "appearance/PngChunks.h"
#include "appearance/SkinFile.h"
#include "appearance/SkinSettings.h"
#include "inifile/IniDocument.h"
#include "library/Cp1250.h"
#include "library/FileBytes.h"
#include "library/RegularFile.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdio>
#include <map>

namespace {

constexpr const char* SettingsName = "skin.ini";

// Borrows the bytes without copying them: the array must outlive the view and stay unchanged while
// the view is used. Taking it by const reference keeps a shared array from detaching.
std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// A skin.ini's UTF-8 takes at most three bytes for each byte of the settings text it becomes.
constexpr std::int64_t MaxSettingsFileBytes = 3 * SkinFile::MaxSettingsBytes + 3;

// A regular file of at most `limit` bytes, read whole.
Outcome<QByteArray> readFile(const std::string& path, std::int64_t limit) {
    auto bytes = readRegularFile(QString::fromStdString(path), limit);
    if (!bytes)
        return Failure{path, -1, bytes.error().message};
    return bytes.take();
}

// skin.ini as code page 1250 bytes, which must not hold 0xFF.
Outcome<std::string> settingsFromUtf8(const std::string& path, std::string_view utf8) {
    // The byte order mark is not part of the settings; the extra 3 in MaxSettingsFileBytes leaves
    // room for it.
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    // fromUtf8 puts U+FFFD in place of malformed bytes. That character has no code page 1250 byte,
    // so the check below catches bad UTF-8 as well, which is why its message names both causes.
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const qsizetype bad = Cp1250::firstUnencodable(text);
    const auto line = [&](qsizetype at) { return std::to_string(text.left(at).count(u'\n') + 1); };
    if (bad >= 0)
        return Failure{path, -1,
                       "line " + line(bad) + ": character U+" +
                           QString::number(text.at(bad).unicode(), 16).toUpper().toStdString() +
                           " has no code page 1250 byte (or the file is not UTF-8)"};
    // The dereference relies on the return above: from here on each character has its byte. Code
    // page 1250 has one byte per character, so an offset in `bytes` is also an index into `text`,
    // and `line` can be used for both.
    std::string bytes = *Cp1250::fromQString(text);
    // openSkin refuses a settings text with a further 0xFF, so a skin packed with one could not be
    // opened again.
    if (const auto at = bytes.find('\xFF'); at != std::string::npos)
        return Failure{path, -1,
                       "line " + line(qsizetype(at)) +
                           ": U+02D9 becomes byte 0xFF, which ends the pictures of a skin file"};
    // The limit on the file counted UTF-8 bytes, three times as many, so the converted text needs
    // its own check: 70,000 plain ASCII characters pass the first and fail here.
    if (std::int64_t(bytes.size()) > SkinFile::MaxSettingsBytes)
        return Failure{path, -1,
                       "the settings text has " + std::to_string(bytes.size()) +
                           " bytes; the program reads a skin's settings only up to 64 kB"};
    return bytes;
}

// NN.png files of the folder by number; other files are not ours to read.
Outcome<std::map<int, QByteArray>> readPictures(const std::string& dir) {
    // One to three digits, the extension in either case: "7.png", "07.png" and "007.PNG" all mean
    // picture 7. "1000.png" does not match and is passed over, while "300.png" matches and is
    // refused below as out of range.
    static const QRegularExpression name(QStringLiteral("^([0-9]{1,3})\\.png$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The map keeps the pictures in ascending order of number whatever order the folder lists them
    // in, and pack builds its records in that order.
    std::map<int, QByteArray> pictures;
    for (const QString& file : QDir(QString::fromStdString(dir)).entryList(QDir::Files)) {
        const auto match = name.match(file);
        if (!match.hasMatch())
            continue;
        const std::string path = dir + "/" + file.toStdString();
        const int number = match.captured(1).toInt();
        if (number >= PictureContainer::MaxPictures)
            return Failure{path, -1, "picture numbers go from 0 to 255"};
        auto bytes = readFile(path, PictureContainer::MaxPngBytes);
        if (!bytes)
            return bytes.failure();
        // emplace leaves the map as it is when the number is taken, so "1.png" beside "01.png"
        // ends in an error instead of one silently replacing the other.
        if (!pictures.emplace(number, bytes.value()).second)
            return Failure{path, -1, "a second file for picture " + std::to_string(number)};
    }
    return pictures;
}

// The program reads a colour, IM or BT value that is not a whole number as its default: most
// often a comment written after the value.
void warnAboutNumbers(const std::string& path, const std::string& settings, std::ostream& err) {
    const IniDocument::Section vk =
        IniDocument::fromBytes(QByteArray(settings.data(), qsizetype(settings.size())))
            .section("VK");
    // Only a key that is present with a bad value is reported; a missing key gives no warning.
    const auto check = [&](const std::string& key, const char* meaning) {
        const auto value = vk.value(key);
        if (value && !IniDocument::wholeNumber(*value))
            report(err, {path, -1,
                         "warning: " + key + " = \"" + Cp1250::toUtf8(*value) +
                             "\" is not a whole number; the program reads it as " + meaning});
    };
    for (int k = 0; k < ColourScheme::KeyCount; ++k)
        check(ColourScheme::keyName(ColourScheme::Key(k)), "white");
    for (int i = 1; i <= SkinSettings::PictureKeys; ++i)
        check("IM" + std::to_string(i), "1");
    for (int i = 1; i <= SkinSettings::ButtonKeys; ++i)
        check("BT" + std::to_string(i), "1");
}

// Each picture with only the chunks the program needs; a note says what was left out.
Outcome<std::map<int, QByteArray>>
neededChunks(const std::string& dir, const std::map<int, QByteArray>& pictures, std::ostream& err) {
    std::map<int, QByteArray> needed;
    for (const auto& [number, png] : pictures) {
        const std::string path = dir + "/" + QString::asprintf("%02d.png", number).toStdString();
        std::vector<std::string> skipped;
        auto bytes = PictureContainer::neededChunks(view(png), &skipped);
        if (!bytes)
            return Failure::in(path, bytes.error());
        if (!skipped.empty())
            report(err, {path, -1,
                         "note: left out the chunks " + PngChunks::describeSkipped(skipped) +
                             ", which a skin picture does not use"});
        needed.emplace(number, bytes.take());
    }
    return needed;
}

// Stops at the first failure. The output path is not touched before the last step, so a folder
// that cannot be packed leaves an earlier skin file there as it was.
int pack(const InputOutput& io, std::ostream& err) {
    const std::string settingsPath = io.input + "/" + SettingsName;
    auto utf8 = readFile(settingsPath, MaxSettingsFileBytes);
    if (!utf8)
        return report(err, utf8.failure());
    auto settings = settingsFromUtf8(settingsPath, view(utf8.value()));
    if (!settings)
        return report(err, settings.failure());
    warnAboutNumbers(settingsPath, settings.value(), err);
    auto files = readPictures(io.input);
    if (!files)
        return report(err, files.failure());
    auto pictures = neededChunks(io.input, files.value(), err);
    if (!pictures)
        return report(err, pictures.failure());
    // Each record is made from a view of the bytes held in `pictures`, so keep that map unchanged
    // until the skin has been written.
    std::vector<PictureContainer::Record> records;
    for (const auto& [number, png] : pictures.value())
        records.push_back({number, view(png), 0});
    // Only the verdict counts here; the decoded pictures are dropped. openSkin asks for the same
    // decode, so pictures that fail it are refused before they reach a file.
    if (const auto decoded = PictureContainer::decode(records); !decoded)
        return report(err, Failure{io.input, -1, decoded.error().message});
    auto skin = SkinFile::write(records, settings.value());
    if (!skin)
        return report(err, Failure{io.output, -1, skin.error().message});
    // loadSkin turns away larger files, so a bigger result could be written but not opened again.
    if (skin.value().size() > SkinFile::MaxFileBytes)
        return report(err, Failure{io.output, -1,
                                   "the skin would have " + std::to_string(skin.value().size()) +
                                       " bytes; the program reads skins only up to 64 MB"});
    // writeWholeFile gives back an error text when it fails and nothing when it succeeds.
    if (auto e = writeWholeFile(io.output, view(skin.value())))
        return report(err, Failure{io.output, -1, *e});
    return 0;
}

// The pictures and the settings text of a skin file that packs back to the same bytes.
struct OpenedSkin {
    // Owns the file's bytes; `settings` points into them. Copying or moving the struct keeps the
    // view valid, because a QByteArray hands on its heap buffer, but changing `bytes` afterwards
    // would leave the view on old data.
    QByteArray bytes;
    std::vector<PictureContainer::Record> records;
    std::string_view settings;
};

// Read as the program reads a skin: a regular file of at most 64 MB, its settings text at most
// 64 kB.
Outcome<QByteArray> loadSkin(const std::string& path) {
    SkinFile::Loaded loaded = SkinFile::load(QString::fromStdString(path));
    using Problem = SkinFile::Loaded::Problem;
    switch (loaded.problem) {
    case Problem::None:
        return std::move(loaded.bytes);
    case Problem::NotRegularFile:
        return Failure{path, -1, "not a regular file"};
    case Problem::TooLarge:
        return Failure{path, -1, "larger than 64 MB, the most the program reads of a skin"};
    case Problem::SettingsTooLong:
        return Failure{path, -1,
                       "the settings text after the pictures is over 64 kB, the most "
                       "the program reads"};
    // These two have no fixed wording: the reason that came with the load is reported after the
    // switch.
    case Problem::Unopenable:
    case Problem::Unreadable:
        break;
    }
    return Failure{path, -1, loaded.reason};
}

// What comes back has passed all the checks: the pictures decode, a settings part exists (it may
// be empty), and it holds no byte 0xFF. unpack and info rely on this and don't check again.
Outcome<OpenedSkin> openSkin(const std::string& path) {
    auto bytes = loadSkin(path);
    if (!bytes)
        return bytes.failure();
    // The bytes go into the struct first and the view is taken from there, so that it refers to
    // the buffer the caller receives.
    OpenedSkin skin{bytes.value(), {}, {}};
    const std::string_view file = view(skin.bytes);
    auto contents = SkinFile::pictureRecords(file);
    if (!contents)
        return Failure::in(path, contents.error());
    if (const auto decoded = PictureContainer::decode(contents.value().records); !decoded)
        return Failure::in(path, decoded.error());
    skin.records = contents.value().records;
    // `end` is the offset of the 0xFF that closes the pictures, and the settings start one byte
    // later. In a file of 100 bytes with `end` at 90 they are bytes 91 to 99; with `end` at 99
    // they are empty, which is accepted.
    const auto end = std::size_t(contents.value().end);
    if (end == file.size())
        return Failure{path, std::int64_t(end), "no settings text after the pictures"};
    skin.settings = file.substr(end + 1);
    // The position found is relative to the settings, so end + 1 is added to report an offset in
    // the file.
    if (const auto at = skin.settings.find('\xFF'); at != std::string_view::npos)
        return Failure{path, std::int64_t(end + 1 + at), "a second byte 0xFF in the settings text"};
    return skin;
}

// Nothing is removed from an existing folder: an NN.png already there under a number this skin
// lacks stays, and a later pack of the folder takes it in.
int unpack(const InputOutput& io, std::ostream& err) {
    auto skin = openSkin(io.input);
    if (!skin)
        return report(err, skin.failure());
    if (!QDir().mkpath(QString::fromStdString(io.output)))
        return report(err, Failure{io.output, -1, "cannot make the folder"});
    const std::string settings = Cp1250::toUtf8(skin.value().settings);
    if (auto e = writeWholeFile(io.output + "/" + SettingsName, settings))
        return report(err, Failure{io.output + "/" + SettingsName, -1, *e});
    for (const PictureContainer::Record& r : skin.value().records) {
        // %02d is a least width: picture 7 becomes "07.png" and picture 123 "123.png", and
        // readPictures recognises both.
        const std::string path =
            io.output + "/" + QString::asprintf("%02d.png", r.number).toStdString();
        if (auto e = writeWholeFile(path, r.png))
            return report(err, Failure{path, -1, *e});
    }
    return 0;
}

// The lowest byte is red and the third is blue, so 0x336699 gives "#996633". Bits above the third
// byte are ignored. The buffer holds exactly '#', six digits and the closing NUL.
std::string rgb(std::uint32_t bgr) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF,
                  (bgr >> 16) & 0xFF);
    return text;
}

int info(const std::string& path, std::ostream& out, std::ostream& err) {
    auto skin = openSkin(path);
    if (!skin)
        return report(err, skin.failure());
    out << "pictures: " << skin.value().records.size() << '\n';
    for (const PictureContainer::Record& r : skin.value().records) {
        // value() is taken unchecked because openSkin has already decoded these same records.
        const QSize size = PictureContainer::pngSize(r.png).value();
        out << "picture " << r.number << ": " << size.width() << " x " << size.height() << '\n';
    }
    // From here on the output shows the values as SkinSettings::read gives them, not the text
    // written in the file.
    const SkinSettings s = SkinSettings::read(skin.value().settings);
    for (int k = 0; k < ColourScheme::KeyCount; ++k)
        out << ColourScheme::keyName(ColourScheme::Key(k)) << ": " << rgb(s.colours[std::size_t(k)])
            << '\n';
    for (int i = 1; i <= SkinSettings::PictureKeys; ++i)
        out << "IM" << i << ": " << (s.picture(i) ? 1 : 0) << '\n';
    for (int i = 1; i <= SkinSettings::ButtonKeys; ++i)
        out << "BT" << i << ": " << (s.button(i) ? 1 : 0) << '\n';
    // The keys count from 1 and the array from 0: P1 is backgroundNames[0].
    for (int n = 1; n <= SkinSettings::Backgrounds; ++n)
        out << 'P' << n << "jmeno: " << Cp1250::toUtf8(s.backgroundNames[std::size_t(n - 1)])
            << '\n';
    return 0;
}

} // namespace

int skinCommand(const Args& args, std::ostream& out, std::ostream& err) {
    const char* synopsis = "skin pack DIR -o FILE.vsk | skin unpack FILE.vsk -o DIR | skin info "
                           "FILE.vsk";
    // Must come first: the copy of the remaining arguments and the uses of args[0] need at least
    // one argument.
    if (args.empty())
        return usage(err, synopsis);
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "info" && rest.size() == 1)
        return info(rest[0], out, err);
    // info takes a bare path and is settled above. With any other number of arguments it matches
    // neither branch below and ends in the usage text, as an unknown subcommand does.
    const auto io = inputAndOutput(rest);
    if (args[0] == "pack" && io)
        return pack(*io, err);
    if (args[0] == "unpack" && io)
        return unpack(*io, err);
    return usage(err, synopsis);
}
