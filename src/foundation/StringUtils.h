#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Text is UTF-8 in byte strings. Positions are byte offsets unless a function
// counts code points. Wide text is UTF-16 code units.

// Decodes the code point starting at pos and moves pos past it. A byte that
// cannot start a sequence gives 0 and moves one byte on; a sequence cut short by
// the end or by a byte that is no continuation byte (10xxxxxx) reads the
// missing bytes as 0 and stops before that byte. At or past the end: 0, pos = size.
char32_t Utf8NextChar(const std::string& text, std::size_t& pos);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

std::size_t Utf8Length(const std::string& text);
// Code points [start, start + count); a range past the end stops at the end.
std::string Utf8Substr(const std::string& text, std::size_t start, std::size_t count);
// The text without code points [start, start + count).
std::string Utf8Erase(const std::string& text, std::size_t start, std::size_t count);
// The insertion before code point `index`; an index at or past the end appends.
std::string Utf8Insert(const std::string& text, std::size_t index, const std::string& insertion);

// Conversions stop at the first NUL and give "" when the conversion fails.
// Code pages are Windows numbers: 0 (the settings' default) is CP1252, 65001 is
// UTF-8, 20866 KOI8-R, 28591.. ISO-8859-1..; a page the system cannot convert
// is logged. Bytes that are not valid in the page become
// U+FFFD, as does an unpaired surrogate in wide text.
std::string WideToUtf8(const std::u16string& wide);
std::u16string CodePageToWide(const std::string& bytes, int codePage);
std::string CodePageToUtf8(const std::string& bytes, int codePage);
// The other way: a character the page lacks, or a malformed sequence, becomes
// '?'; "" when the page cannot be converted to (logged).
std::string Utf8ToCodePage(const std::string& text, int codePage);
// The name iconv knows a Windows code page by.
std::string IconvCodePageName(int codePage);

// Lower case for Latin and Cyrillic capitals (a fixed table of 142 letters);
// everything else, malformed sequences included, is copied unchanged. Folding
// a folded text changes nothing.
std::string ToLowerUtf8(const std::string& text);

// Byte-wise path and text helpers.
std::string ToForwardSlashes(const std::string& path);
std::string RemoveExtension(const std::string& path);
bool RemovePrefix(std::string& text, const std::string& prefix);
std::string TrimChar(const std::string& text, char c);
// The pieces between separators (empty ones included; "" gives none), each
// stripped of blanks at both ends when trim is set.
std::vector<std::string> SplitString(const std::string& text, char separator, bool trim = false);
// Appends the non-empty pieces between runs of separator characters (a set:
// ", " splits at commas and at spaces). The list is not emptied first.
void SplitFields(std::vector<std::string>& list, const std::string& text, const std::string& separators);
// The prefix before the first line (unless skipFirst) and after every newline
// but a final one.
std::string PrefixLines(const std::string& text, const std::string& prefix, bool skipFirst);
// '*' stands for one or more characters (earliest match of what follows, no
// backtracking), '?' for exactly one; everything else matches byte for byte.
bool WildcardMatch(const std::string& pattern, const std::string& text);
