// The MFC common dialogs in one include.
#pragma once

#include "mfc/CColorDialog.h"
#include "mfc/CFileDialog.h"
#include "mfc/CFontDialog.h"
