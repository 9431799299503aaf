/*
 * Checks a damping period from a settings dialog and tells the user the allowed range when it
 * refuses one.
 */
#include "designer/settings/DampingPeriod.h"

#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "designer/PanelsmithTexts.h"
#include "mfc/CWnd.h"

namespace design {
namespace {

constexpr double kShortestDampingPeriod = 0.1;
constexpr double kLongestDampingPeriod = 300.0;
constexpr int kPeriodDampingRangeText = 1082;

}  // namespace

bool AcceptDampingPeriod(CWnd& owner, double period) {
  // Zero needs its own test because it lies below the range: 0 passes, 0.05 and 300.1 are refused,
  // 0.1 and 300 are taken.
  if (period == 0.0 || (period >= kShortestDampingPeriod && period <= kLongestDampingPeriod)) return true;
  CString shortest, longest;
  shortest.Format(u"%.1f", kShortestDampingPeriod);
  longest.Format(u"%.1f", kLongestDampingPeriod);
  owner.MessageBox(FormatInserts(PanelsmithText(kPeriodDampingRangeText), {shortest, longest}), g_strAppTitle,
                   MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace design
