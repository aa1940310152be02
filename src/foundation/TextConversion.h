#pragma once

#include <string>

// Conversions the editors and widgets apply to message data and settings.

// The C "%d" scan in the C locale (leading white space, a sign, digits,
// saturating at the int range); 0 when the text begins with no number.
int ParseInt(const char* text);
int ParseInt(const std::string& text);

// True for exactly "true". Attribute readers also take "1"; this one does not.
bool TextToBool(const std::string& text);
