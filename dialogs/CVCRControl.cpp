/*
 * Turns button presses into a step number and tells the owner to show that step. Create leads to
 * OnInitDialog, which sets the first button states and starts a short timer; when it fires, the
 * window is placed and shown. After that WindowProc sends clicks to Press, which changes m_step,
 * refreshes the buttons and calls the owner. The icons and the dialog layout are made in code and
 * registered by the first construction.
 */
#include "dialogs/CVCRControl.h"

#include <algorithm>

#include "datafiles/DrawnBitmap.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "dialogs/WindowPlacement.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr UINT_PTR kPlacementTimer = 1;

// The buttons' icons, program resources drawn here: arrows to the first,
// previous, next and last step and four tiles for all of them, dark on the
// button face.
enum Icon : int { kFirstIcon = 3128, kLastIcon = 3129, kPreviousIcon = 3130, kNextIcon = 3131, kAllIcon = 3148 };
constexpr int kVCRIconSize = 16;

// The buttons in member order with their tool tips and icons.
constexpr struct {
  int id;
  int tip;
  int icon;
} kButtons[] = {{CVCRControl::kPreviousId, 1163, kPreviousIcon},
                {CVCRControl::kNextId, 1164, kNextIcon},
                {CVCRControl::kLastId, 1165, kLastIcon},
                {CVCRControl::kFirstId, 1162, kFirstIcon},
                {CVCRControl::kAllId, 1161, kAllIcon}};

// An arrow of the icon with its base at column `base` and its tip at `tip`.
bool InArrow(int x, int y, int base, int tip) { return InDrawnArrow(x, y, kVCRIconSize, base, tip); }

// Tells whether a pixel of the 16 by 16 icon is dark. Previous and next mirror each other, as do
// first and last: column x of one is column 15 - x of the other, so the bar in columns 3 and 4
// becomes 11 and 12.
bool InIcon(int icon, int x, int y) {
  const bool bar = y >= 3 && y <= 12;
  switch (icon) {
    case kFirstIcon: return (bar && x >= 3 && x <= 4) || InArrow(x, y, 12, 6);
    case kLastIcon: return (bar && x >= 11 && x <= 12) || InArrow(x, y, 3, 9);
    case kPreviousIcon: return InArrow(x, y, 11, 4);
    case kNextIcon: return InArrow(x, y, 4, 11);
    // Leaving out columns and rows 7 and 8 cuts the square from 3 to 12 into four tiles of 4 by 4
    // pixels.
    case kAllIcon: return x >= 3 && x <= 12 && y >= 3 && y <= 12 && x != 7 && x != 8 && y != 7 && y != 8;
    default: return false;
  }
}

void RegisterVCRControlIcons() {
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        // The loader answers only for number names listed in kButtons; for other names it returns
        // nothing. A new icon therefore needs an entry in that table as well as a case in InIcon.
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        const int icon = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        if (std::none_of(std::begin(kButtons), std::end(kButtons), [icon](const auto& b) { return b.icon == icon; }))
          return std::nullopt;
        return DrawnBmpFile(kVCRIconSize, kVCRIconSize, [icon](int x, int y) {
          return InIcon(icon, x, y) ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNFACE);
        });
      });
}

void RegisterVCRControlTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 190;
  dialog.cy = 24;
  const struct {
    int id;
    const char16_t* caption;
  } buttons[] = {{CVCRControl::kAllId, u"*"},
                 {CVCRControl::kFirstId, u"|<"},
                 {CVCRControl::kPreviousId, u"<"},
                 {CVCRControl::kNextId, u">"},
                 {CVCRControl::kLastId, u">|"}};
  // Each button is 26 wide with a gap of 2, so they start at 5, 33, 61, 89 and 117. The close
  // button then starts at 147 and ends at 185, which leaves 5 of the width of 190.
  short x = 5;
  for (const auto& b : buttons) {
    dialog.items.push_back(DialogItemTemplate{b.id, u"Button", b.caption, kButton | BS_ICON, 0, x, 5, 26, 14});
    x += 28;
  }
  dialog.items.push_back(DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, short(x + 2), 5, 38, 14});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVCRControl::IDD), std::move(dialog));
}

}  // namespace

// The step count is rounded up: 25 items at 10 a step make 3 steps, and no items make 0. A step
// size below 1 becomes 1, which avoids a division by zero. m_itemsPerStep must stay declared
// before m_stepCount, which is computed from it.
CVCRControl::CVCRControl(CWnd* parent, StepControlled* owner, int currentStep, int items, int itemsPerStep, Mode mode)
    : CDialog(IDD, parent),
      m_parent(parent),
      m_owner(owner),
      m_mode(mode),
      m_step(currentStep),
      m_items(items),
      m_itemsPerStep(std::max(itemsPerStep, 1)),
      m_stepCount((items + m_itemsPerStep - 1) / m_itemsPerStep) {
  static const bool registered = (RegisterVCRControlTemplate(), RegisterVCRControlIcons(), true);
  (void)registered;
}

