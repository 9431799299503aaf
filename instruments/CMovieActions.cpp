// The movie instrument's inputs and the effects they give on the camera's
// picture, its context menu and its commands.
#include "instruments/CMovieInstrument.h"
#include "instruments/CMovieSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/ReviewState.h"
#include "media/CQZVideoCapture.h"
#include "mfc/CMenu.h"

namespace {

// The inhibit input takes the index right after the last action, so it also serves as the upper
// bound of the index check in GetDataInput.
constexpr int kMovieInhibitInput = MovieActions::kActions;
// The name of each action, in action order.
constexpr int kMovieActionTexts[MovieActions::kActions] = {1173, 1174, 1175, 1176};
// The level with neither brighten nor darken in effect. StopDisplay works from its own constant of
// the same value, so the two must change together.
constexpr int kNeutralBrightness = 50;

}  // namespace

// A callback receives no action number, only the instrument as its context, so each action gets
// its own instance with the number compiled in. Blocks that arrive in a review session are dropped
// here, before they can move a ramp or the camera.
template <int Action>
void CMovieInstrument::ActionCallback(float* values, ConsumerBlockInfo*, int count, intptr_t context) {
  if (InReviewSession()) return;
  reinterpret_cast<CMovieInstrument*>(context)->OnActionBlock(values, count, Action);
}

// The table is indexed by action number, so its order must follow the action constants. The index
// isn't checked; GetDataInput has already ruled out negative values and the inhibit input.
InputCallback CMovieInstrument::CallbackOf(int action) {
  static constexpr InputCallback callbacks[MovieActions::kActions] = {
      &ActionCallback<kVideoOn>, &ActionCallback<kBlur>, &ActionCallback<kBrighten>, &ActionCallback<kDarken>};
  return callbacks[action];
}

// Only the state is stored here. The camera and the ramps react when the next action block reaches
// OnActionBlock, which asks IsInhibited.
void CMovieInstrument::OnInhibitData(float* values, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CMovieInstrument*>(context);
  if (InReviewSession() || !self->m_running) return;
  self->UpdateInhibitState(values, count);
}

bool CMovieInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  if (index < 0 || index > kMovieInhibitInput) return false;
  // An instrument that shows no camera takes no inputs at all.
  if (index == 0 && m_initialised && !BoundCamera()) {
    input.channel = 0;
    input.callback = nullptr;
    return false;
  }
  if (index == kMovieInhibitInput) {
    // With inhibitByChannel set, inhibitByControlId holds a channel number; otherwise it is the
    // control id of an instrument, and no data input is needed because IsInhibited reads that
    // instrument directly.
    if (!m_actions.inhibitByChannel) return false;
    input.channel = m_actions.inhibitByControlId;
    input.callback = &OnInhibitData;
    return true;
  }
  const BooleanInput& in = m_actions.inputs[index];
  // An input driven by another instrument reports channel 0 but keeps its callback: OnActionBlock
  // needs the calls to look up that instrument's output. Only an input without a source gets a
  // null callback.
  input.channel = in.source == BooleanInput::kChannelSource ? in.channel : 0;
  input.callback = in.source == BooleanInput::kNoSource ? nullptr : CallbackOf(index);
  return true;
}

void CMovieInstrument::UpdateInhibitState(const float* values, int count) {
  // A block that yields no state leaves the last known one in force.
  if (const std::optional<bool> state = NewestBooleanState(values, count)) m_inhibited = *state;
}

bool CMovieInstrument::IsInhibited() {
  if (m_actions.inhibitByChannel) return m_inhibited;
  return m_inhibitingInstrument != nullptr && m_inhibitingInstrument->m_outputActive;
}

