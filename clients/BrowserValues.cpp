/*
 * Defines the browser's two program-wide flags, both false at start.
 */
#include "clients/BrowserValues.h"

bool g_bBatchReport = false;
bool g_bComponentsPresent = false;
