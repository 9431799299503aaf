// The DVD instrument's context menu, its commands and the dialogs they
// open.
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CDVDSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/ReviewState.h"
#include "media/CChapterdlg.h"
#include "media/CQZDVDMain.h"
#include "mfc/CMenu.h"

namespace {

// The action name of each input, in input order.
constexpr int kDvdActionTexts[CDVDInstrument::kInputCount] = {1069, 1070, 1071, 1072, 1175, 6278};

// The virtual channels and the chapter may be edited while no session runs,
// or while a paused one shows its data without recording.
bool MayEditWhileSession() {
  const ReviewState& state = TheReviewState();
  return !state.running || (state.paused && !state.frozen);
}

}  // namespace

void CDVDInstrument::OnChannelSetChanged(int, int) {
  // Without the channel set's settings every connected virtual channel
  // offers its entry greyed.
  UpdateVirtualChannelEntries([](int) { return std::optional<int>(); });
}

// Each input offers the settings of its virtual channel.
bool CDVDInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  UpdateVirtualChannelEntries(SettingGroupsOf(lookup));
  return true;
}

// Refills m_menuEntries, from which BuildContextMenu makes the submenu and OnCommand takes the
// channel to edit. The commands count up from kFirstVirtualSettings in input order, and OnCommand
// relies on this when it turns an id back into an index.
void CDVDInstrument::UpdateVirtualChannelEntries(const std::function<std::optional<int>(int channel)>& settingGroup) {
  m_editableVirtualChannel =
      BuildVirtualChannelEntries(m_inputs, kDvdActionTexts, kFirstVirtualSettings, settingGroup, m_menuEntries);
}

CString CDVDInstrument::ConnectedChannelsText() const { return BooleanInputsText(m_inputs, kDvdActionTexts); }

HMENU CDVDInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  // In review the menu offers nothing but hiding the instrument.
  if (InReviewSession()) {
    loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
    return loaded.m_hMenu;
  }
  const bool running = TheReviewState().running;
  CQZDVDMain* player = Player();
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  bool anyEntry = false;
  // Command 0 marks an input without a menu entry. If no input has one, the whole submenu is left
  // out.
  for (const VirtualChannelEntry& entry : m_menuEntries) anyEntry = anyEntry || entry.command != 0;
  if (anyEntry) AppendVirtualChannelMenu(loaded, m_menuEntries, MayEditWhileSession(), kEditAllVirtualSettings);
  loaded.AppendMenu(MF_STRING | Greyed(running || !m_playerReady), kEditSettings, LoadLangString(1078));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  bool chapters = false;
  if (MayEditWhileSession() && m_playerReady && player) {
    int title = 0, chapter = 0, count = 0;
    int64_t time = 0;
    // The bookmark is read only when the player is stopped, because a running or paused disc can
    // tell its own chapters. OnChapterSelection makes the same distinction, so the entry is greyed
    // when a stopped disc has no bookmark to offer.
    chapters = player->GetState() != CQZDVDMain::kStateStopped || player->LoadBookmarks(&title, &chapter, &count, &time);
  }
  loaded.AppendMenu(MF_STRING | Greyed(!chapters), kChapterSelection, LoadLangString(2052));
  if (m_playerReady) {
    CMenu aspect;
    aspect.CreatePopupMenu();
    aspect.AppendMenu(MF_STRING, kAspect169, u"16:9");
    aspect.AppendMenu(MF_STRING, kAspect43, u"4:3");
    // Any nonzero ratio counts as 4:3, matching the 0 and 1 that OnCommand passes to OnAspect.
    aspect.CheckMenuRadioItem(kAspect169, kAspect43, GlobalOptions.DVD_Ratio ? kAspect43 : kAspect169, MF_BYCOMMAND);
    // Detach hands the popup over to the parent menu. Without it the local CMenu would destroy the
    // popup at the end of this block while the parent still refers to it.
    loaded.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(aspect.Detach()), LoadLangString(2633));
  } else {
    loaded.AppendMenu(MF_STRING | MF_GRAYED, kAspectGreyed, LoadLangString(2633));
  }
  loaded.AppendMenu(MF_STRING | Greyed(!(running && m_playerReady)), kRootMenu, LoadLangString(2175));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  loaded.AppendMenu(MF_STRING | Greyed(running), kConvertToVideoStream, LoadLangString(6321));
  return loaded.m_hMenu;
}

void CDVDInstrument::OnContextMenu(LPARAM position) {
  // The GET_X and GET_Y macros keep the sign, which matters on monitors to the left of or above
  // the primary one, where screen coordinates are negative.
  if (!MenuRequestInside(*this, CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)))) return;
  OpenContextMenu(*this, m_child && m_child->m_hWnd ? *m_child : static_cast<CWnd&>(*this), position);
}

