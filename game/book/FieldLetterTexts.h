#pragma once
// The field's letter texts made of the book's: "" is the start-level title,
// "LoseLifeText" the lose text.

#include <memory>
#include <string>

#include "game/field/FieldBook.h"

struct FieldServices;

// Null, with a log line, for an id that names no letter text.
std::unique_ptr<FieldLetterText> CreateFieldLetterText(const std::string& textId);

void InstallBookLetterTexts(FieldServices& services);