void CMovieInstrument::OnActionBlock(const float* values, int count, int action) {
  // Without a bound camera the block is ignored completely, so neither the input's state nor the
  // ramps change.
  if (!BoundCamera()) return;
  BooleanInput& input = m_actions.inputs[action];
  if (input.source == BooleanInput::kChannelSource) {
    if (const std::optional<bool> state = NewestBooleanState(values, count)) {
      input.state = *state;
      input.seen = true;
    }
  } else {
    // For this kind of source, input.channel is the control id of an instrument, and the samples
    // of the block are not looked at.
    const CInstrument* source = m_screen->FindInstrument(-1, input.channel, true);
    if (!source) return;
    input.state = source->m_outputActive;
    input.seen = true;
  }
  // Nothing is sent to the camera until the input has delivered its first state; otherwise an
  // inverted input would give its effect from the mere default.
  if (!input.seen) return;
  CQZVideoCapture* camera = AttachedCamera();
  // Inhibition overrides the action at hand: the video goes off and the ramps hold their place
  // until a block arrives with the inhibition gone.
  if (IsInhibited()) {
    if (camera) camera->SetVideoOn(0);
    ForEachRamp(&CTimeRamp::Pause);
    m_effectState = 1;
    return;
  }
  // -1 marks that effects are running. Inhibition sets 1, while pausing, resuming and stopping set
  // 0, so the first block after any of these resumes the ramps and switches the video on once;
  // later blocks skip this.
  if (m_effectState != -1) {
    m_effectState = -1;
    ForEachRamp(&CTimeRamp::Resume);
    if (camera) camera->SetVideoOn(1);
  }
  // Without inversion a true input gives the effect.
  const bool effect = input.state != input.flag;
  switch (action) {
    case kVideoOn:
      // The effect of this action is a switched-off picture: with the flag clear, a true input
      // sends 0 and a false one sends 1.
      if (camera) camera->SetVideoOn(effect ? 0 : 1);
      break;
    case kBlur: {
      // The direction is set at each block, but a started ramp is not started again, so a steady
      // input doesn't restart the transition. The camera gets a new level only when a block
      // arrives.
      CTimeRamp& ramp = m_ramps[kBlurRamp];
      ramp.SetRising(effect);
      if (!ramp.m_bStarted) ramp.Start();
      const int level = ramp.GetValue();
      if (camera) camera->SetBlur(level);
      break;
    }
    case kBrighten:
      // With a darken input the two decide together at its next block.
      if (m_actions.inputs[kDarken].source != BooleanInput::kNoSource)
        m_storedBrighten = input.state;
      else
        ApplyBrightness(input.state, false);
      break;
    // The darken block applies both effects, using the brighten state stored by that input's
    // latest block.
    case kDarken: ApplyBrightness(m_storedBrighten, input.state); break;
    default: break;
  }
}

// Takes the raw input states and applies each input's inversion flag itself, so callers must not
// pass states that are already inverted.
void CMovieInstrument::ApplyBrightness(bool brightenState, bool darkenState) {
  const bool brighten = brightenState != m_actions.inputs[kBrighten].flag;
  const bool darken = darkenState != m_actions.inputs[kDarken].flag;
  CTimeRamp& up = m_ramps[kBrightenRamp];
  CTimeRamp& down = m_ramps[kDarkenRamp];
  CQZVideoCapture* camera = AttachedCamera();
  if (brighten && darken) {
    // Both at once cancel out: the plain picture at once.
    up.Stop();
    down.Stop();
    if (camera) camera->SetBrightness(kNeutralBrightness);
    return;
  }
  up.SetRising(brighten);
  down.SetRising(darken);
  // The opposite ramp is ended before this one starts, so brighten and darken don't run against
  // each other. If neither is wanted, both ramps are merely set to fall and none is started or
  // stopped.
  if (darken) {
    up.Resume();
    up.Stop();
    if (!down.m_bStarted) down.Start();
  }
  if (brighten) {
    down.Resume();
    down.Stop();
    if (!up.m_bStarted) up.Start();
  }
  // Each ramp spans 0 to 50, which keeps the level within 0 to 100: 20 on the brighten ramp and 0
  // on the other give 70, while a full darken ramp alone gives 0.
  const int level = kNeutralBrightness + up.GetValue() - down.GetValue();
  if (camera) camera->SetBrightness(level);
}

// ---- Menu and commands ----

void CMovieInstrument::OnChannelSetChanged(int, int) {
  // The entries are rebuilt with a lookup that finds no group for any channel, so answers from the
  // previous channel set don't linger. TakeVirtualChannels rebuilds them with a real lookup.
  UpdateVirtualChannelEntries([](int) { return std::optional<int>(); });
}

// Each action offers the settings of its virtual channel.
bool CMovieInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  UpdateVirtualChannelEntries(SettingGroupsOf(lookup));
  return true;
}

