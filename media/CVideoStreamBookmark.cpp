/*
 * Runs a dialog that plays a play list's entries so that a video and a position in it can be
 * chosen as a bookmark. OnInitDialog settles on one of two modes: YouTube lists play in a web page
 * view under a hand-made control bar, while other lists play in m_player. Selecting a row leads
 * through OnVideoSelected to PlayEntry. The page reports back through OnPageMessage, which keeps
 * m_position, m_playing, m_cued and the bar up to date. OnOK leaves the chosen id and position in
 * m_mediaId and m_position.
 */
#include "CVideoStreamBookmark.h"

#include "ExtractVideoId.h"
#include "WebpaneLibrary.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/Message.h"

namespace {

constexpr int kBarHeight = 30;

void RegisterBookmarkTemplate() {
  using win32::DialogItemTemplate;
  using B = CVideoStreamBookmark;
  win32::DialogTemplate dialog;
  dialog.cx = 470;
  dialog.cy = 230;
  // The playlist frame stays hidden, as only its rectangle is used, to place the list. The button
  // captions are filled in by OnInitDialog from the language texts.
  dialog.items = {
      DialogItemTemplate{B::kPlayerArea, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 7, 7, 300, 195},
      DialogItemTemplate{B::kPlaylistFrame, u"Static", u"", SS_BLACKFRAME, 0, 314, 7, 149, 195},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 350, 209, 52, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 411, 209, 52, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(B::IDD), std::move(dialog));
}

// Turns whole seconds into hours, minutes and seconds: 3725 gives 01:02:05.
CString ClockText(int seconds) {
  CString text;
  text.Format(u"%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoStreamBookmark, CDialog)
  ON_BN_CLICKED(CVideoStreamBookmark::kPlayButton, &CVideoStreamBookmark::OnPlayButton)
  ON_WM_HSCROLL()
  ON_MESSAGE(CVideoStreamBookmark::kPageMessage, &CVideoStreamBookmark::OnPageMessage)
END_MESSAGE_MAP()

CVideoStreamBookmark::CVideoStreamBookmark(CWnd* parent, CMediaLibrary* library)
    : CDialog(IDD, parent), m_library(library), m_list(library) {
  // The static initialiser registers the template once, however many dialogs are made, and does so
  // before a dialog can be created from it.
  static const bool registered = (RegisterBookmarkTemplate(), true);
  (void)registered;
}

// The view still exists here when the dialog closed without OnOK, which deletes it and sets m_view
// to null.
CVideoStreamBookmark::~CVideoStreamBookmark() {
  if (m_view) WebpaneExports().QZR_YT_Delete(m_view);
}

CMediaLibrary& CVideoStreamBookmark::Library() const {
  return m_library ? *m_library : CMediaLibrary::Instance();
}

BOOL CVideoStreamBookmark::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect place;
  GetDlgItem(kPlaylistFrame)->GetWindowRect(&place);
  ScreenToClient(&place);
  m_list.SetOwner(this);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, place, this, true, kPlaylistFrame + 1);
  m_list.LoadPlaylist(m_playlist);
  // Selecting the bookmarked row must not start playback from zero through OnVideoSelected. The
  // flag holds that off, and PlayEntry is called further down, once the player exists.
  m_loading = true;
  m_list.SelectById(m_mediaId);
  m_loading = false;

  TMediaItem entry;
  bool found = false;
  // An id that is not in this play list leaves found false, so nothing starts playing by itself.
  for (const CString& id : m_playlist)
    if (id == m_mediaId) entry = Library().GetItem(id, found);
  if (!m_playlist.empty()) {
    // Without a bookmark in the list the kind of the list's entries decides
    // the mode: a play list never mixes YouTube links with others.
    bool first = false;
    const TMediaItem head = Library().GetItem(m_playlist.front(), first);
    m_youTube = found ? entry.type == kMediaWebVideo : first && head.type == kMediaWebVideo;
    const PositionUnit unit = m_youTube ? PositionUnit::kMilliseconds : PositionUnit::kSeconds;
    // The conversion needs the old unit, so m_positionUnit is replaced only afterwards. A bookmark
    // at 90 seconds becomes 90000 in a YouTube list.
    m_position = PositionInUnit(VideoBookmark{m_mediaId, m_position, m_positionUnit}, unit);
    m_positionUnit = unit;
    if (m_youTube) {
      CreatePage();
    } else {
      CWnd* area = GetDlgItem(kPlayerArea);
      CRect inside;
      area->GetClientRect(&inside);
      m_player.CreateEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, inside, area, kPlayerId);
      m_player.SetBackgroundColour(m_backgroundColor);
    }
  }
  if (found && !entry.path.IsEmpty()) PlayEntry(entry, m_position);
  SetWindowText(LoadLangString(6319));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

// Shortens the player area to make room for the bar, then fills what is left with the page. The
// page's size is therefore read after the move.
void CVideoStreamBookmark::CreatePage() {
  CWnd* area = GetDlgItem(kPlayerArea);
  CRect rect;
  area->GetWindowRect(&rect);
  ScreenToClient(&rect);
  rect.bottom -= kBarHeight;
  area->MoveWindow(rect, TRUE);
  CreateControlBar(rect);
  CRect client;
  area->GetClientRect(&client);
  const WebpaneLibrary& webpane = WebpaneExports();
  // The page gets this dialog's window handle and message number, by which its events reach
  // OnPageMessage.
  webpane.QZR_YT_Create(area->m_hWnd, &m_view, 0, reinterpret_cast<int64_t>(m_hWnd), kPageMessage);
  webpane.QZR_YT_Init(m_view, 0, 0, client.Width(), client.Height(), g_strAppFolder + u"\\yt_template.html");
  webpane.QZR_YT_SetVisible(m_view, TRUE);
}

// Lays out the button, position, slider and duration just below the shortened area. They start
// disabled, and the first progress report with a known duration enables them.
void CVideoStreamBookmark::CreateControlBar(const CRect& area) {
  const int x = area.left;
  const int y = area.bottom;
  const int w = area.Width();
  m_button.Create(u">", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, CRect(x + 4, y + 4, x + 28, y + 28),
                  this, kPlayButton);
  m_positionText.Create(u"00:00:00", WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_RIGHT,
                        CRect(x + 32, y + 12, x + 102, y + 36), this, kPositionLabel);
  const int sliderRight = x + 106 + (w - (x + 106) - 78);
  m_slider.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(x + 106, y + 4, sliderRight, y + 28), this, kSeekSlider);
  m_durationText.Create(u"00:00:00", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                        CRect(sliderRight + 9, y + 12, sliderRight + 79, y + 36), this, kDurationLabel);
}

