#pragma once

#include <cstddef>
#include <string>

// Walks a text one UTF-8 character at a time: Current() is the bytes of the
// character at the position. An empty text is at its end at once.
class Utf8CharIterator {
public:
    explicit Utf8CharIterator(std::string text);

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Empty at the end.
    std::string Current() const;
    void Next();
    std::size_t Position() const { return pos_; }

private:
    std::string text_;
    std::size_t pos_ = 0;
};
