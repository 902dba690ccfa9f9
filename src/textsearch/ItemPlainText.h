#pragma once

// The plain text of an item as the viewer would show it: the record made into the viewer's
// document (a plain body wrapped as the viewer wraps it), read by our RTF reader and turned
// into lines by its plain-text path, the one "vexlib rtf2text" prints.

#include <QString>
#include <memory>
#include <string_view>

class QTextDocument;

class ItemPlainText {
public:
    ItemPlainText();
    ~ItemPlainText();

    // Empty when the record does not hold the code's marker.
    QString of(std::string_view record, std::string_view code);

private:
    std::unique_ptr<QTextDocument> m_document; // reused from item to item, as the viewer does
};
