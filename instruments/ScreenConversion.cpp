// The conversions between the DVD and the video stream instruments on a
// running screen: the DVD zoom becomes the video tunnel, brightness blur and
// saturation pixelation, and the rest keeps its name.
#include <array>
#include <memory>

#include "datafiles/DataFileCheck.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/VCSettingsLookup.h"

namespace {

constexpr int kInputs = 7;
constexpr int kTextConverted = 6325;
constexpr int kTextCannotOpen = 189;
using Callbacks = std::array<InputCallback, kInputs>;

Callbacks InputCallbacks(CInstrument& instrument) {
  Callbacks callbacks{};
  for (int i = 0; i < kInputs; ++i) {
    InputDescriptor input;
    if (instrument.GetDataInput(i, input)) callbacks[static_cast<size_t>(i)] = input.callback;
  }
  return callbacks;
}

// One column of each table: copied from the DVD row to the video row, or
// the other way.
template <class A, class B>
void Move(bool toVideo, A& dvd, B& video) {
  if (toVideo)
    video = static_cast<B>(dvd);
  else
    dvd = static_cast<A>(video);
}

void MapColumns(bool toVideo, CRecDVDInstrument& d, CRecVideoInstrument& v) {
  Move(toVideo, d.ChannelSizeNumber, v.ChannelSizeNumber);
  Move(toVideo, d.ChannelSizeDescription, v.ChannelSizeDescription);
  Move(toVideo, d.SizeActionSource, v.SizeActionSource);
  Move(toVideo, d.ShrinkSize, v.SizeAction);
  Move(toVideo, d.SizeStepValue, v.SizeTransitionTime);
  Move(toVideo, d.ChannelZoomNumber, v.ChannelTunnelVisionNumber);
  Move(toVideo, d.ChannelZoomDescription, v.ChannelTunnelVisionDescription);
  Move(toVideo, d.ZoomActionSource, v.TunnelVisionActionSource);
  Move(toVideo, d.ZoomOut, v.TunnelVisionAction);
  Move(toVideo, d.ZoomStepValue, v.TunnelVisionTransitionTime);
  Move(toVideo, d.ChannelVolumeNumber, v.ChannelVolumeNumber);
  Move(toVideo, d.ChannelVolumeDescription, v.ChannelVolumeDescription);
  Move(toVideo, d.VolumeActionSource, v.VolumeActionSource);
  Move(toVideo, d.LowVolume, v.LowVolume);
  Move(toVideo, d.HighVolumeValue, v.HighVolumeValue);
  Move(toVideo, d.LowVolumeValue, v.LowVolumeValue);
  Move(toVideo, d.ChannelPlayNumber, v.ChannelPlayNumber);
  Move(toVideo, d.ChannelPlayDescription, v.ChannelPlayDescription);
  Move(toVideo, d.PlayActionSource, v.PlayActionSource);
  Move(toVideo, d.PausePlay, v.PausePlay);
  Move(toVideo, d.ChannelBrightnessNumber, v.ChannelBlurNumber);
  Move(toVideo, d.ChannelBrightnessDescription, v.ChannelBlurDescription);
  Move(toVideo, d.BrightnessActionSource, v.BlurActionSource);
  Move(toVideo, d.BrightnessAction, v.BlurAction);
  Move(toVideo, d.BrightnessStepValue, v.BlurTransitionTime);
  Move(toVideo, d.ChannelSaturationNumber, v.ChannelPixelationNumber);
  Move(toVideo, d.ChannelSaturationDescription, v.ChannelPixelationDescription);
  Move(toVideo, d.SaturationActionSource, v.PixelationActionSource);
  Move(toVideo, d.SaturationAction, v.PixelationAction);
  Move(toVideo, d.SaturationStepValue, v.PixelationTransitionTime);
  Move(toVideo, d.InhibitBy, v.InhibitBy);
  Move(toVideo, d.InhibitByControlID, v.InhibitByControlID);
  Move(toVideo, d.BackgroundColor, v.BackgroundColor);
  Move(toVideo, d.InhibitByChannel, v.InhibitByChannel);
}

// The player has one scale for size and zoom: a video row that uses both
// gives a DVD row without zoom.
void DropZoomWithSize(CRecDVDInstrument& d) {
  if (d.SizeActionSource == 0 || d.ZoomActionSource == 0) return;
  d.ZoomActionSource = 0;
  d.ChannelZoomNumber = 0;
  d.ChannelZoomDescription.Empty();
  d.ZoomStepValue = 0;
  d.ZoomOut = FALSE;
}

// The screen file's part: the row of `From` becomes a row of `To` and the
// control's type `type`, all or nothing.
template <class From, class To>
bool RewriteRow(CADODatabase& screen, int controlId, int type, bool toVideo) {
  CString criterion;
  criterion.Format(u"ControlID=%d", controlId);
  CRecControlInfo control(&screen);
  From from(&screen);
  To to(&screen);
  try {
    if (!control.Open(CADORecordset::openQuery, u"SELECT * FROM [ControlInfo] WHERE " + criterion, false) ||
        !from.Open(CADORecordset::openQuery, CString(u"SELECT * FROM ") + from.GetTableName() + u" WHERE " + criterion,
                   false) ||
        !to.OpenTable(CADORecordset::openTable, false))
      return false;
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  if (from.GetRecordCount() != 1) return false;
  screen.BeginTrans();
  try {
    if (!to.AddNew()) throw false;
    to.ControlID = static_cast<short>(controlId);
    if constexpr (std::is_same_v<To, CRecVideoInstrument>) {
      MapColumns(toVideo, from, to);
      to.FileName.Empty();
    } else {
      MapColumns(toVideo, to, from);
      if (GlobalOptions.DVD_Mode == 0) DropZoomWithSize(to);
    }
    if (!to.Update() || !from.Delete() || control.IsEOF()) throw false;
    control.Type = static_cast<BYTE>(type);
    if (!control.Update()) throw false;
    screen.CommitTrans();
  } catch (...) {
    // Neither row nor type changed: the file is as it was.
    to.CancelUpdate();
    control.CancelUpdate();
    screen.RollbackTrans();
    return false;
  }
  return true;
}

}  // namespace

template <class From, class To>
static bool Convert(CScreen& screen, int controlId, CInstrument* old, bool toVideo) {
  const Callbacks oldCallbacks = InputCallbacks(*old);
  CString setName = screen.GetChannelSetName();
  const CString screenPath =
      g_strDataRoot + u"\\Screens\\" + setName.Left(setName.GetLength() - 4) + u"\\" + screen.GetScreenName();
  CADODatabase screenFile;
  if (!OpenDataFile(screenFile, screenPath)) return false;
  CRect rect;
  old->GetWindowRect(&rect);
  screen.ClientWindow()->ScreenToClient(&rect);
  const int type = toVideo ? CVideoStreamInstrument::kType : CDVDInstrument::kType;
  if (!RewriteRow<From, To>(screenFile, controlId, type, toVideo)) return false;
  screenFile.Close();
  screen.RemoveInstrument(old);
  old->DestroyWindow();

  if (!OpenDataFile(screen.ChannelSetDatabase(), g_strDataRoot + u"\\Channels\\" + setName)) {
    ::MessageBox(screen.m_hWnd, LoadLangString(kTextCannotOpen) + setName, g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecVirtChan virtualChannels(&screen.ChannelSetDatabase());
  CRecPhysChan physicalChannels(&screen.ChannelSetDatabase());
  if (!CADORecordset::OpenTableChecked(&virtualChannels, true) ||
      !CADORecordset::OpenTableChecked(&physicalChannels, true)) {
    // The checked open has told the user the channel set is outdated.
    screen.ChannelSetDatabase().Close();
    return false;
  }
  if (!toVideo) screen.SetUpDvdPlayer();
  CInstrument* made = toVideo ? static_cast<CInstrument*>(new CVideoStreamInstrument(&screen))
                              : static_cast<CInstrument*>(new CDVDInstrument(&screen));
  const bool placed = screen.PlaceInstrument(made, controlId, rect.left, rect.top, rect.Width(), rect.Height(), false);
  virtualChannels.Close();
  physicalChannels.Close();
  screen.ChannelSetDatabase().Close();
  if (toVideo)
    screen.ReleaseDvd();
  else
    screen.RefreshDvdInstrument();
  if (!placed) return false;
  const Callbacks newCallbacks = InputCallbacks(*made);
  screen.ReplaceDataCallbacks(old, oldCallbacks.data(), made, newCallbacks.data());
  ::MessageBox(screen.m_hWnd, LoadLangString(kTextConverted), g_strAppTitle, MB_OK | MB_ICONWARNING);
  made->ActivateAfterConversion();
  CADODatabase settings;
  // The session's copy passes the same check as every data file: an
  // outdated copy is told, not read as if it were current.
  if (!OpenDataFile(settings, g_strDataRoot + u"\\SettingsTemp.dat")) {
    ::MessageBox(screen.m_hWnd, LoadLangString(kTextCannotOpen) + u"SettingsTemp.dat", g_strAppTitle,
                 MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecVCSettings vcSettings(&settings);
  if (!CADORecordset::OpenTableChecked(&vcSettings, true)) return false;
  // The new instrument's menu offers the settings of its inputs' virtual
  // channels as the old one's did.
  made->TakeVirtualChannels(LookupInVCSettings(vcSettings));
  return true;
}

bool CScreen::ConvertDvdToVideoStream(int controlId, CInstrument* old) {
  return Convert<CRecDVDInstrument, CRecVideoInstrument>(*this, controlId, old, true);
}

bool CScreen::ConvertVideoStreamToDvd(int controlId, CInstrument* old) {
  return Convert<CRecVideoInstrument, CRecDVDInstrument>(*this, controlId, old, false);
}
