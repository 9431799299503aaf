// Where a utility's progress text stands: centred under the status text in
// most progress dialogs, at the status text's left edge in EngineMender's
// and PresetMender's. The dialog is opened on its template before its run
// starts and drawn as the screen would show it.
#include <functional>
#include <memory>

#include "../enginemender/CEngineMenderDlg.h"
#include "../presetmender/CPresetMenderDlg.h"
#include "../screenmender/CScreenMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "gdi/WindowDc.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

namespace upgradetest {
namespace {

struct ProgressTextRow {
  const char* name;
  const UpgradeValues* values;
  std::function<std::unique_ptr<CUpgradeDlg>()> make;
  bool centred;
};

void PrintTo(const ProgressTextRow& row, std::ostream* out) { *out << row.name; }

// The gap, in pixels, between the left edge of the control and the first
// column of the picture that differs from the control's background; -1
// when nothing is drawn there.
int InkOffset(HWND dialog, HWND control) {
  // The picture holds the whole window, its caption included.
  RECT rect{}, window{};
  ::GetWindowRect(control, &rect);
  ::GetWindowRect(dialog, &window);
  const POINT topLeft{rect.left - window.left, rect.top - window.top};
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const HBITMAP shot = RenderWindowToBitmap(dialog);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  const COLORREF background = GetPixel(dc, topLeft.x + width - 1, topLeft.y);
  int offset = -1;
  for (int x = 0; x < width && offset < 0; ++x)
    for (int y = 0; y < height && offset < 0; ++y)
      if (GetPixel(dc, topLeft.x + x, topLeft.y + y) != background) offset = x;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
  return offset;
}

class UpgradeProgressText : public DataRootTest, public ::testing::WithParamInterface<ProgressTextRow> {};

TEST_P(UpgradeProgressText, StandsWhereTheDialogPutsIt) {
  const ProgressTextRow& row = GetParam();
  RegisterUpgradeDialogTemplate(*row.values);
  std::unique_ptr<CUpgradeDlg> dialog = row.make();
  ASSERT_TRUE(dialog->Create(CUpgradeDlg::IDD));
  dialog->SetDlgItemText(row.values->progressTextId, _T("File 1 of 2"));
  const HWND control = ::GetDlgItem(dialog->m_hWnd, row.values->progressTextId);
  const int offset = InkOffset(dialog->m_hWnd, control);
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ASSERT_GE(offset, 0) << "no progress text drawn";
  if (row.centred)
    EXPECT_GT(offset, (rect.right - rect.left) / 4) << "the text starts at the left";
  else
    EXPECT_LT(offset, 4) << "the text does not start at the left";
  dialog->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, UpgradeProgressText,
    ::testing::Values(
        ProgressTextRow{"ScreenMender", &CScreenMenderDlg::kValues,
                        [] { return std::make_unique<CScreenMenderDlg>(CString()); }, true},
        ProgressTextRow{"EngineMender", &CEngineMenderDlg::kValues,
                        [] { return std::make_unique<CEngineMenderDlg>(CString()); }, false},
        ProgressTextRow{"PresetMender", &CPresetMenderDlg::kValues,
                        [] { return std::make_unique<CPresetMenderDlg>(CString()); }, false}),
    [](const ::testing::TestParamInfo<ProgressTextRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace upgradetest
