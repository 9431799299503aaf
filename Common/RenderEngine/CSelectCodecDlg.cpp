#include "RenderEngine/CSelectCodecDlg.h"

#include <fstream>

#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/Path.h"
#include "win32/Profile.h"

namespace {

constexpr int kTextCodecTitle = 2485;
constexpr int kTextCodecLabel = 2486;
constexpr int kTextDefaultDecoder = 2488;
constexpr char16_t kDefaultChoice[] = u"0";

void RegisterSelectCodecDlgTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 130;
  dialog.items = {
      DialogItemTemplate{CSelectCodecDlg::kListLabel, u"Static", u"", WS_VISIBLE, 0, 7, 7, 206, 9},
      DialogItemTemplate{CSelectCodecDlg::kDecoderList, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 18, 206, 84},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 101, 109, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 159, 109, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectCodecDlg::IDD), std::move(dialog));
}

// A settings file made for the choice is UTF-16, as the program's others.
void CreateUnicodeSettingsFile(const CString& path) {
  const std::string native = win32::NativePath(path.GetString());
  if (std::ifstream(native).good()) return;
  std::ofstream file(native, std::ios::binary);
  const std::u16string text = u"\xFEFF[DVD_CODEC]";
  file.write(reinterpret_cast<const char*>(text.c_str()), static_cast<std::streamsize>((text.size() + 1) * 2));
}

}  // namespace

std::string CSelectCodecDlg::s_pluginFolder = qz::LibvlcPluginFolder();

CSelectCodecDlg::CSelectCodecDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterSelectCodecDlgTemplate(), true);
  (void)registered;
}

void CSelectCodecDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDecoderList, m_list);
}

BOOL CSelectCodecDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCodecTitle));
  SetDlgItemText(kListLabel, LoadLangString(kTextCodecLabel));
  SetDlgItemText(IDOK, LoadLangString(kTextOk));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  m_list.AddString(LoadLangString(kTextDefaultDecoder));
  m_choices.assign(1, CString(kDefaultChoice));
  for (const qz::Video_decoder& decoder : qz::InstalledMpeg2Decoders(s_pluginFolder)) {
    m_list.AddString(decoder.name.c_str());
    m_choices.push_back(CString(decoder.module.c_str()));
  }
  const CString current = GetDvdCodecGuid();
  int selected = 0;
  for (size_t i = 0; i < m_choices.size(); ++i)
    if (m_choices[i] == current) selected = static_cast<int>(i);
  m_list.SetCurSel(selected);
  return TRUE;
}

void CSelectCodecDlg::OnOK() {
  const int selected = m_list.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(m_choices.size())) return;
  const CString settings = g_strDataRoot + _T("\\Focusline.ini");
  CreateUnicodeSettingsFile(settings);
  WritePrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), m_choices[static_cast<size_t>(selected)], settings);
  DeleteClientDvdBookmarks();
  CDialog::OnOK();
}
