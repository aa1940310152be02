#pragma once
// Error boxes through SDL, plugged into the log's message-box sink.

namespace Platform {

class GLWindow;

// Installs SDL's box as the sink. The box is parented to mainWindow when one
// is given and the call comes from the installing (main) thread; otherwise it
// has no parent, so boxes before the window exists still show. Without a
// display (the offscreen driver, tests) the sink shows nothing: ErrorMessage
// has logged the text already. Install again with null before the window goes.
void InstallMessageBoxSink(const GLWindow* mainWindow);

}  // namespace Platform
