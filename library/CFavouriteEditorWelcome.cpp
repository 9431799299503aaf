/*
 * Asks which kind of favourite to create and leaves the answer in m_nChoice. The dialog layout is
 * built in code and registered when the first instance is constructed. The captions come from the
 * language table during initialisation, and data exchange then carries the choice between the
 * member and the radio buttons.
 */
#include "library/CFavouriteEditorWelcome.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kWelcomeHelpTopic = 127;

void RegisterWelcomeTemplate() {
  using D = CFavouriteEditorWelcome;
  using win32::DialogItemTemplate;
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  win32::DialogTemplate dialog;
  dialog.caption = u"Welcome to the Favourites Editor";
  dialog.cx = 275;
  dialog.cy = 123;
  // Order matters here: WS_GROUP on the first radio starts the group and WS_GROUP on IDOK ends it,
  // so exactly the two radios exclude each other.
  dialog.items = {
      DialogItemTemplate{D::kNote, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 261, 32},
      DialogItemTemplate{D::kKindGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 44, 261, 50},
      DialogItemTemplate{D::kOpenDisplayRadio, u"Button", u"", kShown | BS_AUTORADIOBUTTON | WS_GROUP, 0, 17, 58,
                         240, 12},
      DialogItemTemplate{D::kScriptRadio, u"Button", u"", kShown | BS_AUTORADIOBUTTON, 0, 17, 74, 240, 12},
      DialogItemTemplate{IDOK, u"Button", u"", kShown | BS_DEFPUSHBUTTON | WS_GROUP, 0, 84, 102, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kShown | BS_PUSHBUTTON, 0, 141, 102, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CFavouriteEditorWelcome, CDialog)
  ON_MESSAGE(WM_HELP, &CFavouriteEditorWelcome::OnHelpRequest)
END_MESSAGE_MAP()

CFavouriteEditorWelcome::CFavouriteEditorWelcome(CWnd* parent) : CDialog(IDD, parent) {
  // The static initialiser runs once per process, so later instances reuse the registered
  // template.
  static const bool registered = (RegisterWelcomeTemplate(), true);
  (void)registered;
}

void CFavouriteEditorWelcome::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Transfers the zero-based position within the group, not a control ID: selecting kScriptRadio,
  // the second button, stores 1, which equals kScript. Reordering the radios therefore requires
  // reordering Choice.
  DDX_Radio(pDX, kOpenDisplayRadio, m_nChoice);
}

// The texts first; the base then checks the radio of the choice.
BOOL CFavouriteEditorWelcome::OnInitDialog() {
  SetWindowText(LoadLangString(2228));
  SetDialogTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}, {kNote, 727}, {kKindGroup, 559}, {kOpenDisplayRadio, 561},
                         {kScriptRadio, 560}});
  return CDialog::OnInitDialog();
}

LRESULT CFavouriteEditorWelcome::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kWelcomeHelpTopic);
}
