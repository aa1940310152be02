/*
 * Holds one atomic flag; relaxed access makes no promise about the order of other memory.
 */
#include "foundation/EditorMode.h"

#include <atomic>

namespace {
std::atomic<bool> g_editorMode{false};
}

void SetEditorMode(bool on) { g_editorMode.store(on, std::memory_order_relaxed); }

bool IsEditorMode() { return g_editorMode.load(std::memory_order_relaxed); }
