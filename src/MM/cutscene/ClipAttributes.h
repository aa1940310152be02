#pragma once
// Numbers of clip files read as "%d" and "%lf" in the C locale, telling an
// absent or unreadable attribute apart from a value.

#include <tinyxml.h>

#include <charconv>
#include <cstring>

namespace MoviePlayer {

template <class T>
bool ScanNumberAttribute(const TiXmlElement* e, const char* name, T& out) {
    const char* text = e != nullptr ? e->Attribute(name) : nullptr;
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (*text == '+') ++text;
    return std::from_chars(text, text + std::strlen(text), out).ec == std::errc();
}

}  // namespace MoviePlayer