// Returns whether the command was handled; WindowProc passes the others to the base class.
bool CDVDInstrument::OnCommand(UINT id) {
  // The id's offset is the input index: kFirstVirtualSettings + 2 opens the settings of the
  // channel in entry 2, the volume input.
  if (id >= kFirstVirtualSettings && id < kFirstVirtualSettings + kInputCount) {
    m_screen->EditVirtChannelSettings(m_menuEntries[id - kFirstVirtualSettings].channel);
    return true;
  }
  switch (id) {
    case kEditSettings:
    case kEditSettingsKey: OnEditSettings(); return true;
    case kShowConnections:
    case kShowConnectionsKey: ShowConnectedChannels(ConnectedChannelsText(), 0); return true;
    case kEditAllVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kChapterSelection: OnChapterSelection(); return true;
    case kRootMenu: OnShowRootMenu(); return true;
    case kAspect169: OnAspect(0); return true;
    case kAspect43: OnAspect(1); return true;
    case kHide: HideFromScreen(); return true;
    case kConvertToVideoStream: OnConvertToVideoStream(); return true;
    // These commands are swallowed here, so the base class does not act on them.
    case 6001:
    case 6003:
    case 6007: return true;
    default: return false;
  }
}

LRESULT CDVDInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 0;
    case WM_LBUTTONDOWN: return 0;
    case WM_COMMAND:
      // Menu choices arrive with a high word of 0. Notifications with another code there go on to
      // the base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_SIZE: {
      // The base class handles the new size first; OnSize then fits the child window to the
      // resulting client area.
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      OnSize();
      return result;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (!m_initialised) return result;
      // The brush is a member because Windows paints with the returned handle after this call and
      // does not free it. Each request replaces the previous brush, so a changed background colour
      // shows at the next painting.
      m_brush.DeleteObject();
      m_brush.CreateSolidBrush(m_backgroundColor);
      return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
    }
    default: break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

// The dialog works on a copy of the settings, so cancelling leaves the instrument as it was and
// returns false.
bool CDVDInstrument::OnEditSettings(ActionConnections* connections) {
  ActionSettingsValues values;
  values.controlId = m_controlId;
  values.ReadInputs(m_inputs);
  // The times stand in ramp order: size, zoom, brightness, saturation. The assignments after the
  // dialog must use the same order.
  values.transitionTimes = {m_sizeStep, m_zoomStep, m_brightnessStep, m_saturationStep};
  values.lowVolume = m_lowVolume;
  values.highVolume = m_highVolume;
  values.inhibitBy = m_inhibitBy;
  CDVDSettings dialog(this, values, connections);
  if (dialog.DoModal() != IDOK) return false;
  const ActionSettingsValues& taken = dialog.m_values;
  taken.WriteInputs(m_inputs);
  m_sizeStep = taken.transitionTimes[0];
  m_zoomStep = taken.transitionTimes[1];
  m_brightnessStep = taken.transitionTimes[2];
  m_saturationStep = taken.transitionTimes[3];
  m_lowVolume = taken.lowVolume;
  m_highVolume = taken.highVolume;
  SaveSettings();
  // The ramps hold their own times in milliseconds, so new step values take effect only through
  // this call.
  SetRampTimes();
  return true;
}

void CDVDInstrument::OnChapterSelection() {
  CChapterdlg dialog(this);
  CQZDVDMain* player = Player();
  if (!player) return;
  const int state = player->GetState();
  // While the disc runs or is paused, the player gives the current chapter and the chapter count
  // of the current title.
  if (m_running || state == CQZDVDMain::kStateRunning || state == CQZDVDMain::kStatePaused) {
    dialog.m_nChapter = player->GetChapter();
    dialog.m_nMaximum = player->GetChapterCount(player->GetTitle());
  } else {
    // A stopped disc offers the chapters of the title its bookmark holds.
    int title = 0, chapter = 0, count = 0;
    int64_t time = 0;
    // Without a bookmark there is no chapter range to offer, so the dialog is not opened.
    if (!player->LoadBookmarks(&title, &chapter, &count, &time)) return;
    dialog.m_nChapter = chapter;
    dialog.m_nMaximum = count;
  }
  if (dialog.DoModal() == IDOK) player->SetChapter(dialog.m_nChapter);
}

void CDVDInstrument::OnShowRootMenu() {
  CQZDVDMain* player = Player();
  if (!player) return;
  // A paused disc is set playing before the menu is requested.
  if (player->GetState() == CQZDVDMain::kStatePaused) player->Play();
  player->ShowMenu(3);
}

void CDVDInstrument::OnConvertToVideoStream() {
  constexpr int kTextConfirm = 6323, kTextFailed = 6326;
  // The second button is the default, so pressing Enter answers No.
  if (::MessageBox(m_hWnd, LoadLangString(kTextConfirm), g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  // A conversion that succeeds deletes this instrument.
  CScreen* screen = m_screen;
  // Both the screen and its window are taken beforehand, because no member may be touched after a
  // successful conversion. The failure message therefore uses the screen's window as its owner.
  const HWND window = screen->m_hWnd;
  if (!screen->ConvertDvdToVideoStream(m_controlId, this))
    ::MessageBox(window, LoadLangString(kTextFailed), g_strAppTitle, MB_OK | MB_ICONWARNING);
}

void CDVDInstrument::OnAspect(int ratio) {
  // The ratio is stored even without a player; OnTimer applies it when it attaches the player's
  // window.
  GlobalOptions.DVD_Ratio = ratio;
  if (CQZDVDMain* player = Player()) player->SetAspect4To3(ratio);
}
