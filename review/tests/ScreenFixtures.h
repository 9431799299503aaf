// Screens of the current channel set for the screen selection tests: screen
// databases made from the template with an information block, their
// pictures (JPEGs of one colour) and the client database's Settings row.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "DialogDriving.h"
#include "ReviewDialogTest.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenThumbnail.h"
#include "gdi/WindowDc.h"
#include "db/ClientRecords.h"
#include "review/CScreenPreviewList.h"
#include "datafiles/GlobalOptions.h"

namespace reviewtest {

// The screens of a channel set's folder ("set" is the current one's).
inline std::filesystem::path ScreenFolder(const char* set = "set") { return sessiontest::DataRoot() / "Screens" / set; }

struct ScreenSpec {
  const char* file;
  const TCHAR* description;
  const TCHAR* category = _T("");
  int type = 0;
  std::initializer_list<const TCHAR*> rows = {};  // statements run on the screen's database
};

inline void MakeScreen(const ScreenSpec& spec, double dateModified = 45000.0, const char* set = "set") {
  const CString path = CopyTemplate("Screens.emp", ScreenFolder(set) / spec.file);
  {
    CADODatabase database;
    EXPECT_TRUE(database.Open(path));
    for (const TCHAR* row : spec.rows) EXPECT_TRUE(database.Execute(row)) << CString(row);
  }
  TScreenFileInfo info;
  info.Description = spec.description;
  info.Category = spec.category;
  info.ScreenType = int16_t(spec.type);
  info.ChannelSet = CString(set) + _T(".chs");
  info.DateModified = COleDateTime(dateModified);
  EXPECT_TRUE(WriteScreenTrailer(info, path, true));
}

// A JPEG of one colour (0xRRGGBB); in its own source, since FreeImage's
// header declares the bitmap structures the platform layer declares too.
bool WritePicture(const std::filesystem::path& path, int width, int height, uint32_t colour);

// The client database with a Settings row, open as the program keeps it.
inline CString OpenClientDatabase() {
  const CString clients = CopyTemplate("Main.emp", sessiontest::DataRoot() / "csdb.qzr");
  AddRow<CRecSettings>(clients, [](CRecSettings&) {});
  EXPECT_TRUE(Program().m_dbClients.Open(clients));
  return clients;
}

inline CRecSettings StoredSettings() {
  CRecSettings row(&Program().m_dbClients);
  row.Open(CADORecordset::openTable, _T("[Settings]"), true);
  return row;
}

inline CComboBox& ComboOf(HWND dialog, int id) {
  static CComboBox combo;
  combo.m_hWnd = ::GetDlgItem(dialog, id);
  return combo;
}

inline std::vector<CString> ComboTexts(HWND dialog, int id) {
  std::vector<CString> texts;
  for (int i = 0; i < ComboOf(dialog, id).GetCount(); ++i) {
    CString text;
    ComboOf(dialog, id).GetLBText(i, text);
    texts.push_back(text);
  }
  return texts;
}

inline CString SelectedComboText(HWND dialog, int id) {
  CString text;
  const int selection = ComboOf(dialog, id).GetCurSel();
  if (selection >= 0) ComboOf(dialog, id).GetLBText(selection, text);
  return text;
}

// Picks the combo entry with that text as the user does.
inline void PickComboEntry(HWND dialog, int id, const CString& text) {
  ComboOf(dialog, id).SetCurSel(ComboOf(dialog, id).FindStringExact(-1, text));
  ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

inline std::vector<CString> Column(HWND dialog, int id, int column) {
  std::vector<CString> texts;
  for (int row = 0; row < ListOf(dialog, id).GetItemCount(); ++row) texts.push_back(ListOf(dialog, id).GetItemText(row, column));
  return texts;
}

// Selects the rows of those file names (column 1), deselecting the rest.
inline void SelectFiles(HWND dialog, int id, std::initializer_list<const TCHAR*> files) {
  CListCtrl& list = ListOf(dialog, id);
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (const TCHAR* file : files)
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (list.GetItemText(row, 1) == file) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// A picture list whose first row shows a screen's own picture (the green
// of the test pictures) and whose second shows the standard picture of a
// screen without one (grey), probed in the list's rendering.
inline void ExpectOwnThenStandardPicture(CListCtrl& list) {
  const HBITMAP shot = RenderWindowToBitmap(list.m_hWnd);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  CRect own, standard;
  list.GetItemRect(0, &own, LVIR_ICON);
  list.GetItemRect(1, &standard, LVIR_ICON);
  const COLORREF picture = GetPixel(dc, own.CenterPoint().x, own.CenterPoint().y);
  const COLORREF none = GetPixel(dc, standard.CenterPoint().x, standard.CenterPoint().y + 20);
  EXPECT_LT(std::abs(GetGValue(picture) - 0xA0), 30) << std::hex << picture;
  EXPECT_LT(GetRValue(picture), 0x50) << std::hex << picture;
  EXPECT_LT(std::abs(GetRValue(none) - 214), 30) << std::hex << none;
  EXPECT_LT(std::abs(GetGValue(none) - GetBValue(none)), 10) << std::hex << none;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
}

inline void ClickColumn(HWND dialog, int id, int column) {
  NMLISTVIEW notify{};
  notify.hdr = {::GetDlgItem(dialog, id), UINT_PTR(id), UINT(LVN_COLUMNCLICK)};
  notify.iItem = -1;
  notify.iSubItem = column;
  ::SendMessage(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notify));
}

}  // namespace reviewtest
