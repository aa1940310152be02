/*
 * Keeps the changeable window title in one string, built on first use.
 */
#include "app/AppIdentity.h"

namespace Core {

std::string& WindowTitle()
{
    static std::string title = kProductTitle;
    return title;
}

}  // namespace Core
