// A utility's progress dialog as its template draws it: where its picture
// stands and how large (most utilities give it the frame's 63 x 54 dialog
// units at the corner, some a place of their own), and whether its bar has
// a border. The dialog is opened on its template before its run starts and
// drawn as the screen would show it.
#include <functional>
#include <memory>

#include "../chansetmender/CChansetMenderDlg.h"
#include "../presetmender/CPresetMenderDlg.h"
#include "../screenmender/CScreenMenderDlg.h"
#include "../scriptmender/CScriptMenderDlg.h"
#include "../sessionmender/CSessionMenderDlg.h"
#include "../sessionscriptmender/CSessionScriptMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "gdi/WindowDc.h"
#include "tools/maintenance/clientspreader/CClientSpreaderDlg.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/Dialog.h"

namespace upgradetest {
namespace {

struct PictureRow {
  const char* name;
  const UpgradeValues* values;
  std::function<std::unique_ptr<CUpgradeDlg>()> make;
  RECT place;  // dialog units: left, top, right, bottom
};

void PrintTo(const PictureRow& row, std::ostream* out) { *out << row.name; }

// The box of the drum's colour in a bitmap, shifted by `origin`.
RECT DrumBox(HBITMAP bitmap, POINT origin) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  RECT box{info.bmWidth, info.bmHeight, -1, -1};
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      if (GetPixel(dc, x, y) != kUpgradePictureDrum) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
             std::max<LONG>(box.bottom, y + 1)};
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  OffsetRect(&box, origin.x, origin.y);
  return box;
}

class UpgradeDialogPicture : public DataRootTest, public ::testing::WithParamInterface<PictureRow> {};

// The drum on the screen stands where the picture drawn alone at the
// template's place has it.
TEST_P(UpgradeDialogPicture, StandsAtItsTemplatePlace) {
  const PictureRow& row = GetParam();
  RegisterUpgradeDialogTemplate(*row.values);
  std::unique_ptr<CUpgradeDlg> dialog = row.make();
  ASSERT_TRUE(dialog->Create(CUpgradeDlg::IDD));
  RECT place = row.place;
  ::MapDialogRect(dialog->m_hWnd, &place);
  const HBITMAP alone = DrawUpgradePicture(place.right - place.left, place.bottom - place.top);
  POINT client{0, 0};
  ::ClientToScreen(dialog->m_hWnd, &client);
  RECT window{};
  ::GetWindowRect(dialog->m_hWnd, &window);
  // The rendering holds the whole window, its caption included.
  const RECT expected =
      DrumBox(alone, {place.left + client.x - window.left, place.top + client.y - window.top});
  const HBITMAP shot = RenderWindowToBitmap(dialog->m_hWnd);
  const RECT shown = DrumBox(shot, {0, 0});
  DeleteObject(shot);
  DeleteObject(alone);
  dialog->DestroyWindow();
  EXPECT_EQ(std::vector<LONG>({shown.left, shown.top, shown.right, shown.bottom}),
            std::vector<LONG>({expected.left, expected.top, expected.right, expected.bottom}));
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, UpgradeDialogPicture,
    ::testing::Values(
        PictureRow{"ScreenMender", &CScreenMenderDlg::kValues,
                   [] { return std::make_unique<CScreenMenderDlg>(CString()); }, {0, 0, 63, 54}},
        PictureRow{"ChansetMender", &CChansetMenderDlg::kValues,
                   [] { return std::make_unique<CChansetMenderDlg>(CString()); }, {1, 1, 56, 54}},
        PictureRow{"ScriptMender", &CScriptMenderDlg::kValues,
                   [] { return std::make_unique<CScriptMenderDlg>(CString()); }, {1, 1, 69, 54}},
        PictureRow{"SessionMender", &CSessionMenderDlg::kValues,
                   [] { return std::make_unique<CSessionMenderDlg>(CString()); }, {1, 1, 21, 21}}),
    [](const ::testing::TestParamInfo<PictureRow>& info) { return std::string(info.param.name); });

struct BarRow {
  const char* name;
  const UpgradeValues* values;
  std::function<std::unique_ptr<CUpgradeDlg>()> make;
  bool bordered;
};

void PrintTo(const BarRow& row, std::ostream* out) { *out << row.name; }

class UpgradeDialogBar : public DataRootTest, public ::testing::WithParamInterface<BarRow> {};

