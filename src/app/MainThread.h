#pragma once
// The thread that runs the game: it draws, takes window events and steps the
// load screen. The application marks it when it is built.

namespace Core {

void MarkMainThread();
bool IsMainThread();

}  // namespace Core
