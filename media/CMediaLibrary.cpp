/*
 * Keeps a map of media entries in step with one meta file per entry, and feeds entries that still
 * need a thumbnail to a background dispatcher thread. Rescan builds the map from disk and fills
 * the job queue; adding and updating change map and file together under the items lock, then queue
 * and notify once it is released. Entries, jobs, windows, unanswered copies and the stop signal
 * have a lock each, and no method here takes one of them while holding another. The dispatcher
 * owns a shared pointer to the catalogue, so Stop can give up waiting without pulling the object
 * from under it.
 */
#include "CMediaLibrary.h"

#include <algorithm>

#include "MediaPlaceholders.h"
#include "ThumbnailGenerator.h"
#include "ThumbnailPlayer.h"
#include "datafiles/Base64.h"
#include "datafiles/Folders.h"
#include "mfc/CWnd.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/KernelObject.h"
#include "win32/Message.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Wait.h"
#include "win32/WinError.h"
#include "win32/Window.h"

namespace {

// How long a notice may wait for a list window's thread: a worker must not
// hang on a user-interface thread that is itself waiting for the workers.
constexpr UINT kNoticeWaitMs = 5000;
// How long program exit waits for the thumbnail threads.
constexpr DWORD kExitWaitMs = 5000;

bool IsHexDigit(TCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The 36-character UUID text 8-4-4-4-12.
bool IsUuidText(const CString& text) {
  // Checked first, so that the loop can index 36 characters without running past the end.
  if (text.GetLength() != 36) return false;
  for (int i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != u'-' : !IsHexDigit(text[i])) return false;
  }
  return true;
}

// The names of the files (not folders) in folder matching pattern, in the
// listing's order.
std::vector<CString> FilesIn(const CString& folder, LPCTSTR pattern) {
  std::vector<CString> names;
  WIN32_FIND_DATA found{};
  // The pattern is appended as it stands, so folder must end in a backslash.
  HANDLE search = FindFirstFile(folder + pattern, &found);
  // No match and a failed search look alike here: both give an empty list, and there is no handle
  // to close.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
  } while (FindNextFile(search, &found));
  FindClose(search);
  return names;
}

// Keeps the trailing backslash, so the result compares directly with the stored video folder:
// "C:\Video\a.mp4" gives "C:\Video\". A path without a backslash gives an empty folder (-1 + 1 = 0
// characters).
CString FolderOf(const CString& path) { return path.Left(path.ReverseFind(u'\\') + 1); }

// Tells whether the file belongs to the library alone: a local file directly in the video folder,
// not in a folder below it, whose path no other entry in items uses. Callers delete the file
// itself on this answer.
bool IsLibraryCopyIn(const MediaItems& items, const CString& videoFolder, const TMediaItem& item) {
  if (item.type != kMediaLocalFile) return false;
  for (const auto& [id, other] : items)
    if (id != item.id && EqualsNoCase(other.path, item.path)) return false;
  return EqualsNoCase(FolderOf(item.path), videoFolder);
}

bool HasPathNoCase(const MediaItems& items, const CString& path) {
  return std::any_of(items.begin(), items.end(),
                     [&](const auto& entry) { return EqualsNoCase(entry.second.path, path); });
}

bool LibraryFileExists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The video and meta folders below the data root; false when the data root
// is unknown.
bool LibraryFolders(CString& videoFolder, CString& metaFolder) {
  TCHAR root[MAX_PATH] = {};
  // On failure both outputs stay as they were; AddItem relies on this to see that the meta folder
  // is still empty.
  if (GetCommonDataFolder(MAX_PATH, root) != 1) return false;
  videoFolder = CString(root) + _T("\\Video\\");
  metaFolder = videoFolder + _T("meta\\");
  return true;
}

// Keeps the program's catalogue and stops its threads at exit.
struct ProgramLibrary {
  std::shared_ptr<CMediaLibrary> library = CMediaLibrary::Create(qz::MakeVlcThumbnailPlayer);
  ~ProgramLibrary() { library->Stop(kExitWaitMs); }
};

}  // namespace

