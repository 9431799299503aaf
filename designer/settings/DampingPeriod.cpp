#include "designer/settings/DampingPeriod.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CWnd.h"

namespace damping_period {

namespace {

constexpr int kDampingLimitsText = 1082;

}  // namespace

bool Accept(CWnd& dialog, double period) {
  if (period == 0.0 || (period >= kShortest && period <= kLongest)) return true;
  CString shortest, longest;
  shortest.Format(u"%.1f", kShortest);
  longest.Format(u"%.1f", kLongest);
  dialog.MessageBox(FormatInserts(PanelsmithText(kDampingLimitsText), {shortest, longest}), g_strAppTitle,
                    MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace damping_period
