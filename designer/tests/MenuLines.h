// Popup menus as the tests compare them: one line per item, "id caption",
// "-" for a separator, a popup's items in braces, with the greyed and
// checked states; and a recorder of the menus an instrument opens.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "instruments/CInstrument.h"
#include "win32/Responder.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"

namespace designertest {

inline std::vector<std::string> MenuLines(HMENU menu) {
  std::vector<std::string> lines;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      lines.push_back("-");
      continue;
    }
    char16_t text[128] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    std::string line = win32::ToUtf8(text);
    if (const HMENU popup = ::GetSubMenu(menu, i)) {
      line += " {";
      for (const std::string& item : MenuLines(popup)) line += item + ";";
      line += "}";
    } else {
      line = std::to_string(::GetMenuItemID(menu, i)) + " " + line;
    }
    if (state & MF_GRAYED) line += " (greyed)";
    if (state & MF_CHECKED) line += " (checked)";
    lines.push_back(line);
  }
  return lines;
}

// Every popup menu the test meets: its lines, where it opened and what the
// instrument's flags said meanwhile; nothing is picked.
class MenuRecorder {
 public:
  struct Shown {
    std::vector<std::string> lines;
    POINT point;
    bool ready, menuShown;
  };
  explicit MenuRecorder(CInstrument* instrument) {
    previous_ = win32::SetModalResponder([this, instrument](const win32::ModalRequest& request) -> win32::ModalAnswer {
      if (request.kind != win32::ModalKind::PopupMenu) throw std::logic_error(win32::DescribeModalRequest(request));
      shown.push_back({MenuLines(request.menu), request.point, instrument->m_bReady, instrument->m_bMenuShown});
      return 0;
    });
  }
  ~MenuRecorder() { win32::SetModalResponder(previous_); }
  MenuRecorder(const MenuRecorder&) = delete;
  MenuRecorder& operator=(const MenuRecorder&) = delete;
  std::vector<Shown> shown;

 private:
  win32::ModalResponder previous_;
};

}  // namespace designertest