CMediaLibrary& CMediaLibrary::Instance() {
  // A function-local static is built once, even when several threads ask for it first at the same
  // moment.
  static ProgramLibrary program;
  return *program.library;
}

std::shared_ptr<CMediaLibrary> CMediaLibrary::Create(ThumbnailPlayerFactory players) {
  // StartDispatcher calls shared_from_this, which needs an owning shared pointer to exist already;
  // the thread therefore cannot be started from the constructor.
  std::shared_ptr<CMediaLibrary> library(new CMediaLibrary(std::move(players)));
  library->StartDispatcher();
  return library;
}

CMediaLibrary::CMediaLibrary(ThumbnailPlayerFactory players) : m_players(std::move(players)) {}

CMediaLibrary::~CMediaLibrary() {
  // Closing the handle does not end the thread, it only gives up this reference to it.
  if (m_dispatcher != nullptr) CloseHandle(m_dispatcher);
}

void CMediaLibrary::StartDispatcher() {
  // The dispatcher holds the catalogue alive for as long as it runs.
  auto* parameter = new std::shared_ptr<CMediaLibrary>(shared_from_this());
  // Created suspended so that the idle priority is in force before the thread runs its first
  // instruction.
  m_dispatcher = CreateThread(nullptr, 0, ThumbnailDispatcher, parameter, CREATE_SUSPENDED, nullptr);
  if (m_dispatcher == nullptr) {
    // No thread took the pointer over, so it is still owned here; left alone, it would keep the
    // catalogue alive for good.
    delete parameter;
    return;
  }
  SetThreadPriority(m_dispatcher, THREAD_PRIORITY_IDLE);
  ResumeThread(m_dispatcher);
}

void CMediaLibrary::Stop(DWORD waitMs) {
  {
    // The flag is atomic, yet it is set under the lock: Nap tests it under the same lock, so a
    // stop cannot slip in between that test and the wait and leave the sleeper unwoken.
    std::lock_guard<std::mutex> guard(m_stopLock);
    m_stopping = true;
  }
  m_stopSignal.notify_all();
  if (m_dispatcher != nullptr) WaitForSingleObject(m_dispatcher, waitMs);
}

void CMediaLibrary::Nap(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> guard(m_stopLock);
  win32::CurrentClock().WaitFor(guard, m_stopSignal, duration, [this] { return m_stopping.load(); });
}

CString CMediaLibrary::VideoFolder() const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  return m_videoFolder;
}

CString CMediaLibrary::MetaFolder() const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  return m_metaFolder;
}

void CMediaLibrary::Rescan() {
  CString videoFolder, metaFolder;
  // Without a data root there is no library to read: the catalogue is empty.
  const bool known = LibraryFolders(videoFolder, metaFolder);
  // Rescan raises the flag but does not lower it; the caller has to follow with EndRescan.
  m_holding = true;

  // Built aside without the lock, so readers keep seeing the previous catalogue during the slow
  // disk work.
  MediaItems items;
  if (known) {
    for (const CString& name : FilesIn(metaFolder, _T("*.meta"))) {
      if (!IsUuidText(name.Left(name.ReverseFind(u'.')))) continue;
      TMediaItem item = LoadMediaItem(metaFolder + name);
      if (item.type == kMediaLocalFile) {
        // Second try at a deletion that DeleteItem could not finish. If the file still cannot be
        // removed, it passes the next test and its entry stays, flag included.
        if (item.deleted && IsLibraryCopyIn(items, videoFolder, item)) DeleteFile(item.path);
        // Comes after the deletion above, so one test drops both the entries just deleted and
        // those whose file has vanished. Links and web videos have no file to look for.
        if (!LibraryFileExists(item.path)) {
          DeleteFile(item.metaPath);
          continue;
        }
      }
      items[item.id] = item;
    }
    // Has to follow the meta pass: a file counts as new only when none of the entries loaded there
    // has its path.
    for (const CString& name : FilesIn(videoFolder, _T("*.*"))) {
      const CString path = videoFolder + name;
      if (!IsMediaFile(path) || HasPathNoCase(items, path)) continue;
      TMediaItem item;
      item.InitFromFile(path, metaFolder);
      item.Save();
      items[item.id] = item;
    }
  }
  {
    // Folders and entries change in one step, so no reader sees new entries beside old folders.
    std::lock_guard<std::mutex> guard(m_itemsLock);
    m_videoFolder = videoFolder;
    m_metaFolder = metaFolder;
    m_items = items;
  }
  for (const auto& [id, item] : items)
    if (item.tnpending) QueueThumbnail(id);
}

