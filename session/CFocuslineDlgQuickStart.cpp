// The launcher's quick start: a live session straight from a favourite of
// the data root's "Presets" folder.
#include "acquisition/AudioCdDrives.h"
#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ContentMissing.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/SettingsRecords.h"
#include "review/CSelectScreens.h"
#include "review/ScreenChoiceColumns.h"
#include "session/CFocuslineDlg.h"
#include "session/CQuickStart.h"
#include "session/CSelectClient.h"
#include "session/SessionNeeds.h"
#include "win32/FileFind.h"

namespace {

// Text 2244 followed by the folder it looked in.
constexpr int kTextNoFavourite = 2244;
constexpr int kTextFavouritesFolder = 51002;

// The favourites of the folder and the name of the last one found.
int CountFavourites(CString& lastName) {
  // Returns 0 both when nothing matches and when the folder can't be searched; lastName is then
  // left as it was. It means something to the caller only when the count is 1, because the search
  // promises no useful order.
  int count = 0;
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(g_strDataRoot + _T("\\Presets\\*.fvr"), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    // In a do-while loop, continue jumps to the condition, so FindNextFile still advances past the
    // folder.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ++count;
    lastName = entry.cFileName;
  } while (FindNextFile(search, &entry));
  FindClose(search);
  return count;
}

// A favourite is a file of "Presets" itself: a name that would lead out of
// the folder (a separator or "..") is not one.
bool IsFavouriteName(const CString& name) {
  // The test is strict: "..\x.fvr" and "C:x.fvr" are refused, and so is a harmless "a..b.fvr",
  // because two dots in a row are refused anywhere in the name.
  return !name.IsEmpty() && name.FindOneOf(_T("\\/:")) < 0 && name.Find(_T("..")) < 0;
}

// Takes the client and favourite of the last run as the starting choice. With keepFavourite the
// name already in g_strCurrentFavourite survives, even when the Settings row can't be read; the
// client then becomes 0.
void ReadLastChoice(bool keepFavourite) {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true) || row.IsEOF()) {
    g_nCurrentClientID = 0;
    if (!keepFavourite) g_strCurrentFavourite.Empty();
    return;
  }
  g_nCurrentClientID = row.LastClientID;
  if (!keepFavourite) g_strCurrentFavourite = row.FavouriteFileName;
}

// The favourite's choice becomes the Settings row's.
void StoreFavouriteChoice(const CRecPresetInfo& preset) {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return;
  row.Edit();
  int count = 0;
  TScreenNames names;
  // An open-display favourite whose two channel sets differ gives its open-display screens and set
  // to the review columns as well, if g_bODMultiSetting is on. The comparison ignores case, so
  // "Set1" and "SET1" count as the same set and the favourite's own review screens are used.
  if (preset.OpenSession && g_bODMultiSetting &&
      preset.ODChannelSetFileName.CompareNoCase(preset.RRChannelSetFileName) != 0) {
    ReadODScreens(preset, count, names);
    row.RRChannelSetFileName = preset.ODChannelSetFileName;
  } else {
    row.FavouriteFileName = g_strCurrentFavourite;
    ReadRRScreens(preset, count, names);
    row.RRChannelSetFileName = preset.RRChannelSetFileName;
  }
  WriteRRScreens(row, count, names);
  if (preset.OpenSession) {
    // count and names still hold the review screens here, so they are read again before the
    // open-display columns are written.
    ReadODScreens(preset, count, names);
    WriteODScreens(row, count, names);
    row.ODChannelSetFileName = preset.ODChannelSetFileName;
  } else {
    row.ScriptFileName = preset.ScriptFileName;
    row.ReviewScriptFileName = preset.ReviewScriptFileName;
  }
  row.Update();
  row.Close();
}

}  // namespace

void CFocuslineDlg::OnQuickStart() { RunQuickStart(); }

void CFocuslineDlg::RunQuickStart() {
  SessionNeeds needs;
  AudioCDDrive.Empty();
  g_bWorkingSettingsChanged = false;
  // A session started now takes every value it is given.
  acq::Acquisition().m_values.settingsFrozen = false;
  ClearSessionEventStore();
  CString lastFavourite;
  const int favourites = CountFavourites(lastFavourite);
  if (favourites == 0) {
    ShowContentMissing(m_hWnd, LoadLangString(kTextNoFavourite) + _T("\n\n") + LoadLangString(kTextFavouritesFolder),
                       g_strDataRoot + _T("\\Presets"));
    // The buttons are hidden only further down, so a start from the launcher has none to bring
    // back. The exchange also clears the flag, so a later quick start is treated as an ordinary
    // one.
    if (std::exchange(m_bStartedWithFavourite, false)) ShowLauncherButtons(true);
    return;
  }
  ShowLauncherButtons(false);
  Program().m_strCurrentScriptFile.Empty();
  Program().m_strCurrentChannelSetFile.Empty();
  g_bSessionStartPending = true;
  TakeScreenNames(0, nullptr);
  // The flag must still be set here, or the favourite named on the command line would be replaced
  // by the stored one.
  ReadLastChoice(m_bStartedWithFavourite);
  g_bSessionStartPending = false;
  // The favourite of the command line is used once; a single favourite
  // needs no choosing.
  if (favourites == 1 || m_bStartedWithFavourite) {
    // A name from the command line wins even when the folder holds just one favourite.
    if (!m_bStartedWithFavourite) g_strCurrentFavourite = lastFavourite;
    m_bStartedWithFavourite = false;
    CSelectClient client(CSelectClient::kSelectForSession, this);
    if (client.DoModal() == IDCANCEL) {
      ShowLauncherButtons(true);
      return;
    }
  } else {
    CQuickStart choice(this);
    if (choice.DoModal() != IDOK) {
      ShowLauncherButtons(true);
      return;
    }
  }
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  // The favourite and what it names may be of an earlier version: the
  // first such file asks before anything is upgraded.
  g_bSessionStartPending = true;
  bool openDisplay = false;
  // The order matters: TakeFavourite fills needs, and CheckSessionNeeds runs only when that
  // succeeded.
  if (!TakeFavourite(openDisplay, needs) || CheckSessionNeeds(*this, needs) != kNeedsMet) {
    ShowLauncherButtons(true);
    return;
  }
  OpenCheckedSession(openDisplay, needs);
}

