#include "dialogs/WebpaneFunctions.h"

namespace {
const WebpaneFunctions* g_webpane = nullptr;
}  // namespace

const WebpaneFunctions* Webpane() { return g_webpane; }

void SetWebpane(const WebpaneFunctions* functions) { g_webpane = functions; }