MediaItems CMediaLibrary::GetItems() const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  return m_items;
}

TMediaItem CMediaLibrary::GetItem(const CString& id, bool& found) const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  const auto stored = m_items.find(id);
  found = stored != m_items.end();
  return found ? stored->second : TMediaItem{};
}

// Id, thumbnail, pending flag and meta path are set here, whatever the caller put in them. The
// caller's own object does not receive the id; the notice carries it.
void CMediaLibrary::AddItem(TMediaItem item) {
  item.id = CString(NewUuidText().c_str());
  const bool webVideo = item.type == kMediaWebVideo;
  item.thumbnail = webVideo ? WebVideoPlaceholderThumbnail() : PlaceholderThumbnail();
  item.tnpending = !webVideo;
  {
    std::lock_guard<std::mutex> guard(m_itemsLock);
    // An entry added before the first rescan still belongs in the meta
    // folder, never in the current folder.
    if (m_metaFolder.IsEmpty()) LibraryFolders(m_videoFolder, m_metaFolder);
    item.metaPath = m_metaFolder + item.id + _T(".meta");
    m_items[item.id] = item;
    // Without a data root the entry lives in memory only.
    if (!m_metaFolder.IsEmpty()) item.Save();
  }
  // Both calls wait until the lock is released: a window that reads the catalogue while handling
  // the notice would otherwise block on it.
  if (!webVideo) QueueThumbnail(item.id);
  Notify(item);
}

void CMediaLibrary::UpdateItem(const TMediaItem& item, DWORD flags) {
  bool queue = false;
  TMediaItem stored;
  {
    std::lock_guard<std::mutex> guard(m_itemsLock);
    const auto entry = m_items.find(item.id);
    // An entry deleted while a worker was still busy with it is not brought back, and no notice
    // goes out.
    if (entry == m_items.end()) return;
    TMediaItem& target = entry->second;
    if (flags & kMediaUpdateThumbnail) {
      target.thumbnail = item.thumbnail;
      target.duration = item.duration;
      // Clearing the mark keeps the next Rescan from queueing the entry again.
      target.tnpending = false;
    }
    if (flags & kMediaUpdateEdit) {
      // Must run before the path is overwritten below. A change of upper and lower case alone
      // keeps the thumbnail.
      if (!EqualsNoCase(item.path, target.path)) {
        if (item.type == kMediaWebVideo) {
          target.thumbnail = WebVideoPlaceholderThumbnail();
        } else {
          target.thumbnail = PlaceholderThumbnail();
          target.tnpending = true;
          queue = true;
        }
      }
      target.path = item.path;
      target.notes = item.notes;
      target.name = item.name;
      target.category = item.category;
    }
    // Saved under the lock, so the file never lags behind what readers of
    // the catalogue see, and two stores of one entry do not interleave.
    target.Save();
    stored = target;
  }
  if (queue) QueueThumbnail(stored.id);
  Notify(stored);
}