void CMovieInstrument::UpdateVirtualChannelEntries(
    const std::function<std::optional<int>(int channel)>& settingGroup) {
  m_editableVirtualChannel = BuildVirtualChannelEntries(m_actions.inputs, kMovieActionTexts, kFirstVirtualSettings,
                                                        settingGroup, m_menuEntries);
}

CString CMovieInstrument::ConnectedChannelsText() const {
  return BooleanInputsText(m_actions.inputs, kMovieActionTexts, IsDesignMode());
}

// The returned handle still belongs to the menu object passed in, so the caller must keep that
// object alive while the menu is shown. In a review session only the hide entry is offered.
HMENU CMovieInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  if (!InReviewSession()) {
    // A replay runs its session as a live one does: settings stay closed.
    const ReviewState& state = TheReviewState();
    const bool running = state.running;
    loaded.AppendMenu(MF_STRING, kShowConnectionsKey, LoadLangString(1053));
    bool anyEntry = false;
    for (const VirtualChannelEntry& entry : m_menuEntries) anyEntry = anyEntry || entry.command != 0;
    // The submenu opens when no session is running, or when one is paused and not frozen.
    // Otherwise a greyed entry with the same text takes its place.
    if (anyEntry && (!running || (state.paused && !state.frozen))) {
      CMenu entries;
      entries.CreatePopupMenu();
      for (const VirtualChannelEntry& entry : m_menuEntries)
        if (entry.command != 0)
          entries.AppendMenu(MF_STRING | Greyed(entry.channel == 0), entry.command, entry.text);
      // Detach hands the submenu over to the parent menu; without it, the local object would
      // destroy the submenu at the end of this block.
      loaded.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(entries.Detach()), LoadLangString(1054));
    } else {
      loaded.AppendMenu(MF_STRING | MF_GRAYED, kEditAllVirtualSettings, LoadLangString(1054));
    }
    // Stricter than the virtual-channel entries: a paused session still counts as running and
    // keeps this greyed.
    loaded.AppendMenu(MF_STRING | Greyed(running), kEditSettings, LoadLangString(1078));
    loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  }
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return loaded.m_hMenu;
}

// A keyboard request opens at the screen's corner.
void CMovieInstrument::OnContextMenu(LPARAM position) {
  CMenu loaded;
  if (const HMENU popup = BuildContextMenu(loaded))
    TrackMenuAtClientCorner(*this, nullptr, popup, CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
}

bool CMovieInstrument::OnCommand(UINT id) {
  // The ids of the virtual-channel entries are consecutive, so the distance from the first one is
  // the index into m_menuEntries.
  if (id >= kFirstVirtualSettings && id < kFirstVirtualSettings + MovieActions::kActions) {
    m_screen->EditVirtChannelSettings(m_menuEntries[id - kFirstVirtualSettings].channel);
    return true;
  }
  switch (id) {
    case kEditSettings:
    case kEditSettingsKey: OnEditSettings(); return true;
    case kShowConnectionsKey: ShowConnectedChannels(ConnectedChannelsText(), 0); return true;
    case kHide: HideFromScreen(); return true;
    // These ids count as handled although nothing is done, which keeps WindowProc from passing
    // them on to the base class.
    case 6003:
    case 6007:
    case 6020: return true;
    default: return false;
  }
}

LRESULT CMovieInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: OnContextMenu(lParam); return 0;
    case WM_COMMAND:
      // A high word of 0 is what menu choices carry; control notifications with another code go to
      // the base class, as do commands that OnCommand refuses.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    case WM_SIZE: {
      // The base class handles the new size first; then the attached window is shrunk to nothing
      // and moved to fill the new client area. IsWindow guards against an attached window that has
      // been destroyed meanwhile.
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised && m_attached && ::IsWindow(m_attached->m_hWnd)) {
        HideVideoWindow();
        CRect client;
        GetClientRect(&client);
        m_attached->MoveWindow(client, TRUE);
      }
      return result;
    }
    default: break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}

bool CMovieInstrument::OnEditSettings(ActionConnections* connections) {
  CMovieSettings dialog(this, m_actions, connections);
  if (dialog.DoModal() != IDOK) return false;
  // The settings are taken over only on OK, and before saving, because WriteRow and SetRampTimes
  // both read m_actions.
  m_actions = dialog.m_actions;
  SaveSettings();
  SetRampTimes();
  return true;
}
