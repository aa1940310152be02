#pragma once
// The window's content size the titles centre on: the application's, else the
// render target's (tests and tools run without an application).

#include "foundation/IPoint.h"

IPoint BookContentSize();
