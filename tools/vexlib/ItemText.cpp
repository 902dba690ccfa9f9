#include "ItemText.h"

#include "MarkdownRtf.h"
#include "RtfText.h"
#include "TextConversion.h"

namespace {

// Rtf and Plain share the RTF escapes; only Raw goes without.
TextEscapes escapesOf(TextKind kind) {
    return kind == TextKind::Raw ? TextEscapes::None : TextEscapes::Rtf;
}

// What unpack writes for a kind that pack makes into another: markdown an RTF document, text a
// plain fragment.
TextKind storedAs(TextKind kind) {
    switch (kind) {
    case TextKind::Markdown:
        return TextKind::Rtf;
    case TextKind::Text:
        return TextKind::Plain;
    default:
        return kind;
    }
}

} // namespace

Result<std::string> contentFromFile(TextKind kind, std::string_view utf8) {
    if (kind == TextKind::Markdown)
        return markdownToRtf(utf8);
    if (kind == TextKind::Text)
        return plainTextToRtf(utf8);
    // An RTF document written in its own code page is stored as it is; UTF-8 is converted.
    auto content = kind == TextKind::Rtf && !isUtf8(utf8) ? rtfBytesToBody(utf8)
                                                          : textFileToCp1250(utf8, escapesOf(kind));
    if (content && kind == TextKind::Rtf && !content.value().starts_with("{\\rtf"))
        return FormatError{0, "an RTF text must begin with \"{\\rtf\""};
    return content;
}

std::string fileFromContent(TextKind kind, std::string_view cp1250) {
    return textFileFromCp1250(cp1250, escapesOf(storedAs(kind)));
}