bool CVCRControl::Create() { return CDialog::Create(IDD, m_parent) != FALSE; }

void CVCRControl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Table and member array are paired by index, so both must keep the same order and length.
  for (size_t i = 0; i < m_buttons.size(); ++i) DDX_Control(pDX, kButtons[i].id, m_buttons[i]);
}

BOOL CVCRControl::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool events = m_mode == Mode::kEvents;
  SetWindowText(LoadLangString(events ? 2562 : 1079));
  SetDlgItemText(IDOK, LoadLangString(1004));
  for (size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i].SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kButtons[i].icon)));
  if (events) {
    GetDlgItem(kAllId)->ShowWindow(SW_HIDE);
    // Direction 0 asks for the event at the review position, which replaces the step given to the
    // constructor.
    if (m_owner) m_step = m_owner->GetEventStepIndex(0);
  }
  UpdateButtons();
  // The window is placed from the message loop, after Create has returned, so a menu point set
  // just after Create still counts.
  SetTimer(kPlacementTimer, 10, nullptr);
  return TRUE;
}

void CVCRControl::UpdateButtons() {
  const bool events = m_mode == Mode::kEvents;
  const auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
  if (m_stepCount == 1) {
    // One event can still be jumped to; one segment is the whole view.
    for (int id : {kFirstId, kLastId}) enable(id, events);
    for (int id : {kPreviousId, kNextId}) enable(id, false);
  } else {
    for (int id : {kFirstId, kPreviousId, kNextId, kLastId}) enable(id, true);
    // Outside the steps, as at step 0 after All, there is no neighbour to go to: only First and
    // Last stay enabled.
    if (m_step < 1 || m_step > m_stepCount) {
      for (int id : {kPreviousId, kNextId}) enable(id, false);
    } else {
      if (m_step == 1) for (int id : {kFirstId, kPreviousId}) enable(id, false);
      if (m_step == m_stepCount) for (int id : {kNextId, kLastId}) enable(id, false);
    }
  }
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SetTooltipText(nullptr);
    m_buttons[i].SetTooltipText(LoadLangString(kButtons[i].tip));
  }
}

// The event control sits over the session window; an instrument's where
// the user opened the instrument's menu.
void CVCRControl::Place() {
  if (m_mode == Mode::kInstrument) {
    PlaceAtPoint(*this, m_menuPoint);
  } else {
    CRect window, parent;
    GetWindowRect(&window);
    if (m_parent && m_parent->m_hWnd) m_parent->GetWindowRect(&parent);
    // Centres the window on its parent: a parent at 100 and 800 wide puts a window 300 wide at
    // 350. Negative results become 0.
    const int x = std::max(0, int(parent.left + (parent.Width() - window.Width()) / 2));
    const int y = std::max(0, int(parent.top + (parent.Height() - window.Height()) / 2));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(SW_SHOW);
}

void CVCRControl::Press(int buttonId) {
  CWnd* button = GetDlgItem(buttonId);
  // The button's own state: the window may not be shown yet.
  if (!button || !button->IsWindowEnabled() || !(button->GetStyle() & WS_VISIBLE)) return;
  const bool events = m_mode == Mode::kEvents && m_owner;
  switch (buttonId) {
    case kAllId: m_step = 0; break;
    case kFirstId: m_step = 1; break;
    // In event mode the owner's answer is raised to at least 2 before the step down, so an answer
    // of 1 still ends at step 1. In instrument mode the disabled button keeps the step in range.
    case kPreviousId:
      // The event mode starts from where the review is now.
      if (events) m_step = std::max(m_owner->GetEventStepIndex(-1), 2);
      --m_step;
      break;
    case kNextId:
      // The mirror case: with 5 steps an answer of 5 is lowered to 4, and the step up ends at 5.
      if (events) m_step = std::min(m_owner->GetEventStepIndex(+1), m_stepCount - 1);
      ++m_step;
      break;
    case kLastId: m_step = m_stepCount; break;
    default: return;
  }
  UpdateButtons();
  // The owner is called last, so CurrentStep and the buttons already show the new step when it
  // draws.
  if (m_owner) m_owner->ShowStep(m_step);
}

LRESULT CVCRControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kPlacementTimer) break;
      // The timer is stopped at its first tick; otherwise it would keep moving the window back
      // after the user had dragged it.
      KillTimer(kPlacementTimer);
      Place();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (id == IDOK || id == IDCANCEL) {
        // The window is modeless, so it is closed with DestroyWindow; EndDialog belongs to modal
        // dialogs.
        DestroyWindow();
        return 0;
      }
      if (id == kAllId || id == kFirstId || id == kPreviousId || id == kNextId || id == kLastId) {
        Press(id);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_HELP:
      return OpenHelpTopic(m_hWnd, lParam, kHelpContext);
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The owner is told while the object still exists, unless Detach has cleared it. Because of the
// delete, the object must come from new, and nothing may use it afterwards.
void CVCRControl::PostNcDestroy() {
  if (m_owner) m_owner->OnStepControlClosed();
  delete this;
}
