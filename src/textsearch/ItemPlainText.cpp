/*
 * Each call refills the one shared QTextDocument before flattening it to text, so calls on one
 * object must not overlap.
 */
#include "textsearch/ItemPlainText.h"

#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "viewer/ItemRenderer.h"

#include <QTextDocument>

ItemPlainText::ItemPlainText() : m_document(std::make_unique<QTextDocument>()) {}

// Defined here because unique_ptr's deleter needs the complete QTextDocument, which the header
// only forward-declares.
ItemPlainText::~ItemPlainText() = default;

QString ItemPlainText::of(std::string_view record, std::string_view code) {
    const auto document = ItemRenderer::renderItem(record, code);
    if (!document)
        return {};
    RtfReader().read(document->document, *m_document);
    return RtfPlainText::fromDocument(*m_document);
}
