/*
 * Turns a key press on the canvas into a paste or an action on the current instrument, and answers
 * whether the key was taken. The current instrument comes from the shared review state. Paste is
 * decided first because it needs no instrument; the other keys require one that is ready and has a
 * window.
 */
#include "designer/design_time/DesignTimeKeys.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CRect.h"
#include "win32/UserConstants.h"
#include "win32/UserKeyboard.h"

namespace design {

namespace {

constexpr int kOneAtATimeText = 1150;
// The keyboard's menu opens a little inside the instrument's corner.
constexpr int kMenuKeyInset = 10;

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative.
bool ControlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }

// A label whose text, or a target counter whose target, is being typed
// keeps its place: the arrow keys move the caret in what is typed.
bool IsTyping(CInstrument& instrument) {
  const auto* text = dynamic_cast<const ::CTextInstrument*>(&instrument);
  return text && (text->Kind == ::CTextInstrument::kLabel || text->Kind == ::CTextInstrument::kTargetCounter) &&
         text->IsEditingText();
}

void MoveByKey(CInstrument& instrument, UINT key) {
  CRect rect;
  instrument.GetWindowRect(&rect);
  // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
  // client coordinates.
  instrument.GetParent()->ScreenToClient(&rect);
  // Both edges shift by one pixel, so the size stays: left 40 and right 90 become 41 and 91 on
  // VK_RIGHT.
  rect.OffsetRect(key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0, key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0);
  instrument.MoveWindow(&rect);
  instrument.MarkModified();
}

}  // namespace

bool DesignTimeKeys::Handle(CScreen& canvas, UINT key, int selected) {
  CInstrument* current = TheReviewState().currentInstrument;
  if (ControlHeld() && key == 'V') {
    if (current) return false;
    canvas.PasteInstrument();
    return true;
  }
  if (!current || !current->m_bReady || !current->m_hWnd) return false;
  switch (key) {
    case VK_DELETE:
      if (selected > 1)
        ::MessageBox(canvas.m_hWnd, PanelsmithText(kOneAtATimeText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      else
        current->DeleteAtDesignTime();
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (IsTyping(*current)) return false;
      MoveByKey(*current, key);
      return true;
    case VK_APPS: {
      CRect rect;
      current->GetWindowRect(&rect);
      // Sends a real screen point, so a corner at 100, 50 gives 110, 60; DesignTimeMenu::Open
      // treats only the pair -1, -1 as a keyboard request.
      current->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(current->m_hWnd),
                           MAKELPARAM(rect.left + kMenuKeyInset, rect.top + kMenuKeyInset));
      return true;
    }
    case 'C':
      if (!ControlHeld()) return false;
      canvas.SetCopiedInstrument(current);
      return true;
    default:
      return false;
  }
}

}  // namespace design
