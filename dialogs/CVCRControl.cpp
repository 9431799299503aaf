#include "dialogs/CVCRControl.h"

#include <algorithm>

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTitleText = 1079;

void RegisterVCRControlTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 150;
  dialog.cy = 24;
  const struct {
    int id;
    const char16_t* caption;
  } buttons[] = {{CVCRControl::kAllId, u"*"},
                 {CVCRControl::kFirstId, u"|<"},
                 {CVCRControl::kPreviousId, u"<"},
                 {CVCRControl::kNextId, u">"},
                 {CVCRControl::kLastId, u">|"}};
  short x = 5;
  for (const auto& b : buttons) {
    dialog.items.push_back(DialogItemTemplate{b.id, u"Button", b.caption, kButton, 0, x, 5, 26, 14});
    x += 28;
  }
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVCRControl::IDD), std::move(dialog));
}

}  // namespace

CVCRControl::CVCRControl(CWnd* screen, StepControlled* owner, int currentGroup, int points, int visibleRange)
    : CDialog(IDD, screen),
      m_screen(screen),
      m_owner(owner),
      m_group(currentGroup),
      m_points(points),
      m_visibleRange(std::max(visibleRange, 1)) {
  static const bool registered = (RegisterVCRControlTemplate(), true);
  (void)registered;
}

bool CVCRControl::Create() { return CDialog::Create(IDD, m_screen) != FALSE; }

BOOL CVCRControl::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTitleText));
  return TRUE;
}

int CVCRControl::LastGroup() const { return (m_points + m_visibleRange - 1) / m_visibleRange; }

void CVCRControl::Press(int buttonId) {
  const int last = std::max(LastGroup(), 1);
  switch (buttonId) {
    case kAllId: m_group = 0; break;
    case kFirstId: m_group = 1; break;
    // Stepping stays within the groups that hold points.
    case kPreviousId: m_group = std::clamp(m_group - 1, 1, last); break;
    case kNextId: m_group = std::clamp(m_group + 1, 1, last); break;
    case kLastId: m_group = last; break;
    default: return;
  }
  if (m_owner) m_owner->ShowStep(m_group);
}

LRESULT CVCRControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kAllId && LOWORD(wParam) <= kLastId) {
    Press(LOWORD(wParam));
    return 0;
  }
  if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
    DestroyWindow();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CVCRControl::PostNcDestroy() {
  if (m_owner) m_owner->OnStepControlClosed();
  delete this;
}
