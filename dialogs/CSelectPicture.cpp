/*
 * Lists the bitmap and JPEG files of one folder and previews the selected one. The constructor's
 * folder flag decides the folder, the caption and whether the stretch choice is offered. Selecting
 * a row, by the user or by FillList, sends the notification in which OnItemChanged loads the
 * picture, so the preview must be ready before the list is filled. The public members carry the
 * starting values in and change only when OnOK accepts a selection.
 */
#include "dialogs/CSelectPicture.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "mfc/CFileFind.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSelectPictureTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using Dlg = CSelectPicture;
  win32::DialogTemplate dialog;
  dialog.cx = 380;
  dialog.cy = 200;
  // The proportions box is created without WS_VISIBLE, but its check state is still set at the
  // start and read at OK.
  dialog.items = {
      DialogItemTemplate{Dlg::kListId, u"SysListView32", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                             LVS_NOCOLUMNHEADER,
                         0, 7, 7, 220, 150},
      DialogItemTemplate{Dlg::kPreviewId, u"Static", u"", WS_VISIBLE | WS_BORDER | SS_BLACKRECT, 0, 235, 7, 138, 104},
      DialogItemTemplate{Dlg::kStretchId, u"Button", u"", kCheckBox, 0, 235, 117, 138, 10},
      DialogItemTemplate{Dlg::kProportionsId, u"Button", u"", kCheckBox & ~WS_VISIBLE, 0, 235, 131, 138, 10},
      DialogItemTemplate{Dlg::kInstrumentId, u"Static", u"", kLabel, 0, 7, 166, 220, 8},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 263, 180, 52, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 321, 180, 52, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectPicture::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectPicture, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectPicture::kListId, &CSelectPicture::OnItemChanged)
  ON_BN_CLICKED(CSelectPicture::kStretchId, &CSelectPicture::OnStretch)
  ON_MESSAGE(WM_HELP, &CSelectPicture::OnHelpRequest)
END_MESSAGE_MAP()

CSelectPicture::CSelectPicture(int stimulusFolder, CWnd* parent)
    : CDialog(IDD, parent), m_stimulusFolder(stimulusFolder) {
  // The initialiser of a local static runs only once, so further dialogs reuse the registered
  // template.
  static const bool registered = (RegisterSelectPictureTemplate(), true);
  (void)registered;
}

void CSelectPicture::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kStretchId, m_stretchBox);
  DDX_Control(pDX, kProportionsId, m_proportionsBox);
}

BOOL CSelectPicture::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, _T(""), LVCFMT_LEFT, 321);
  // The preview takes over the static control of the template. This comes before FillList, whose
  // selection of the present file already draws into it.
  m_preview.SubclassDlgItem(kPreviewId, this);
  // The mode is set from the member because the check box gets its state only later, and SetCheck
  // sends no click that would call OnStretch.
  m_preview.SetDrawMode(m_stretch == BST_CHECKED ? CPictureCtrlEx::drawFit : CPictureCtrlEx::drawCentre);
  m_preview.SetReservedMode(0);
  m_preview.SetBackColor(m_backColor);
  SetDialogTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}});
  // The stimulus folder takes its caption from the caller's m_captionText and has no stretch
  // choices; the picture folder has a fixed caption and may name the instrument.
  if (m_stimulusFolder) {
    SetWindowText(LoadLangString(m_captionText));
    ShowDlgItems(*this, {kStretchId, kProportionsId}, false);
  } else {
    SetWindowText(LoadLangString(1219));
    SetDialogTexts(*this, {{kStretchId, 1220}, {kProportionsId, 1221}});
    if (m_instrumentId != 0) {
      CString line;
      line.Format(_T("%s: %d"), LoadLangString(1447).GetString(), m_instrumentId);
      SetDlgItemText(kInstrumentId, line);
    }
  }
  FillList();
  m_stretchBox.SetCheck(m_stretch);
  m_proportionsBox.SetCheck(m_keepProportions);
  return TRUE;
}

// Bitmaps first, then JPEG pictures; the present file chosen.
void CSelectPicture::FillList() {
  // Set before any row is selected, since OnItemChanged builds the file path from m_folder.
  m_folder = g_strDataRoot + (m_stimulusFolder ? _T("\\Stims") : _T("\\Pictures"));
  ::SetCurrentDirectory(m_folder);
  for (const TCHAR* pattern : {_T("\\*.bmp"), _T("\\*.jpg")}) {
    CFileFind finder;
    // FindNextFile must be called before the name can be read, and it returns 0 on the last file
    // while that file is still valid. The loop therefore tests the result only after the body; a
    // folder without a match skips it altogether.
    for (BOOL more = finder.FindFile(m_folder + pattern); more;) {
      more = finder.FindNextFile();
      const int item = m_list.InsertItem(m_list.GetItemCount(), finder.GetFileName());
      // Names are compared without regard to case. If the present file is no longer in the folder,
      // no row is selected and OK asks for a choice.
      if (finder.GetFileName().CompareNoCase(m_fileName) != 0) continue;
      m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(item, FALSE);
    }
  }
  ::SetCurrentDirectory(g_strAppFolder);
}

void CSelectPicture::OnItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // Moving the selection sends one notice for the row that loses it and one for the row that gains
  // it; only the second loads a picture.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  m_preview.m_Picture.LoadFromFile(m_folder + _T("\\") + m_list.GetItemText(change->iItem, 0));
  m_preview.Invalidate();
  m_preview.UpdateWindow();
}

void CSelectPicture::OnStretch() {
  // Affects only the preview; m_stretch follows at OK.
  m_preview.SetDrawMode(m_stretchBox.GetCheck() == BST_CHECKED ? CPictureCtrlEx::drawFit : CPictureCtrlEx::drawCentre);
}

void CSelectPicture::OnOK() {
  // The dialog stays open without a selection, so after IDOK m_fileName names a listed file.
  if (Selected() < 0) {
    ShowWarningMessageId(m_hWnd, 1218);
    return;
  }
  // Only the name is stored, without the folder, which matches the comparison in FillList.
  m_fileName = m_list.GetItemText(Selected(), 0);
  m_stretch = m_stretchBox.GetCheck();
  m_keepProportions = m_proportionsBox.GetCheck();
  EndDialog(IDOK);
}

LRESULT CSelectPicture::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
