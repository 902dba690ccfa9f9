#pragma once

#include <QString>

class QTextDocument;

// The text of a document as plain lines: one paragraph a line, a table row a line with its
// cells separated by TABs (paragraphs inside a cell joined by spaces). Pictures give no text
// and a line break inside a paragraph starts a new line.
namespace RtfPlainText {
QString fromDocument(const QTextDocument& document);
}
