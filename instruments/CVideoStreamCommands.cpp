// The video stream instrument's context menu, its commands and the dialogs
// they open.
#include "RenderEngine/RenderControl.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/ReviewState.h"
#include "media/CMediaLibrary.h"
#include "media/CVideoStreamBookmark.h"
#include "media/CVideoStreamSelectSettings.h"
#include "instruments/CVideoStreamSettings.h"
#include "mfc/CMenu.h"

namespace {

// A session records while it runs, unless it is paused with its data shown.
bool Recording() {
  const ReviewState& state = TheReviewState();
  // While paused, `frozen` decides: running and paused with frozen set still counts as recording,
  // with frozen clear it does not.
  return state.running && (!state.paused || state.frozen);
}

// A screen holds one DVD instrument at most: a conversion is offered only
// while its table is there and empty.
bool DvdInstrumentPlaceTaken(CADODatabase& screen) {
  // Every doubt counts as taken: a table that will not open, or an ADO error, greys the conversion
  // just as an existing row does.
  CRecDVDInstrument dvd(&screen);
  try {
    if (!dvd.OpenTable(CADORecordset::openTable, true)) return true;
  } catch (CADOException* e) {
    // The exception is caught by pointer, so it has to be freed here.
    e->Delete();
    return true;
  }
  // Standing at the end right after opening means the table has no rows. Read before Close, while
  // the recordset is still open.
  const bool taken = !dvd.IsEOF();
  dvd.Close();
  return taken;
}

}  // namespace

// Builds the popup from nothing on each request, so the greying follows the session's state at
// that moment. In a review session hiding is the one entry.
HMENU CVideoStreamInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  if (InReviewSession()) {
    loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
    return loaded.m_hMenu;
  }
  const bool running = TheReviewState().running;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  // Tied to recording rather than running: in a session paused without `frozen`, these entries are
  // open while the settings below stay greyed.
  AppendVirtualChannelMenu(loaded, m_menuEntries, !Recording(), kEditAllVirtualSettings);
  loaded.AppendMenu(MF_STRING | Greyed(running), kEditSettings, LoadLangString(1078));
  loaded.AppendMenu(MF_STRING | Greyed(running), kEditSelections, LoadLangString(6318));
  loaded.AppendMenu(MF_STRING | Greyed(running), kEditBookmark, LoadLangString(6319));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  // The running test comes first, so the screen's database is queried only when no session runs.
  loaded.AppendMenu(MF_STRING | Greyed(running || DvdInstrumentPlaceTaken(m_screen->ScreenDatabase())), kConvertToDvd,
                    LoadLangString(6322));
  return loaded.m_hMenu;
}

// The position is in screen coordinates and signed, as it can be negative on a monitor left of or
// above the primary one.
void CVideoStreamInstrument::OnContextMenu(LPARAM position) {
  const CPoint point(GET_X_LPARAM(position), GET_Y_LPARAM(position));
  if (!MenuRequestInside(*this, point)) return;
  CMenu loaded;
  if (const HMENU popup = BuildContextMenu(loaded)) TrackMenuAtClientCorner(*this, m_renderer, popup, point);
}

bool CVideoStreamInstrument::OnCommand(UINT id) {
  // The id's offset is the index into m_menuEntries: kFirstVirtualSettings + 2 opens the channel
  // of entry 2. The menu and this range must therefore keep the same order.
  if (id >= kFirstVirtualSettings && id < kFirstVirtualSettings + kActionCount) {
    m_screen->EditVirtChannelSettings(m_menuEntries[id - kFirstVirtualSettings].channel);
    return true;
  }
  switch (id) {
    case kEditSettings:
    case kEditSettingsKey: OnEditSettings(); return true;
    case kShowConnections:
    case kShowConnectionsKey: OnShowConnectedChannels(); return true;
    case kEditAllVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kEditSelections: OnEditVideoSelections(); return true;
    case kEditBookmark: OnEditBookmark(); return true;
    case kHide: HideFromScreen(); return true;
    case kConvertToDvd: OnConvertToDvd(); return true;
    // Taken without any effect, which keeps WindowProc from passing them to the base class.
    case 6001:
    case 6003:
    case 6007:
    case 6020: return true;
    default: return false;
  }
}

LRESULT CVideoStreamInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 0;
    // Swallowed, so the base class never sees a left click on this instrument.
    case WM_LBUTTONDOWN: return 0;
    case WM_COMMAND:
      // A menu choice has 0 in the high word; notifications with another code go on to the base
      // class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    case WM_SIZE: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (!m_windowsCreated) return result;
      CRect client;
      GetClientRect(&client);
      // Each child fills the whole client area, so they lie on top of one another and showing or
      // hiding decides which is seen. Either renderer may be null.
      for (CWnd* child : {static_cast<CWnd*>(m_webRenderer.get()), static_cast<CWnd*>(m_mediaRenderer.get()),
                          static_cast<CWnd*>(&m_messageText), static_cast<CWnd*>(&m_placeMat)}) {
        if (!child || !child->m_hWnd) continue;
        // Moved without repainting, hence the Invalidate that follows.
        child->MoveWindow(client, FALSE);
        child->Invalidate(FALSE);
      }
      return result;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (!m_windowsCreated) return result;
      // The control paints with the returned handle after this message is done, so the brush lives
      // in a member. The previous one is deleted first, or each message would leak a GDI object.
      m_brush.DeleteObject();
      m_brush.CreateSolidBrush(m_backgroundColor);
      return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
    }
    default: break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

