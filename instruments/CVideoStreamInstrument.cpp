/*
 * Plays a list of media library items in a child window and shows a picture or a text hint when
 * there is nothing to play. LoadFromDatabase reads the stored row, creates the window, drops play
 * list entries that left the library and picks the first view. StartDisplay then chooses a
 * renderer, loads the list at the bookmarked place and resumes it, and StopDisplay pauses it and
 * stores the place again. m_renderer only points at one of the two owned renderers, so it has to
 * be cleared before its target is destroyed.
 */
#include "instruments/CVideoStreamInstrument.h"

#include "RenderEngine/RenderControl.h"
#include "datafiles/FileLog.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "media/CMediaLibrary.h"
#include "media/youtube_render.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kVideoMessageTextId = 8040;
constexpr int kVideoRampTop = 1000;

// Builds the dialog template in memory and registers it under kTemplateId, the id LoadFromDatabase
// passes to Create. It must therefore run before the first window is made, which the constructor
// sees to.
void RegisterVideoStreamTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 160;
  dialog.cy = 120;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVideoStreamInstrument::kTemplateId), std::move(dialog));
}

}  // namespace

// Only the recipes are set here. MakeRenderers calls the two makers later, once the parent has a
// window that the renderers can be children of.
VideoStreamParts VideoStreamParts::Program() {
  VideoStreamParts parts;
  parts.makeMediaRenderer = [](CWnd* parent, const CRect& rect) -> std::unique_ptr<qz::render_interface> {
    auto render = std::make_unique<qz::Render_control>();
    render->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, rect, parent, 0);
    return render;
  };
  parts.makeWebRenderer = [](CWnd* parent, const CRect& rect) -> std::unique_ptr<qz::render_interface> {
    return std::make_unique<qz::youtube_render>(parent, rect.left, rect.top, rect.right, rect.bottom);
  };
  // A lambda without a declared return type returns by value, so a plain return would copy the
  // library and leave the caller's reference dangling. std::ref keeps it a reference to the one
  // instance.
  parts.library = [] { return std::ref(CMediaLibrary::Instance()); };
  return parts;
}

// One changeable set shared by the whole program, built at the first call. The constructor copies
// it, so a change here reaches instruments made afterwards and not those that already exist.
VideoStreamParts& CVideoStreamInstrument::Parts() {
  static VideoStreamParts parts = VideoStreamParts::Program();
  return parts;
}

CVideoStreamInstrument::CVideoStreamInstrument(CScreen* host) : CInstrument(kTemplateId, host), m_parts(Parts()) {
  // A function-local static is initialised once, so the template is registered with the first
  // instrument and not again. The comma expression just gives the static a value to hold.
  static const bool registered = (RegisterVideoStreamTemplate(), true);
  (void)registered;
  // The path is fixed here from the client the screen has now: client 7 gets the bookmarks file in
  // Clients\7 below the data root.
  m_bookmarksPath.Format(u"%s\\Clients\\%d\\video_bookmarks.json", g_strDataRoot.GetString(), host->GetClientID());
  for (CTimeRamp& ramp : m_ramps) {
    ramp.m_nMinimum = 0;
    ramp.m_nMaximum = kVideoRampTop;
  }
  // Gives the ramps valid times from the default of one second each, before any row has been
  // loaded.
  SetRampTimes();
}

// The ramps stop before the renderers go. The web view is closed while its object still exists;
// the cast gives null for a missing renderer or one of another class, and the call is then
// skipped. m_renderer is cleared first because it owns nothing and would dangle.
CVideoStreamInstrument::~CVideoStreamInstrument() {
  for (CTimeRamp& ramp : m_ramps) ramp.Stop();
  if (auto* web = dynamic_cast<qz::youtube_render*>(m_webRenderer.get())) web->CloseView();
  m_renderer = nullptr;
  m_webRenderer.reset();
  m_mediaRenderer.reset();
}

CMediaLibrary& CVideoStreamInstrument::Library() const { return m_parts.library(); }

// ---- Windows ----