// Takes the favourite in steps, and the first failure ends it: the file, its single record, the
// channel set, the device configuration, the temporary settings, then the screens or the script.
// Values set by earlier steps are not rolled back, so the next start has to set them anew.
bool CFocuslineDlg::TakeFavourite(bool& openDisplay, SessionNeeds& needs) {
  const CString& name = g_strCurrentFavourite;
  CADODatabase favourite;
  // The name is tested before it becomes part of a path; a refused name gets the same message as a
  // file that can't be opened.
  if (!IsFavouriteName(name) || !OpenDataFile(favourite, g_strDataRoot + _T("\\Presets\\") + name)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecPresetInfo preset(&favourite, false);
  if (!preset.OpenTable(CADORecordset::openTable, false)) return false;
  if (preset.GetRecordCount() != 1) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextRecordNotFound), MB_OK | MB_ICONWARNING);
    return false;
  }
  openDisplay = preset.OpenSession;
  // This is a reference, so the assignment below also sets the program's current channel set.
  CString& channelSet = Program().m_strCurrentChannelSetFile;
  channelSet = preset.ODChannelSetFileName;
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + channelSet, false)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + channelSet, MB_OK | MB_ICONWARNING);
    return false;
  }
  TakeDeviceConfiguration(info);
  acq::Acquisition().m_values.sessionEncoderCount = info.NumberOfEncoders;
  if (!CreateSessionSettingsTemp(m_hWnd, CString())) return false;
  // The screen check only adds to these two flags, so leftovers from the previous session must go
  // first.
  m_bSessionDvdZoom = m_bSessionHasVideo = false;
  if (openDisplay) {
    int count = 0;
    TScreenNames names;
    ReadODScreens(preset, count, names);
    // m_strScreenNames has five places, so a stored count of 7 would be cut to 5.
    TakeScreenNames(std::min(count, 5), names.data());
    if (!TakeFavouriteScreens(needs)) return false;
  } else {
    Program().m_strCurrentScriptFile = preset.ScriptFileName;
    if (!ResetWorkingProtocolFile(m_hWnd) || !FillWorkingProtocolFromScript(m_hWnd, true)) return false;
    if (!CheckFavouriteScript(needs)) return false;
  }
  if (m_bSessionHasVideo) CSelectScreens::CheckOpenGL(this);
  // Stored last, so a favourite refused by a step above leaves the Settings row alone. The needs
  // check comes later still, and failing there doesn't undo the stored choice.
  StoreFavouriteChoice(preset);
  return true;
}

bool CFocuslineDlg::TakeFavouriteScreens(SessionNeeds& needs) {
  for (const CString& name : m_strScreenNames) {
    // The first empty name ends the list; a name behind a gap would not be checked.
    if (name.IsEmpty()) break;
    // Declared inside the loop so that each screen starts from clear answers, which are then
    // merged into the needs of the whole session.
    int movies = 0, kind = 0;
    bool audioCd = false, dvd = false, stimulus = false, stimulusAudio = false, dvdZoom = false, video = false;
    if (!CCheckScreenComponents().Check(m_hWnd, name, movies, kind, audioCd, dvd, stimulus, stimulusAudio, dvdZoom,
                                        video, true))
      return false;
    needs.needsAudioCd |= audioCd;
    needs.needsDvd |= dvd;
    m_bSessionDvdZoom |= dvdZoom;
    m_bSessionHasVideo |= video;
    if (stimulus) {
      // needsSyncSensor doubles as the mark that a stimulus screen was already found, so the
      // second one ends the start.
      if (needs.needsSyncSensor) {
        ShowAppMessage(m_hWnd, LoadLangString(kTextOneStimulusScreen), MB_OK | MB_ICONWARNING);
        return false;
      }
      needs.needsSyncSensor = true;
      needs.warnDefaultAudio |= stimulusAudio;
    }
    // The first screen with movies decides the camera count; counts are not added up. Screens with
    // 0, 2 and 1 movies give 2.
    if (needs.cameraCount == 0 && movies > 0) needs.cameraCount = movies;
  }
  return true;
}

bool CFocuslineDlg::CheckFavouriteScript(SessionNeeds& needs) {
  bool checked = false;
  // Stops both when no worker could start and when the check itself answered no. The findings are
  // read only afterwards, when the worker has ended and the wait box is closed.
  if (!CheckScriptBehindWait(checked) || !checked) return false;
  const TSessionMediaNeeds& media = g_SessionMediaNeeds;
  needs.cameraCount = media.movieInstruments;
  needs.needsAudioCd = media.audioKind6;
  needs.needsDvd = media.dvdInstrument;
  needs.needsSyncSensor = media.epInstrument;
  needs.warnDefaultAudio = media.epStimulusKind;
  m_bSessionDvdZoom = media.dvdZoomSource;
  m_bSessionHasVideo = media.videoInstrument;
  return true;
}