bool CMediaLibrary::DeleteItem(const TMediaItem& item) {
  std::unique_lock<std::mutex> guard(m_itemsLock);
  const bool libraryCopy = IsLibraryCopyLocked(item);
  // DeleteFile is reached only for a library copy; for a file elsewhere just the entry and its
  // meta file go.
  if (!libraryCopy || DeleteFile(item.path)) {
    m_items.erase(item.id);
    guard.unlock();
    DeleteFile(item.metaPath);
    return true;
  }
  const auto entry = m_items.find(item.id);
  if (entry == m_items.end()) return true;
  // The file could not be removed, perhaps because it is in use. The saved flag lets a later
  // Rescan try again.
  entry->second.deleted = true;
  entry->second.Save();
  return true;
}

bool CMediaLibrary::IsLibraryCopy(const TMediaItem& item) const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  return IsLibraryCopyLocked(item);
}

// The caller must hold m_itemsLock, which cannot be locked twice by one thread.
bool CMediaLibrary::IsLibraryCopyLocked(const TMediaItem& item) const {
  return IsLibraryCopyIn(m_items, m_videoFolder, item);
}

bool CMediaLibrary::IsMediaFile(const CString& path) {
  // The folder is cut off first, so that in "C:\a.b\clip" the dot of the folder is not taken for
  // an extension.
  const CString name = path.Mid(path.ReverseFind(u'\\') + 1);
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return false;
  // The extension runs from the last dot, so a name ending in a bare dot has
  // the extension "." and is a media file; only a name without a dot has none.
  const CString extension = name.Mid(dot);
  return !EqualsNoCase(extension, _T(".swf")) && !EqualsNoCase(extension, _T(".txt"));
}

bool CMediaLibrary::HasItemWithPath(const CString& path) const {
  std::lock_guard<std::mutex> guard(m_itemsLock);
  return std::any_of(m_items.begin(), m_items.end(), [&](const auto& entry) { return entry.second.path == path; });
}

void CMediaLibrary::QueueThumbnail(const CString& id) {
  std::lock_guard<std::mutex> guard(m_jobsLock);
  // An id waits at most once; after TakeJob has removed it, it can be queued again.
  if (std::find(m_jobs.begin(), m_jobs.end(), id) == m_jobs.end()) m_jobs.push_back(id);
}

bool CMediaLibrary::TakeJob(CString& id) {
  std::lock_guard<std::mutex> guard(m_jobsLock);
  if (m_jobs.empty()) return false;
  id = m_jobs.front();
  m_jobs.pop_front();
  return true;
}

void CMediaLibrary::RegisterWindow(CWnd* window) {
  std::lock_guard<std::mutex> guard(m_windowsLock);
  // The bare pointer is used by Notify, so the window must unregister before it is destroyed.
  m_windows.push_back(window);
}

void CMediaLibrary::UnregisterWindow(CWnd* window) {
  std::lock_guard<std::mutex> guard(m_windowsLock);
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

void CMediaLibrary::Notify(const TMediaItem& stored) {
  // Handles are gathered under the lock but messages are sent without it, so a handler may
  // register or unregister windows.
  std::vector<HWND> targets;
  {
    std::lock_guard<std::mutex> guard(m_windowsLock);
    for (CWnd* window : m_windows)
      if (window->GetSafeHwnd() != nullptr) targets.push_back(window->GetSafeHwnd());
  }
  for (HWND target : targets) {
    // Each window gets its own copy, freed at the end of the pass once answered; a handler must
    // copy what it wants to keep.
    auto copy = std::make_unique<TMediaItem>(stored);
    DWORD_PTR answer = 0;
    const WPARAM pointer = reinterpret_cast<WPARAM>(copy.get());
    // Only a timeout keeps the copy, until the catalogue itself is destroyed. After other failures
    // it is freed.
    if (SendMessageTimeout(target, WM_MEDIA_ITEM_CHANGED, pointer, 0, SMTO_BLOCK, kNoticeWaitMs, &answer) == 0 &&
        GetLastError() == ERROR_TIMEOUT) {
      std::lock_guard<std::mutex> guard(m_unansweredLock);
      m_unanswered.push_back(std::move(copy));
    }
  }
}
