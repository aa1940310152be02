/*
 * Reads text as an int through ScanInt or as a flag, with null text counting as 0.
 */
#include "foundation/TextConversion.h"

#include "foundation/NumberText.h"

int ParseInt(const char* text)
{
    int value = 0;
    if (text)
        ScanInt(text, value);
    return value;
}

int ParseInt(const std::string& text)
{
    int value = 0;
    ScanInt(text, value);
    return value;
}

bool TextToBool(const std::string& text) { return text == "true"; }
