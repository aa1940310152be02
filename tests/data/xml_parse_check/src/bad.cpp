    // Hands the text to the parser as a null-terminated C string.
    document.Parse(text.c_str());
