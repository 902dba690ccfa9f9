#pragma once

// Structural bytes of library and update files. Each is recognised on the stored byte, before
// any decoding, and only in its own section.
namespace Marker {
inline constexpr unsigned char HeaderField =
    0x03;                                        // ends the magic and the first four header fields
inline constexpr unsigned char HeaderEnd = 0x04; // ends the picture number field
inline constexpr unsigned char Record = 0x1C;    // starts the 11-byte tail of an index entry
inline constexpr unsigned char IndexEnd = 0xFE;  // first one in the file ends the index
inline constexpr unsigned char ItemEnd = 0xFA;   // ends an item text in the body
inline constexpr unsigned char UpdateSeparator = 0xFF; // between an update's texts and older ones
} // namespace Marker

namespace Limits {
inline constexpr int VersionChars = 4;
inline constexpr int DateChars = 7;
inline constexpr int NameChars = 19;
inline constexpr int CountChars = 5;
inline constexpr int ItemNameChars = 60;
inline constexpr int CodeChars = 4;
inline constexpr int RecordTail = 11;
} // namespace Limits
