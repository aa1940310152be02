#pragma once

#include <cstddef>
#include <string>
#include <utility>

// A text seen character by character: iterating yields every UTF-8 code point as
// a text of its own (an empty text yields one empty item).
class Utf8CharRange {
public:
    class Iterator {
    public:
        Iterator(const std::string& text, std::ptrdiff_t pos) : text_(&text), pos_(pos) {}

        // The bytes of the character at the position.
        std::string Get() const;
        bool NotEquals(const Iterator& other) const { return pos_ != other.pos_; }

        std::string operator*() const { return Get(); }
        bool operator!=(const Iterator& other) const { return NotEquals(other); }
        Iterator& operator++()
        {
            pos_ = CharEnd();
            return *this;
        }

    private:
        // Where the next character starts, or -1 when none does.
        std::ptrdiff_t CharEnd() const;

        const std::string* text_;
        std::ptrdiff_t pos_;  // -1 at the end
    };

    explicit Utf8CharRange(std::string text) : text_(std::move(text)) {}

    Iterator Begin() const { return Iterator(text_, 0); }
    Iterator End() const { return Iterator(text_, -1); }
    Iterator begin() const { return Begin(); }
    Iterator end() const { return End(); }

private:
    std::string text_;
};
