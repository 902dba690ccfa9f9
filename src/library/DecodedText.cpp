/*
 * Decodes a body inside the buffer it then keeps, undecoded header included.
 */
#include "library/DecodedText.h"

#include "library/TextSubstitution.h"

DecodedText DecodedText::fromFile(QByteArray file, std::size_t bodyBegin) {
    DecodedText text;
    // A start past the end gives an empty body; unclamped, the unsigned length below would wrap.
    if (bodyBegin > std::size_t(file.size()))
        bodyBegin = std::size_t(file.size());
    char* data = file.data(); // detaches, so the decode never touches a shared buffer
    TextSubstitution::decodeInPlace(data + bodyBegin, std::size_t(file.size()) - bodyBegin);
    text.m_bytes = std::move(file);
    text.m_begin = bodyBegin;
    return text;
}
