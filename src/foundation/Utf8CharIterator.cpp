/*
 * Steps through its own copy of a text by letting Utf8NextChar move a byte offset past one
 * character at a time.
 */
#include "foundation/Utf8CharIterator.h"

#include <utility>

#include "foundation/StringUtils.h"

Utf8CharIterator::Utf8CharIterator(std::string text) : text_(std::move(text)) {}

std::string Utf8CharIterator::Current() const
{
    if (AtEnd())
        return std::string();
    std::size_t next = pos_;
    Utf8NextChar(text_, next);
    return text_.substr(pos_, next - pos_);
}

void Utf8CharIterator::Next()
{
    if (!AtEnd())
        Utf8NextChar(text_, pos_);
}
