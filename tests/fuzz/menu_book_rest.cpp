// A 3D book rest file from the bytes: the book built in a working folder
// where the bytes are ".\MainMenu_Book.xml" and ".\MainMenu_BookClosed.xml",
// reloaded open and closed, and read straight from its root.

#include <cmath>
#include <filesystem>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/frontend/MainMenuBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        std::filesystem::current_path(fuzz::WorkFolder().Path());
        return true;
    }();
    (void)prepared;
    const std::string bytes = fuzz::Bytes(data, size);
    fuzz::WriteWorkFile("MainMenu_Book.xml", bytes);
    fuzz::WriteWorkFile("MainMenu_BookClosed.xml", bytes);
    MainMenuBook book;
    book.LoadRestTransform();
    book.SetClosed();
    book.SetOpen();
    Xml::TiXmlDocument document;
    if (Xml::ParsePaddedText(document, bytes)) {
        const MainMenuBook::RestTransform rest = MainMenuBook::ReadRestTransform(document.RootElement());
        (void)std::isfinite(rest.scale.x + rest.rotation.y + rest.offset.z);
    }
    return 0;
}
