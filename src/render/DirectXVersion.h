#pragma once
// The start-up's graphics check. The device needs OpenGL 2.1 (compatibility,
// fixed function) with framebuffer objects; when a probe context has that,
// the answer is the packed version 0x90000 ("9.0") the check asks for.

// Call before the main window exists: the probe makes its own context current
// and leaves none current afterwards. False when no such context can be made.
bool GetDirectXVersion(unsigned& packedVersion, char* versionText, int textSize);
