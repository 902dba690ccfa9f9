#pragma once

// The record layout of a plain item, after "[CODE]" and up to the FA:
//
//   HEADING [ 16 17 18 MAKER "#" NOTE "#" TYPE "#" TIP ] spaces CR LF "~~~~~" FRAGMENT
//
// The viewer starts a plain body 7 characters after the first CR found from the 9th character
// after "]" on, so the line before CR is padded with spaces to at least 8 characters and CR LF
// plus five filler characters lead into the fragment. It finds the information block by
// scanning from the key for 16 17 18. A tip of none is written "#", as the viewer reads it.

#include "library/FormatError.h"

#include <optional>
#include <string>
#include <string_view>

struct InfoBlock {
    std::string maker; // code page 1250, at most 49 characters
    std::string note;  // at most 4
    std::string type;  // at most 52
    char tip = '#';    // a digit, or '#' for none

    bool operator==(const InfoBlock&) const = default;
};

struct PlainRecord {
    std::string heading;
    std::optional<InfoBlock> info;
    std::string fragment; // the RTF fragment, code page 1250, escapes already applied

    bool operator==(const PlainRecord&) const = default;
};

// Which of a plain record's parts a problem is in.
enum class PlainPart { Heading, Maker, Note, Type, Tip };

struct PlainProblem {
    PlainPart part;
    FormatError error; // offset: the character's index in that part
};

// The first thing the layout can't hold, or nothing.
std::optional<PlainProblem> plainRecordProblem(const PlainRecord& record);

// What stands between "]" and the FA.
std::string composePlainContent(const PlainRecord& record);

// The record that composePlainContent turns into exactly `content`, or nothing.
std::optional<PlainRecord> parsePlainContent(std::string_view content);
