/*
 * Converts an item text between its UTF-8 file and its stored code page 1250 form, with the
 * escapes chosen by kind.
 */
#include "ItemText.h"

#include "TextConversion.h"

namespace {

// Rtf and Plain share the RTF escapes; only Raw goes without.
TextEscapes escapesOf(TextKind kind) {
    return kind == TextKind::Raw ? TextEscapes::None : TextEscapes::Rtf;
}

} // namespace

Result<std::string> contentFromFile(TextKind kind, std::string_view utf8) {
    auto content = textFileToCp1250(utf8, escapesOf(kind));
    // Tested on the converted content, so a failed conversion keeps its own error.
    if (content && kind == TextKind::Rtf && !content.value().starts_with("{\\rtf"))
        return FormatError{0, "an RTF text must begin with \"{\\rtf\""};
    return content;
}

std::string fileFromContent(TextKind kind, std::string_view cp1250) {
    return textFileFromCp1250(cp1250, escapesOf(kind));
}