BOOL CVideoStreamInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  const COLORREF screenColor = m_screen->m_backgroundColor;
  // Each child is made only while it has no window, so running this again leaves existing children
  // as they are.
  if (!m_placeMat.m_hWnd) {
    m_placeMat.m_bCaptionDrag = IsDesignMode();
    m_placeMat.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, client, this, kPlaceMatId);
    m_placeMat.SetBackColor(screenColor);
    m_placeMat.SetDrawMode(CPictureCtrlEx::drawFit);
    m_placeMat.SetReservedMode(0);
    m_placeMat.m_Picture.LoadFromFile(g_strAppFolder + u"\\Resources\\VideoStreamPlaceMat.bmp");
  }
  MakeRenderers();
  if (!m_messageText.m_hWnd) {
    m_messageText.Create(WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL |
                             ES_MULTILINE | ES_CENTER,
                         client, this, kVideoMessageTextId);
    m_backgroundColor = screenColor;
    m_messageText.SetBkColor(screenColor);
    m_messageText.SetTextColor(ContrastColor(screenColor));
    LOGFONT font{};
    // A negative height asks for the height of the characters themselves, 21 units, instead of
    // that of the whole text cell.
    font.lfHeight = -21;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    // string_view::copy writes no terminating zero; the name ends properly because the LOGFONT was
    // zeroed above.
    std::u16string_view face = u"Arial";
    face.copy(font.lfFaceName, face.size());
    m_messageText.SetLogFont(&font);
  }
  m_windowsCreated = true;
  m_initialised = true;
  return TRUE;
}

// Makes whichever renderer is missing, so it also replaces the web renderer that DestroyWindow
// released. An empty maker leaves its pointer null, which the rest of the class checks before use.
void CVideoStreamInstrument::MakeRenderers() {
  CRect client;
  GetClientRect(&client);
  const COLORREF screenColor = m_screen->m_backgroundColor;
  if (!m_webRenderer && m_parts.makeWebRenderer) {
    m_webRenderer = m_parts.makeWebRenderer(this, client);
    if (m_webRenderer && m_webRenderer->m_hWnd) m_webRenderer->MoveWindow(client, TRUE);
    if (m_webRenderer) m_webRenderer->SetBackgroundColour(screenColor);
  }
  if (!m_mediaRenderer && m_parts.makeMediaRenderer) {
    m_mediaRenderer = m_parts.makeMediaRenderer(this, client);
    if (m_mediaRenderer && m_mediaRenderer->m_hWnd) m_mediaRenderer->MoveWindow(client, TRUE);
    if (m_mediaRenderer) m_mediaRenderer->SetBackgroundColour(screenColor);
  }
}

BOOL CVideoStreamInstrument::DestroyWindow() {
  if (auto* web = dynamic_cast<qz::youtube_render*>(m_webRenderer.get())) web->CloseView();
  // The comparison has to come before the reset: afterwards get() returns null and m_renderer
  // would keep pointing at the destroyed object. A selected media renderer stays selected.
  if (m_renderer == m_webRenderer.get()) m_renderer = nullptr;
  m_webRenderer.reset();
  return CInstrument::DestroyWindow();
}

