/*
 * Finds character bounds for range-for loops over a text.
 */
#include "foundation/Utf8CharRange.h"

#include "foundation/StringUtils.h"

std::ptrdiff_t Utf8CharRange::Iterator::CharEnd() const
{
    if (pos_ < 0)
        return -1;
    std::size_t next = static_cast<std::size_t>(pos_);
    Utf8NextChar(*text_, next);
    // Reaching the size gives -1, the position End() holds, so the loop stops after the last
    // character and Get() takes the rest.
    return next > 0 && next < text_->size() ? static_cast<std::ptrdiff_t>(next) : -1;
}

std::string Utf8CharRange::Iterator::Get() const
{
    if (pos_ < 0)
        return std::string();
    const std::ptrdiff_t end = CharEnd();
    const std::size_t start = static_cast<std::size_t>(pos_);
    return end < 0 ? text_->substr(start) : text_->substr(start, static_cast<std::size_t>(end) - start);
}
