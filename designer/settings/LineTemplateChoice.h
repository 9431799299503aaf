// The line template choice of the graphs' settings dialogs: the curves of
// the data root's "\Templates\" folder, and the rule a curve must keep to
// be drawn in percent of the scale.
#pragma once

#include "mfc/CString.h"

class CComboBox;
class CWnd;

// Adds the file name of every "*.tlt" curve of the templates folder.
void FillLineTemplateList(CComboBox& list);

// The line template editor over the dialog; afterwards the list holds the
// curves the editor left and the curve chosen before stays chosen.
void EditLineTemplates(CWnd& dialog, CComboBox& list);

// Every amplitude of the named curve lies within 0 to 100; false after
// telling the user (from `dialog`) why not: the file is missing, cannot be
// read whole, or has a point outside.
bool CheckLineTemplateRelativity(CWnd& dialog, const CString& name);
