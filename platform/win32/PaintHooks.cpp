/*
 * Holds the drawing layer's table as one atomic pointer, null until the first install.
 */
#include "win32/PaintHooks.h"

#include <atomic>

namespace win32 {
namespace {

std::atomic<const PaintHooks*> g_hooks{nullptr};

}  // namespace

void InstallPaintHooks(const PaintHooks* hooks) { g_hooks.store(hooks); }

const PaintHooks* InstalledPaintHooks() { return g_hooks.load(); }

}  // namespace win32