// The dialog works on a copy of the values, so cancelling leaves the instrument untouched.
bool CVideoStreamInstrument::OnEditSettings(ActionConnections* connections) {
  VideoStreamSettingsValues values;
  values.controlId = m_controlId;
  values.ReadInputs(m_actions);
  // The four times travel by position: size, tunnel, blur, pixelation. The assignments after the
  // dialog read them back as 0 to 3 and must keep this order.
  values.transitionTimes = {m_transitionTimes[kSizeRamp], m_transitionTimes[kTunnelRamp],
                            m_transitionTimes[kBlurRamp], m_transitionTimes[kPixelationRamp]};
  values.lowVolume = m_lowVolume;
  values.highVolume = m_highVolume;
  values.inhibitBy = m_inhibitBy;
  CVideoStreamSettings dialog(this, values, connections);
  if (dialog.DoModal() != IDOK) return false;
  const VideoStreamSettingsValues& taken = dialog.m_values;
  taken.WriteInputs(m_actions);
  m_transitionTimes[kSizeRamp] = short(taken.transitionTimes[0]);
  m_transitionTimes[kTunnelRamp] = short(taken.transitionTimes[1]);
  m_transitionTimes[kBlurRamp] = short(taken.transitionTimes[2]);
  m_transitionTimes[kPixelationRamp] = short(taken.transitionTimes[3]);
  m_lowVolume = short(taken.lowVolume);
  m_highVolume = short(taken.highVolume);
  SaveSettings();
  SetRampTimes();
  // A playlist that is already loaded is not loaded again for a change of settings.
  if (!m_playlistLoaded) LoadPlaylistIntoRenderer();
  return true;
}

void CVideoStreamInstrument::OnConvertToDvd() {
  constexpr int kTextConfirm = 6324, kTextFailed = 6326;
  if (::MessageBox(m_hWnd, LoadLangString(kTextConfirm), g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  // A conversion that succeeds deletes this instrument.
  CScreen* screen = m_screen;
  // Fetched beforehand, because after the conversion call no member may be touched unless it
  // failed.
  const HWND window = screen->m_hWnd;
  if (!screen->PrepareDvdDrive()) return;
  if (!screen->ConvertVideoStreamToDvd(m_controlId, this))
    ::MessageBox(window, LoadLangString(kTextFailed), g_strAppTitle, MB_OK | MB_ICONWARNING);
}

void CVideoStreamInstrument::OnEditVideoSelections() {
  CMediaLibrary& library = Library();
  library.Rescan();
  library.EndRescan();
  // With no media there is nothing to choose from: the hint appears and the playlist stays as it
  // is.
  if (library.GetItems().empty()) {
    ShowHint(true);
    return;
  }
  CVideoStreamSelectSettings dialog(this, &library);
  dialog.m_backgroundColor = m_backgroundColor;
  dialog.m_playlist = m_playlist;
  if (dialog.DoModal() != IDOK) return;
  m_playlist = dialog.m_playlist;
  if (!m_playlist.empty()) {
    // A new selection starts with its first item at position 0. The bookmark is written before the
    // playlist loads, the same order as in OnEditBookmark.
    WriteBookmark(m_playlist.front(), 0.0f);
    LoadPlaylistIntoRenderer();
    HideChild(&m_messageText);
    if (!TheReviewState().running)
      ShowPlaceMat();
    else if (m_renderer)
      ShowRenderer();
  } else {
    // An empty choice is valid too: it shows the hint and is stored below like any other.
    ShowHint(false);
  }
  StorePlaylist();
}

void CVideoStreamInstrument::OnEditBookmark() {
  VideoBookmark bookmark;
  const bool found = ReadBookmark(bookmark);
  CVideoStreamBookmark dialog(this, &Library());
  dialog.m_backgroundColor = m_backgroundColor;
  dialog.m_playlist = m_playlist;
  // Without a bookmark the dialog opens with an empty id, position 0 and an unknown unit.
  dialog.m_mediaId = found ? bookmark.mediaId : CString();
  // The dialog plays a web video in its page (milliseconds) and anything
  // else in the player control (seconds).
  dialog.m_position = found ? bookmark.position : 0.0f;
  dialog.m_positionUnit = found ? bookmark.unit : PositionUnit::kUnknown;
  if (dialog.DoModal() != IDOK) return;
  // Channel set, screen and control id together form the key, so equal control ids on two screens
  // keep separate bookmarks.
  const VideoBookmarkKey key{m_screen->GetChannelSetName(), m_screen->GetScreenName(), m_controlId};
  // The unit is stored with the number, which says little alone: 90000 in milliseconds and 90 in
  // seconds are the same spot.
  WriteVideoBookmark(m_bookmarksPath, key, VideoBookmark{dialog.m_mediaId, dialog.m_position, dialog.m_positionUnit});
  LoadPlaylistIntoRenderer();
}
