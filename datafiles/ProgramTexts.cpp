#include "datafiles/ProgramTexts.h"

CString g_strAppFolder;
CString g_strHelpFilePath;
CString g_strDataRoot;
CString g_strAppTitle;
CString g_strMessage;
TCHAR g_chDecimalSeparator = 0;
int g_nCurrentUserID = 0;
TCHAR g_chThousandSeparator = 0;
TCHAR g_chListSeparator = 0;
int g_nCurrentClientID = 0;
int g_nCurrentSessionID = 0;
float g_fCurrentSessionDuration = 0.0f;