void CVideoStreamBookmark::PlayEntry(const TMediaItem& entry, float position) {
  if (entry.type == kMediaWebVideo) {
    const CString id = ExtractVideoId(entry.path);
    if (id.IsEmpty() || !m_view) return;
    // Cleared before the video is added, so that an earlier video's cue cannot end the wait.
    // OnPageMessage sets it while the messages are being pumped.
    m_cued = false;
    const WebpaneLibrary& webpane = WebpaneExports();
    webpane.QZR_YT_AddVideo(m_view, id);
    // A page that never reports the video cued must not hold the dialog.
    win32::PumpMessagesUntil([this] { return m_cued; }, kCueWaitMs);
    webpane.QZR_YT_PlayVideo(m_view);
    webpane.QZR_YT_SetVolume(m_view, 100);
    return;
  }
  // The player window is made only for lists that are not YouTube lists.
  if (!m_player.m_hWnd) return;
  const bool link = entry.type == kMediaLink;
  // A link cannot seek: it plays from its start, and its slider stays put.
  m_player.slider.EnableWindow(!link);
  m_player.Close();
  m_player.Open(std::u16string(entry.path.GetString()));
  m_player.Play(0, link ? 0.0f : position);
}

void CVideoStreamBookmark::OnVideoSelected(CVideoList*, const TMediaItem& entry) {
  if (!m_loading) PlayEntry(entry, 0.0f);
}

