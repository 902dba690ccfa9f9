#pragma once

#include <QColor>
#include <QTextCharFormat>
#include <functional>
#include <string_view>

class QTextDocument;

// On every run whose colour the document names: that colour, kept while a view shows another
// (ReadableColours), so that it can be lifted again or printed as the document has it.
inline constexpr int documentColourProperty = QTextFormat::UserProperty + 0x5300;

struct RtfReadOptions {
    // Colour of text that names no colour of its own (no \cf, or an "auto" table entry).
    QColor defaultColour;
    // Logical dots per inch of the document's paint device: twips become pixels by it.
    qreal dpi = 96;
    // When set, the colour to show for a colour the document names, given the run's own
    // background (invalid when it has none); the document's colour stays on the run as
    // documentColourProperty.
    std::function<QColor(const QColor& colour, const QColor& background)> documentColour;
    // Called once for each distinct character format before it is used, so a caller can
    // attach its own properties (the view numbers its text styles this way).
    std::function<QTextCharFormat(const QTextCharFormat&)> adoptFormat;
};

// Reads an RTF document into a QTextDocument, replacing what it held. Reading never fails:
// damaged input gives whatever text could be recovered, in time and memory proportional to the
// input. Input that does not begin with "{\rtf" is taken as plain text. The document's undo
// history is switched off: what is read is only shown. A document with a layout is not laid out
// while reading; afterwards its layout starts again from the top, lazily.
class RtfReader {
public:
    explicit RtfReader(RtfReadOptions options = {}) : m_options(std::move(options)) {}

    void read(std::string_view bytes, QTextDocument& document) const;

private:
    void readInto(std::string_view bytes, QTextDocument& document) const;

    RtfReadOptions m_options;
};
