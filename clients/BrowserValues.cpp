#include "clients/BrowserValues.h"

bool g_bBatchReport = false;
float g_fCurrentSessionDuration = 0;
bool g_bComponentsPresent = false;
