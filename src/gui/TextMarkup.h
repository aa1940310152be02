#pragma once

#include <functional>
#include <string>
#include <vector>

// The markup of rich texts: a line is plain text and tags written
// "{attributes}text{anything}"; a brace after a backslash is an ordinary
// character. Before it is split into lines, a markup has its references
// replaced: "#name#" by the game property, "%id%" by the markup of a text of
// the text tables ("##" and "%%" stand for one character).

// Without leading and trailing characters 9 to 13 and 32.
std::string TrimText(const std::string& text);

// Byte positions of one tag's four braces.
struct TextTag {
    std::size_t open = 0;        // '{' of the attributes
    std::size_t close = 0;       // '}' after them
    std::size_t endOpen = 0;     // '{' after the text
    std::size_t endClose = 0;    // '}' ending the tag
};

// The next tag at or after from. False when there is none; a tag whose first
// or last closing brace is missing logs "syntax error in \"<line>\"".
bool FindTextTag(const std::string& line, std::size_t from, TextTag& tag);

struct TextSegment {
    std::string attributes;  // empty for plain text
    std::string text;        // escape backslashes before braces removed
};
std::vector<TextSegment> SplitTextSegments(const std::string& line);

// The names of the property references, in order ("##" skipped).
std::vector<std::string> CollectTextVariables(const std::string& text);

// Replaces every reference between two `mark` characters by lookup(name); two
// adjacent marks give one. Scanning goes on after the inserted value, so a
// value is never scanned again; a mark with no second one after it ends the
// pass. True when some reference was replaced.
bool ExpandMarkedReferences(std::string& text, char mark, const std::function<std::string(const std::string&)>& lookup);

// What "#name#" reads: the game's property of that name, the player's name
// and variables among them. The game fills it at start-up, as the property
// store lies above this library; without it a reference reads as empty.
// Returns the previous source.
using TextPropertySource = std::function<std::string(const std::string& name)>;
TextPropertySource SetTextPropertySource(TextPropertySource source);

// The game properties, then the text-table texts; true when the text shows a
// property, directly or through a dynamic text it includes. Reads the game
// state and the text store under their own locks, one value at a time.
bool ExpandTextReferences(std::string& text);
