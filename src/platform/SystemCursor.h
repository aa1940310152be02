#pragma once
// The desktop's own mouse cursor over the window: shown or hidden, and the
// arrow or the hand.

namespace Platform {

enum class SystemCursorShape { Arrow, Hand };

void ShowSystemCursor();
void HideSystemCursor();
bool IsSystemCursorShown();
void SetSystemCursor(SystemCursorShape shape);
// Frees the cursor shapes made so far (at shutdown).
void FreeSystemCursors();

}  // namespace Platform
