/*
 * Lists the line template curves, opens their editor over a settings dialog and checks whether a
 * curve can be drawn in percent of the scale. The first fill and the refresh after the editor both
 * go through FillLineTemplateList, so the list shows what the folder holds at that moment.
 */
#include "designer/settings/LineTemplateChoice.h"

#include "datafiles/ProgramTexts.h"
#include "designer/CTemplateEditor.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/TemplateCurve.h"
#include "mfc/CComboBox.h"
#include "mfc/CFileFind.h"
#include "mfc/CWnd.h"
#include "win32/FileApi.h"

void FillLineTemplateList(CComboBox& list) {
  CFileFind finder;
  for (BOOL more = finder.FindFile(g_strDataRoot + u"\\Templates\\*.tlt"); more;) {
    // FindNextFile comes before GetFileName: it makes the found file current and tells whether
    // another one follows.
    more = finder.FindNextFile();
    list.AddString(finder.GetFileName());
  }
}

void EditLineTemplates(CWnd& dialog, CComboBox& list) {
  CString chosen;
  if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), chosen);
  CTemplateEditor editor(&dialog);
  editor.DoModal();
  list.ResetContent();
  FillLineTemplateList(list);
  if (!chosen.IsEmpty()) list.SelectString(-1, chosen);
}

bool CheckLineTemplateRelativity(CWnd& dialog, const CString& name) {
  const CString path = TemplateCurvePath(name);
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
    CString text;
    text.Format(PanelsmithText(1037), name.GetString());
    dialog.MessageBox(text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const auto points = ReadTemplateCurve(name);
  if (!points) {
    dialog.MessageBox(PanelsmithText(514) + u" " + name, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The limits themselves pass: 0 and 100 are taken, 100.5 ends the check at that point. A curve
  // without points passes.
  for (const TemplatePoint& point : *points) {
    if (point.value < 0.0 || point.value > 100.0) {
      // The text is a format: its "%%" stands for one percent sign.
      CString text;
      text.Format(PanelsmithText(877).GetString());
      dialog.MessageBox(text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return false;
    }
  }
  return true;
}