// Accepts a null or windowless child and then does nothing, which lets the Show methods pass
// m_renderer without a check of their own.
void CVideoStreamInstrument::FillClientArea(CWnd* child) {
  if (!child || !child->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  ::SetParent(child->m_hWnd, m_hWnd);
  child->MoveWindow(client, TRUE);
  child->ShowWindow(SW_SHOW);
  child->Invalidate(TRUE);
}

void CVideoStreamInstrument::HideChild(CWnd* child) {
  if (child && child->m_hWnd) child->ShowWindow(SW_HIDE);
}

void CVideoStreamInstrument::ShowMessage() {
  HideChild(m_webRenderer.get());
  HideChild(m_mediaRenderer.get());
  HideChild(&m_placeMat);
  FillClientArea(&m_messageText);
}

void CVideoStreamInstrument::ShowPlaceMat() {
  HideChild(m_webRenderer.get());
  HideChild(m_mediaRenderer.get());
  HideChild(&m_messageText);
  FillClientArea(&m_placeMat);
}

// Hides just the place mat and the message. It relies on ShowPlaceMat or ShowMessage having hidden
// both renderers earlier.
void CVideoStreamInstrument::ShowRenderer() {
  HideChild(&m_placeMat);
  HideChild(&m_messageText);
  FillClientArea(m_renderer);
}

void CVideoStreamInstrument::ShowHint(bool libraryEmpty) {
  const CString text = libraryEmpty ? LoadLangString(6330) : LoadLangString(6293) + u" " + LoadLangString(6303);
  m_messageText.SetWindowText(text);
  ShowMessage();
}

// Brings all children to m_backgroundColor, so that field must be set first. The text colour is
// worked out again from the background to keep the message readable.
void CVideoStreamInstrument::ApplyBackgroundColor() {
  m_placeMat.SetBackColor(m_backgroundColor);
  if (m_webRenderer) m_webRenderer->SetBackgroundColour(m_backgroundColor);
  if (m_mediaRenderer) m_mediaRenderer->SetBackgroundColour(m_backgroundColor);
  m_messageText.SetBkColor(m_backgroundColor);
  m_messageText.SetTextColor(ContrastColor(m_backgroundColor));
}

void CVideoStreamInstrument::ActivateVideoWindow() {
  if (!m_messageText.m_hWnd) return;
  // A start of -1 removes the selection in an edit control; with the caret hidden too, the message
  // looks like plain text.
  m_messageText.SetSel(-1, -1);
  m_messageText.HideCaret();
}

// ---- Loading and saving ----

int CVideoStreamInstrument::LoadFromDatabase(int controlId) {
  CRecVideoInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  // Any result other than kLoaded goes back to the caller unchanged, before a field or window has
  // been touched.
  if (found != kLoaded) return found;
  m_rowStored = true;
  ReadRow(row);
  CheckChannels();
  // In check mode the channel check is all that is wanted, so no window is made and the flags,
  // times and play list stay unread.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_actions[kSize].flag = row.SizeAction;
  m_actions[kTunnel].flag = row.TunnelVisionAction;
  m_actions[kVolume].flag = row.LowVolume;
  m_actions[kPlayback].flag = row.PausePlay;
  m_actions[kBlur].flag = row.BlurAction;
  m_actions[kPixelation].flag = row.PixelationAction;
  // This list follows the Ramp enum, which differs from the Action order used for m_actions.
  // Swapping two values would give a ramp another effect's time.
  m_transitionTimes = {row.PixelationTransitionTime, row.TunnelVisionTransitionTime, row.BlurTransitionTime,
                       row.SizeTransitionTime};
  m_lowVolume = row.LowVolumeValue;
  m_highVolume = row.HighVolumeValue;
  // Has to follow Create, because OnInitDialog sets m_backgroundColor to the screen's colour and
  // would overwrite the stored one.
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  ApplyBackgroundColor();
  CheckPlaylist(row);
  const CString fileName = row.FileName;
  // Read after CheckPlaylist, which may just have emptied the name. A text containing an empty
  // pair of brackets also counts as no play list.
  const bool present = !fileName.IsEmpty() && fileName.Find(u"[]") < 0;
  const bool allMissing = !present || AllEntriesMissing();
  const bool libraryFilled = !Library().GetItems().empty();
  // The place mat needs a filled library and at least one playable entry, except in review, where
  // it shows regardless. With five library items and a list whose one entry was removed, the name
  // is now empty and the hint shows.
  if ((libraryFilled && present && !allMissing) || InReviewSession())
    ShowPlaceMat();
  else
    ShowHint(!libraryFilled);
  // Makes the next StartDisplay load the new list into the renderer instead of resuming an old
  // one.
  m_playlistLoaded = false;
  SetRampTimes();
  return kLoaded;
}

// The three arrays follow the Action enum, because the loop uses the enum value as index; a new
// action needs its column at the same place in each. Flags, times and volumes are read by
// LoadFromDatabase, after its check-mode exit.
void CVideoStreamInstrument::ReadRow(const CRecVideoInstrument& row) {
  const short channels[kActionCount] = {row.ChannelSizeNumber,  row.ChannelTunnelVisionNumber,
                                        row.ChannelVolumeNumber, row.ChannelPlayNumber,
                                        row.ChannelBlurNumber,   row.ChannelPixelationNumber};
  const CString descriptions[kActionCount] = {row.ChannelSizeDescription,  row.ChannelTunnelVisionDescription,
                                              row.ChannelVolumeDescription, row.ChannelPlayDescription,
                                              row.ChannelBlurDescription,   row.ChannelPixelationDescription};
  const BYTE sources[kActionCount] = {row.SizeActionSource,  row.TunnelVisionActionSource, row.VolumeActionSource,
                                      row.PlayActionSource,  row.BlurActionSource,         row.PixelationActionSource};
  for (int i = 0; i < kActionCount; ++i) {
    m_actions[i].channel = channels[i];
    m_actions[i].description = descriptions[i];
    m_actions[i].source = sources[i];
  }
  m_inhibitBy = row.InhibitBy;
  m_inhibitByControlId = row.InhibitByControlID;
  m_inhibitByChannel = row.InhibitByChannel;
}

void CVideoStreamInstrument::CheckChannels() {
  CheckBooleanChannels(*m_screen, m_actions, m_inhibitByChannel, m_inhibitByControlId, m_inhibitBy);
}

// Entries that left the library leave the stored play list; a list of one
// such entry becomes no list at all.
void CVideoStreamInstrument::CheckPlaylist(CRecVideoInstrument& row) {
  const CString stored = row.FileName;
  std::vector<CString> ids = ParsePlaylistText(stored);
  CMediaLibrary& library = Library();
  // The rescan comes before the lookups, as the entries are judged by what the library holds after
  // it.
  library.Rescan();
  library.EndRescan();
  CString text = stored;
  // Goes backwards so that an erase does not shift entries still to be visited. For a, b, c with b
  // gone, c is kept, b is erased and a is still at index 0.
  for (int i = static_cast<int>(ids.size()) - 1; i >= 0; --i) {
    bool found = false;
    library.GetItem(ids[i], found);
    if (found) continue;
    // Also reached when every entry of a longer list is gone: with a and b both missing, b is
    // erased first, a is then the last one, and the text becomes empty.
    if (ids.size() == 1) {
      text.Empty();
      ids.clear();
      break;
    }
    ids.erase(ids.begin() + i);
    text = BuildPlaylistText(ids);
  }
  // The row is written only if an entry was dropped, so an ordinary load leaves the database
  // alone.
  if (text != stored) {
    row.Edit();
    row.FileName = text;
    row.Update();
  }
  m_playlist = ParsePlaylistText(text);
}

// An empty play list gives true, since the loop finds nothing; callers treat it like a list whose
// entries have all gone.
bool CVideoStreamInstrument::AllEntriesMissing() const {
  CMediaLibrary& library = Library();
  for (const CString& id : m_playlist) {
    bool found = false;
    library.GetItem(id, found);
    if (found) return false;
  }
  return true;
}

// Turns seconds into milliseconds and must run again after m_transitionTimes changes. A time of 2
// gives 2000, and 0 gives 1, so no ramp gets a length of zero.
void CVideoStreamInstrument::SetRampTimes() {
  for (int i = 0; i < kRampCount; ++i) {
    const int milliseconds = m_transitionTimes[i] * 1000;
    m_ramps[i].m_nRampTime = milliseconds == 0 ? 1 : milliseconds;
  }
}

// The counterpart of ReadRow and LoadFromDatabase: a column added there is lost on saving unless
// it is added here. FileName is left out on purpose of the split: CheckPlaylist and StorePlaylist
// write it, so saving settings does not disturb the play list.
void CVideoStreamInstrument::WriteRow(CRecVideoInstrument& row) const {
  row.ChannelSizeNumber = short(m_actions[kSize].channel);
  row.ChannelTunnelVisionNumber = short(m_actions[kTunnel].channel);
  row.ChannelVolumeNumber = short(m_actions[kVolume].channel);
  row.ChannelPlayNumber = short(m_actions[kPlayback].channel);
  row.ChannelBlurNumber = short(m_actions[kBlur].channel);
  row.ChannelPixelationNumber = short(m_actions[kPixelation].channel);
  row.ChannelSizeDescription = m_actions[kSize].description;
  row.ChannelTunnelVisionDescription = m_actions[kTunnel].description;
  row.ChannelVolumeDescription = m_actions[kVolume].description;
  row.ChannelPlayDescription = m_actions[kPlayback].description;
  row.ChannelBlurDescription = m_actions[kBlur].description;
  row.ChannelPixelationDescription = m_actions[kPixelation].description;
  row.SizeActionSource = BYTE(m_actions[kSize].source);
  row.TunnelVisionActionSource = BYTE(m_actions[kTunnel].source);
  row.VolumeActionSource = BYTE(m_actions[kVolume].source);
  row.PlayActionSource = BYTE(m_actions[kPlayback].source);
  row.BlurActionSource = BYTE(m_actions[kBlur].source);
  row.PixelationActionSource = BYTE(m_actions[kPixelation].source);
  row.SizeAction = m_actions[kSize].flag;
  row.TunnelVisionAction = m_actions[kTunnel].flag;
  row.LowVolume = m_actions[kVolume].flag;
  row.PausePlay = m_actions[kPlayback].flag;
  row.BlurAction = m_actions[kBlur].flag;
  row.PixelationAction = m_actions[kPixelation].flag;
  row.PixelationTransitionTime = m_transitionTimes[kPixelationRamp];
  row.TunnelVisionTransitionTime = m_transitionTimes[kTunnelRamp];
  row.BlurTransitionTime = m_transitionTimes[kBlurRamp];
  row.SizeTransitionTime = m_transitionTimes[kSizeRamp];
  row.HighVolumeValue = m_highVolume;
  row.LowVolumeValue = m_lowVolume;
  row.InhibitBy = m_inhibitBy;
  row.InhibitByControlID = short(m_inhibitByControlId);
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.InhibitByChannel = m_inhibitByChannel;
}

bool CVideoStreamInstrument::SaveSettings() {
  CRecVideoInstrument row(&m_screen->ScreenDatabase());
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  WriteRow(row);
  // Set only after a successful update, so that the next save edits the row just added and does
  // not add another.
  if (row.Update()) m_rowStored = true;
  row.Close();
  return true;
}

// Writes the play list column alone. It edits an existing row and gives up when that cannot be
// opened, whereas SaveSettings can add one.
bool CVideoStreamInstrument::StorePlaylist() {
  CRecVideoInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenOwnRowForWriting(row, *this, MB_ICONWARNING);
  if (found != kLoaded) return false;
  row.Edit();
  row.FileName = BuildPlaylistText(m_playlist);
  row.Update();
  row.Close();
  return true;
}

// ---- Renderers and bookmarks ----

bool CVideoStreamInstrument::SelectRenderer() {
  // With nothing to play the earlier choice in m_renderer stays, and callers must still check it
  // for null.
  if (m_playlist.empty()) return false;
  CMediaLibrary& library = Library();
  bool web = true;
  for (const CString& id : m_playlist) {
    bool found = false;
    const TMediaItem entry = library.GetItem(id, found);
    // One local file or link is enough to send the whole list to the media renderer. Entries no
    // longer in the library have no say, so a list made up of them alone selects the web renderer.
    if (found && entry.type != kMediaWebVideo) web = false;
  }
  m_renderer = web ? m_webRenderer.get() : m_mediaRenderer.get();
  return web;
}

// The web renderer counts positions in milliseconds, the media renderer in seconds. WriteBookmark
// stores this unit with the position, so that a bookmark can be converted if the list is later
// played by the other renderer.
PositionUnit CVideoStreamInstrument::RendererUnit() const {
  if (!m_renderer) return PositionUnit::kUnknown;
  return m_renderer == m_webRenderer.get() ? PositionUnit::kMilliseconds : PositionUnit::kSeconds;
}

void CVideoStreamInstrument::LoadPlaylistIntoRenderer() {
  SelectRenderer();
  if (!m_renderer) return;
  // The renderer is created, stopped and emptied before the entries are opened, so that they do
  // not join those of an earlier list.
  m_renderer->CreateRenderer();
  m_renderer->Stop();
  m_renderer->Close();
  m_renderer->SetBackgroundColour(m_backgroundColor);
  CMediaLibrary& library = Library();
  for (const CString& id : m_playlist) {
    bool found = false;
    const TMediaItem entry = library.GetItem(id, found);
    if (found) m_renderer->Open(std::u16string(entry.GetPath().GetString()));
  }
  // Without a bookmark, or with one whose video is no longer in the list, playing starts at the
  // first entry from its beginning.
  int index = 0;
  float start = 0.0f;
  VideoBookmark bookmark;
  if (ReadBookmark(bookmark)) {
    // The bookmark is matched by media id and not by place, so it still works after the list was
    // reordered. If an id occurs twice, the first one is taken.
    for (size_t i = 0; i < m_playlist.size(); ++i) {
      if (m_playlist[i] != bookmark.mediaId) continue;
      index = static_cast<int>(i);
      start = PositionInUnit(bookmark, RendererUnit());
      break;
    }
  }
  if (!m_playlist.empty()) {
    // A link cannot seek: it starts from its beginning.
    bool found = false;
    const TMediaItem entry = library.GetItem(m_playlist[index], found);
    if (found && entry.type == kMediaLink) start = 0.0f;
  }
  m_renderer->Play(index, start);
  m_playlistLoaded = true;
}

bool CVideoStreamInstrument::ReadBookmark(VideoBookmark& bookmark) {
  const VideoBookmarkKey key{m_screen->GetChannelSetName(), m_screen->GetScreenName(), m_controlId};
  return ReadVideoBookmark(m_bookmarksPath, key, bookmark);
}

bool CVideoStreamInstrument::WriteBookmark(const CString& mediaId, float position) {
  const VideoBookmarkKey key{m_screen->GetChannelSetName(), m_screen->GetScreenName(), m_controlId};
  return WriteVideoBookmark(m_bookmarksPath, key, VideoBookmark{mediaId, position, RendererUnit()});
}

// Must run while m_renderer and m_playlist still belong together, because the renderer's index is
// looked up in the list. An index outside the list stores nothing and the earlier bookmark
// remains.
void CVideoStreamInstrument::StoreBookmark() {
  if (!m_renderer) return;
  const float position = m_renderer->GetPosition();
  const int index = m_renderer->GetCurrentIndex();
  if (index >= 0 && index < static_cast<int>(m_playlist.size())) WriteBookmark(m_playlist[index], position);
}

// ---- Lifecycle ----

void CVideoStreamInstrument::StartDisplay() {
  FILE_LOG(logINFO) << "Start";
  // The web renderer gets its list before CreateRenderer is called here, the media renderer after
  // it. In both branches a missing renderer or a display that already runs ends the start.
  if (SelectRenderer()) {
    if (!m_playlistLoaded) LoadPlaylistIntoRenderer();
    if (!m_renderer || m_running) return;
    m_renderer->CreateRenderer();
  } else {
    if (!m_renderer || m_running) return;
    m_renderer->CreateRenderer();
    if (!m_playlistLoaded) LoadPlaylistIntoRenderer();
  }
  ShowRenderer();
  // The other instrument is looked up on starting and then kept. This applies only when the
  // inhibition comes from an instrument and not from a channel.
  if (!m_inhibitByChannel && !m_inhibitingInstrument && m_inhibitByControlId > 0)
    m_inhibitingInstrument = m_screen->FindInstrument(-1, m_inhibitByControlId, true);
  // If resuming throws, the place mat covers the picture, but the display still counts as running,
  // so StopDisplay will do its full work later.
  try {
    m_renderer->Resume();
  } catch (...) {
    ShowPlaceMat();
  }
  m_running = true;
}

void CVideoStreamInstrument::StopDisplay() {
  FILE_LOG(logINFO) << "Stop";
  if (!m_renderer || !m_running) return;
  FILE_LOG(logINFO) << "Stop 2";
  // Pausing and not closing keeps the list loaded for the next start, and StoreBookmark below can
  // still ask the renderer for its position and index.
  m_renderer->Pause();
  ShowPlaceMat();
  for (CTimeRamp& ramp : m_ramps) ramp.Stop();
  ResetInhibition();
  Invalidate(TRUE);
  UpdateWindow();
  StoreBookmark();
  m_running = false;
  m_aboveSequenceFinished = true;
}

// The ramps are paused, not stopped, so that ResumeDisplay can carry on with them. Forgetting the
// inhibition state makes it count as not known.
void CVideoStreamInstrument::PauseDisplay() {
  if (!m_renderer || !m_running || m_paused) return;
  for (CTimeRamp& ramp : m_ramps) ramp.Pause();
  ResetInhibition();
  m_renderer->Pause();
  m_paused = true;
}

void CVideoStreamInstrument::ResumeDisplay() {
  if (!m_renderer || !m_paused) return;
  m_paused = false;
  // While the inhibition holds, the video stays paused although the pause itself is over; the
  // ramps go on in either case.
  if (!IsInhibited()) m_renderer->Resume();
  for (CTimeRamp& ramp : m_ramps) ramp.Resume();
  ResetInhibition();
}

void CVideoStreamInstrument::ResetDisplay() {
  if (!m_renderer || !m_running || InReviewSession()) return;
  for (CTimeRamp& ramp : m_ramps) ramp.ResetValue();
  m_renderer->Invalidate(TRUE);
  Invalidate(TRUE);
  UpdateWindow();
}

void CVideoStreamInstrument::OnScreenMoved() {
  if (m_running && m_renderer) m_renderer->Invalidate(TRUE);
}

void CVideoStreamInstrument::ActivateAfterConversion() {
  // With an empty library there would be nothing to choose from, so the selection command is not
  // opened.
  if (!Library().GetItems().empty()) OnEditVideoSelections();
}

void CVideoStreamInstrument::RefreshAfterStorageEdit() {
  // A list that is empty or has lost all its entries shows the hint too; the text differs
  // according to whether the library holds anything.
  const bool libraryEmpty = Library().GetItems().empty();
  if (libraryEmpty || AllEntriesMissing())
    ShowHint(libraryEmpty);
  else
    ShowPlaceMat();
}
