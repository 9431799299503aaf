/*
 * Searches static handler tables for commands, window messages and control events. Each search
 * starts at the map the virtual getter returns, so the most derived class comes first, and follows
 * pfnGetBaseMap until it is null. The root maps defined here are empty and end the chain.
 */
#include "mfc/CCmdTarget.h"

namespace {

// Tables carry no length; an entry without a handler closes them, so each table needs one.
bool IsEnd(const AFX_MSGMAP_ENTRY& entry) { return entry.pfn == nullptr; }

bool MatchesMessage(const AFX_MSGMAP_ENTRY& entry, UINT message) {
  // A registered message gets its number at run time, so the entry points to the variable. Zero
  // means not registered yet and must not match.
  if (entry.pRegisteredMessage) return *entry.pRegisteredMessage == message && message != 0;
  // Commands and notifications need a code and an id to match, so they are left to OnCmdMsg.
  return entry.nMessage == message && entry.nCode == 0 && entry.nID == 0 && message != WM_COMMAND &&
         message != WM_NOTIFY;
}

}  // namespace

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_EVENTSINKMAP* PASCAL CCmdTarget::GetThisEventSinkMap() {
  static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr}};
  static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

BOOL CCmdTarget::OnEvent(UINT nCtrlID, DISPID dispid, DISPPARAMS* params) {
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_EVENTSINKMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
      if (entry->nCtrlID == nCtrlID && entry->dispid == dispid && entry->pfn(this, params)) return TRUE;
  }
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* handlerInfo) {
  // Notifications carry their message in the high word; commands and
  // control notifications come as WM_COMMAND.
  UINT message = WM_COMMAND;
  // MAKELONG(5, WM_NOTIFY) splits into message WM_NOTIFY and code 5. The update code is kept
  // whole, or its high word would pass for a message.
  UINT code = static_cast<UINT>(nCode);
  if (code != CN_UPDATE_COMMAND_UI) {
    if (HIWORD(code)) message = HIWORD(code);
    code = LOWORD(code);
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; !IsEnd(*entry); ++entry) {
      if (entry->pRegisteredMessage || entry->nMessage != message || entry->nCode != code) continue;
      if (nID < entry->nID || nID > entry->nLastID) continue;
      // A lookup stops at the first match without running it.
      if (handlerInfo) {
        *handlerInfo = AFX_CMDHANDLERINFO{this, entry->pfn};
        return TRUE;
      }
      AFX_MSGCALL call{message, 0, 0, nID, pExtra, 0};
      // A handler that answers FALSE lets the search go on to later entries and base maps.
      if (entry->pfn(this, call)) return TRUE;
    }
  }
  return FALSE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; !IsEnd(*entry); ++entry) {
      if (MatchesMessage(*entry, message)) return entry;
    }
  }
  return nullptr;
}
