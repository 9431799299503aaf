// The common dialogs: opening and saving files, and choosing a colour.
//
// Without a display each runs as a hidden window holding the controls a user
// fills, with the ids they have on Windows (the file name edt1, the file
// type list cmb1, the read-only box chx1; the colour's COLOR_RED,
// COLOR_GREEN and COLOR_BLUE edits). Its modal run asks the modal responder
// (ModalKind::CommonDialog, named "Open", "Save As" or "Color", with the
// window); the responder fills the controls and answers IDOK or IDCANCEL
// (ScriptedResponder::OnFileDialog and OnColorDialog do both). What a user
// would be told before the dialog closes (a missing file, a file to be
// replaced) comes as a message box owned by the dialog, and the dialog stays
// open when that answer says so.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "win32/UserConstants.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCTSTR lpstrFilter;  // pairs of description and pattern, each ended by a null, then a null
  LPTSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPTSTR lpstrFile;
  DWORD nMaxFile;
  LPTSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCTSTR lpstrInitialDir;
  LPCTSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCTSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCTSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAME = OPENFILENAME*;
using OPENFILENAMEW = OPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

struct CHOOSECOLOR {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCTSTR lpTemplateName;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// Control ids of the dialogs.
#define chx1 0x0410
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define edt1 0x0480
#define COLOR_RED 0x02c2
#define COLOR_GREEN 0x02c3
#define COLOR_BLUE 0x02c4

// CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002

// FALSE for Cancel (CommDlgExtendedError 0) or an error. When the chosen
// names do not fit lpstrFile, FNERR_BUFFERTOOSMALL and lpstrFile[0] holds the
// units needed. Several files (OFN_ALLOWMULTISELECT, typed as quoted names)
// come as the folder, then each name, each ended by a null, then a null.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
BOOL ChooseColor(LPCHOOSECOLOR cc);
DWORD CommDlgExtendedError();

namespace win32 {

inline constexpr char16_t kOpenDialogName[] = u"Open";
inline constexpr char16_t kSaveDialogName[] = u"Save As";
inline constexpr char16_t kColorDialogName[] = u"Color";
inline constexpr char16_t kFontDialogName[] = u"Font";
inline constexpr char16_t kPrintDialogName[] = u"Print";

// The hidden window of a common dialog while it runs (for the dialogs built
// elsewhere on the same pattern, such as the font dialog of the MFC layer).
class CommonDialogWindow {
 public:
  CommonDialogWindow(HWND owner, std::u16string title);
  ~CommonDialogWindow();
  CommonDialogWindow(const CommonDialogWindow&) = delete;
  CommonDialogWindow& operator=(const CommonDialogWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND AddControl(int id, LPCTSTR className, const std::u16string& text, DWORD style = 0);
  std::u16string Text(int id) const;
  // One modal run of the dialog, named for the responder: answers IDOK or
  // IDCANCEL (the owner is disabled meanwhile), or 0 when WM_QUIT ended it.
  INT_PTR Run(const std::u16string& name);

 private:
  HWND owner_;
  HWND hwnd_;
  std::u16string title_;
};

// The extended error of the calling thread's last common dialog.
void SetCommonDialogError(DWORD error);

// A common dialog as a display host shows it to the user when no modal
// responder is set: what the dialog starts with, and what the user chose.
// The dialog then goes on as if the user had filled its own controls.
// One page of a document to print: its picture, 32 bits a pixel (blue,
// green, red, unused), rows from the top, drawn to fill the paper's
// printable area.
struct PrintedPage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct CommonDialogChoice {
  // kOpenDialogName, kSaveDialogName, kColorDialogName, kFontDialogName,
  // kPrintDialogName or the folder browser's kBrowseForFolderName.
  std::u16string kind;
  std::u16string title;
  // The folder browser's prompt, shown above its folders, and whether it
  // offers a button to make a new folder.
  std::u16string prompt;
  bool newFolder = false;
  HWND owner = nullptr;
  // Files and folders: the folder shown first, the name proposed, the file types
  // (description, then ";"-separated patterns) with the one chosen
  // (0-based), whether several files may be chosen; the user's files as
  // absolute paths.
  std::u16string folder;
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> types;
  int type = 0;
  bool several = false;
  std::vector<std::u16string> paths;
  // Colour: the colour shown first, and the editor open from the start;
  // the user's colour.
  COLORREF color = 0;
  bool fullOpen = false;
  // Font: the face, bold and italic, and the size in tenths of a point, as
  // shown first and as chosen.
  std::u16string face;
  bool bold = false;
  bool italic = false;
  int tenths = 0;
  // Print: the document's pages and their orientation; the title names the
  // print job. IDOK once the job went to the printer the user chose.
  std::vector<PrintedPage> pages;
  bool landscape = false;
};

// Whether common dialogs go to the user on a display: a display host that
// shows them runs and no modal responder is set.
bool CommonDialogsOnDisplay();
// Shows the choice to the user and runs the calling thread's messages
// until the user answers (the owner disabled meanwhile): IDOK with the
// choice filled in, or IDCANCEL (also when WM_QUIT ends the wait).
INT_PTR ChooseOnDisplay(CommonDialogChoice& choice);

}  // namespace win32
