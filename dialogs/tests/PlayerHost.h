// A modeless dialog whose template names a player's control by class id,
// bound to the player by dialog data exchange as an instrument binds it.
#pragma once

#include <utility>

#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"

template <class Player>
class CPlayerHost : public CDialog {
 public:
  static constexpr UINT kTemplate = 5611;
  static constexpr int kPlayerId = 8012;

  explicit CPlayerHost(SIZE size) : CDialog(kTemplate) {
    win32::DialogTemplate t;
    t.caption = u"Player host";
    t.style = WS_POPUP | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    win32::DialogItemTemplate item;
    item.id = kPlayerId;
    item.className = Player::kClassId;
    item.cx = 100;
    item.cy = 50;
    t.items.push_back(item);
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), std::move(t));
    Create(kTemplate);
    if (player.m_hWnd) player.MoveWindow(0, 0, size.cx, size.cy);
  }
  ~CPlayerHost() override { DestroyWindow(); }

  Player player;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPlayerId, player);
  }
};
