// The root of everything that takes commands: finds handlers in its
// message map (and its bases' maps).
#pragma once

#include "mfc/CObject.h"
#include "mfc/EventSinkMap.h"
#include "mfc/MessageMap.h"

class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;

  // Routes a command or notification to this target's map: nCode is
  // CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra a CCmdUI*), a control
  // notification code, or MAKELONG(code, WM_NOTIFY) (pExtra an AFX_NOTIFY*).
  // With handlerInfo the handler is only looked for, not called.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo);

  // Walks the map chain for the entry of a window message (or a registered
  // one); null when there is none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

  // Runs the handler of event `dispid` of the control with id `nCtrlID`
  // from the event sink maps; answers whether one handled it.
  BOOL OnEvent(UINT nCtrlID, DISPID dispid, DISPPARAMS* params);

 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
};