// A bordered bar has a line of the window frame's colour round it; the
// others start with the bar's own face at their edge.
TEST_P(UpgradeDialogBar, HasABorderWhereItsTemplateGivesOne) {
  const BarRow& row = GetParam();
  RegisterUpgradeDialogTemplate(*row.values);
  std::unique_ptr<CUpgradeDlg> dialog = row.make();
  ASSERT_TRUE(dialog->Create(CUpgradeDlg::IDD));
  RECT bar{}, window{};
  ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, row.values->progressBarId), &bar);
  ::GetWindowRect(dialog->m_hWnd, &window);
  const HBITMAP shot = RenderWindowToBitmap(dialog->m_hWnd);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  const COLORREF edge = GetPixel(dc, bar.left - window.left, (bar.top + bar.bottom) / 2 - window.top);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
  dialog->DestroyWindow();
  EXPECT_EQ(edge == GetSysColor(COLOR_WINDOWFRAME), row.bordered) << std::hex << edge;
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, UpgradeDialogBar,
    ::testing::Values(
        BarRow{"ScreenMender", &CScreenMenderDlg::kValues, [] { return std::make_unique<CScreenMenderDlg>(CString()); },
               false},
        BarRow{"PresetMender", &CPresetMenderDlg::kValues, [] { return std::make_unique<CPresetMenderDlg>(CString()); },
               false},
        BarRow{"ScriptMender", &CScriptMenderDlg::kValues, [] { return std::make_unique<CScriptMenderDlg>(CString()); },
               true},
        BarRow{"SessionScriptMender", &CSessionScriptMenderDlg::kValues,
               [] { return std::make_unique<CSessionScriptMenderDlg>(CString()); }, true},
        BarRow{"ClientSpreader", &CClientSpreaderDlg::kValues,
               [] { return std::make_unique<CClientSpreaderDlg>(CString()); }, true}),
    [](const ::testing::TestParamInfo<BarRow>& info) { return std::string(info.param.name); });

struct ControlRow {
  const char* name;
  const UpgradeValues* values;
  std::function<std::unique_ptr<CUpgradeDlg>()> make;
  int barId;
  int progressTextId;
};

void PrintTo(const ControlRow& row, std::ostream* out) { *out << row.name; }

class UpgradeDialogControls : public DataRootTest, public ::testing::WithParamInterface<ControlRow> {};

std::u16string ClassOf(HWND control) {
  TCHAR name[64] = {};
  ::GetClassName(control, name, 64);
  return name;
}

// A tool that reads the dialog by its control numbers finds the bar and
// the progress text under the numbers of the utility's template: the bar
// by its number, and the centred text above it by the other.
TEST_P(UpgradeDialogControls, CarryTheirTemplateNumbers) {
  const ControlRow& row = GetParam();
  RegisterUpgradeDialogTemplate(*row.values);
  std::unique_ptr<CUpgradeDlg> dialog = row.make();
  ASSERT_TRUE(dialog->Create(CUpgradeDlg::IDD));
  const HWND bar = ::GetDlgItem(dialog->m_hWnd, row.barId);
  const HWND text = ::GetDlgItem(dialog->m_hWnd, row.progressTextId);
  ASSERT_TRUE(bar != nullptr && text != nullptr);
  RECT barPlace{}, textPlace{};
  ::GetWindowRect(bar, &barPlace);
  ::GetWindowRect(text, &textPlace);
  EXPECT_EQ(ClassOf(bar), u"msctls_progress32");
  EXPECT_EQ(ClassOf(text), u"Static");
  EXPECT_LE(textPlace.bottom, barPlace.top);
  dialog->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, UpgradeDialogControls,
    ::testing::Values(
        ControlRow{"ScreenMender", &CScreenMenderDlg::kValues,
                   [] { return std::make_unique<CScreenMenderDlg>(CString()); }, 1001, 1002},
        ControlRow{"SessionMender", &CSessionMenderDlg::kValues,
                   [] { return std::make_unique<CSessionMenderDlg>(CString()); }, 1002, 1001},
        ControlRow{"ScriptMender", &CScriptMenderDlg::kValues,
                   [] { return std::make_unique<CScriptMenderDlg>(CString()); }, 1002, 1001}),
    [](const ::testing::TestParamInfo<ControlRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace upgradetest
