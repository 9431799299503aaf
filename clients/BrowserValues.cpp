#include "clients/BrowserValues.h"

bool g_bBatchReport = false;
int g_nCurrentUserID = 0;
float g_fCurrentSessionDuration = 0;
bool g_bComponentsPresent = false;