void CVideoStreamBookmark::OnPlayButton() {
  if (!m_view) return;
  // Only the request is sent here. m_playing and the button's caption change when the page reports
  // its new state.
  if (m_playing)
    WebpaneExports().QZR_YT_PauseVideo(m_view);
  else
    WebpaneExports().QZR_YT_PlayVideo(m_view);
}

void CVideoStreamBookmark::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // Scroll messages from other bars are ignored. The slider's range is in seconds, so its position
  // is passed on in seconds.
  if (!m_view || !bar || bar->m_hWnd != m_slider.m_hWnd) return;
  WebpaneExports().QZR_YT_SetPosition(m_view, static_cast<float>(m_slider.GetPos()));
}

// Progress reports often repeat the same text, and skipping those saves needless repainting.
void CVideoStreamBookmark::SetTextIfChanged(CWnd& window, const CString& text) {
  CString current;
  window.GetWindowText(current);
  if (current.CompareNoCase(text) != 0) window.SetWindowText(text);
}

LRESULT CVideoStreamBookmark::OnPageMessage(WPARAM event, LPARAM data) {
  switch (static_cast<int>(event)) {
    case kPagePlaying:
      m_playing = true;
      if (m_button.m_hWnd) m_button.SetWindowText(u"||");
      break;
    case kPagePaused:
      m_playing = false;
      if (m_button.m_hWnd) m_button.SetWindowText(u">");
      break;
    case kPageCued: m_cued = true; break;
    case kPageProgress: {
      // Both values are whole seconds packed into the low 32 bits, duration above position. For
      // 0x00F0003C the duration is 240 and the position 60, so m_position becomes 60000
      // milliseconds and the labels show 00:04:00 and 00:01:00. Sixteen bits hold at most 65535
      // seconds, or 18:12:15.
      const int duration = static_cast<int>((static_cast<DWORD>(data) >> 16) & 0xFFFF);
      const int position = static_cast<int>(static_cast<DWORD>(data) & 0xFFFF);
      m_position = static_cast<float>(position) * 1000.0f;
      if (!m_slider.m_hWnd) break;
      // A duration of zero means the length is not known yet, so the controls stay disabled and
      // the slider has no range to move in.
      if (duration != 0 && !m_slider.IsWindowEnabled()) {
        for (CWnd* item : {static_cast<CWnd*>(&m_slider), static_cast<CWnd*>(&m_button),
                           static_cast<CWnd*>(&m_positionText), static_cast<CWnd*>(&m_durationText)})
          item->EnableWindow(TRUE);
        m_slider.SetRange(0, duration);
      }
      if (m_slider.IsWindowEnabled()) m_slider.SetPos(position);
      SetTextIfChanged(m_durationText, ClockText(duration));
      SetTextIfChanged(m_positionText, ClockText(position));
      break;
    }
    default: break;
  }
  return 0;
}

void CVideoStreamBookmark::OnOK() {
  // In YouTube mode m_position already holds the last progress report, so the page can be deleted
  // at once. Setting m_view to null keeps the destructor from deleting it again.
  if (m_youTube) {
    if (m_view) {
      WebpaneExports().QZR_YT_PauseVideo(m_view);
      WebpaneExports().QZR_YT_Delete(m_view);
      m_view = nullptr;
    }
  } else {
    // Read before Stop, so that it is the position at the moment of OK.
    m_position = m_player.m_hWnd ? m_player.GetPosition() : 0.0f;
    if (m_player.m_hWnd) m_player.Stop();
  }
  const std::vector<TMediaItem> selected = m_list.GetSelectedEntries();
  // With no row selected the former bookmark id is kept; with several, the first one counts.
  if (!selected.empty()) m_mediaId = selected.front().id;
  EndDialog(IDOK);
}
