// The program's media library: the catalogue of videos, pictures, links and
// web videos kept as ".meta" files in the data root's "Video\meta\" folder,
// with the video folder "Video\" catalogued automatically. It tells the
// registered list windows of every added or changed entry (message 2048) and
// keeps the queue of entries still waiting for a thumbnail, which the
// thumbnail workers (ThumbnailGenerator) work through in the background.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "TMediaItem.h"
#include "ThumbnailPlayer.h"
#include "win32/WinTypes.h"

class CWnd;

// Sent to the registered list windows after an entry was added or changed:
// wParam points to the stored entry (valid during the call only), lParam 0.
constexpr UINT WM_MEDIA_ITEM_CHANGED = 2048;

// UpdateItem's flags.
constexpr DWORD kMediaUpdateThumbnail = 1;  // a thumbnail and duration to store
constexpr DWORD kMediaUpdateEdit = 2;       // the user's edit of the entry

using MediaItems = std::map<CString, TMediaItem>;
using ThumbnailPlayerFactory = std::function<std::unique_ptr<qz::Thumbnail_player>()>;

class CMediaLibrary : public std::enable_shared_from_this<CMediaLibrary> {
 public:
  // The program's catalogue, made on first use (its workers play media
  // through libvlc); stopped at program exit.
  static CMediaLibrary& Instance();
  // A catalogue of its own whose workers play through the given players
  // (the tests' fakes); its dispatcher runs until Stop.
  static std::shared_ptr<CMediaLibrary> Create(ThumbnailPlayerFactory players);
  ~CMediaLibrary();

  // Ends thumbnail work: sets stopping and waits up to waitMs for the
  // dispatcher, which first waits for its workers. A thread that is still
  // running keeps the catalogue alive until it ends.
  void Stop(DWORD waitMs);

  void Rescan();
  void EndRescan() { m_holding = false; }
  MediaItems GetItems() const;
  TMediaItem GetItem(const CString& id, bool& found) const;
  void AddItem(TMediaItem item);
  void UpdateItem(const TMediaItem& item, DWORD flags);
  bool DeleteItem(const TMediaItem& item);
  bool IsLibraryCopy(const TMediaItem& item) const;
  static bool IsMediaFile(const CString& path);
  bool HasItemWithPath(const CString& path) const;
  void QueueThumbnail(const CString& id);

  void RegisterWindow(CWnd* window);
  // A list window that is destroyed takes itself out, so no notice reaches
  // it afterwards.
  void UnregisterWindow(CWnd* window);

  CString VideoFolder() const;
  CString MetaFolder() const;

  // What the thumbnail dispatcher and workers read.
  bool IsHolding() const { return m_holding; }
  bool IsStopping() const { return m_stopping; }
  // The first waiting id, taken out of the queue; false when none waits.
  bool TakeJob(CString& id);
  std::unique_ptr<qz::Thumbnail_player> MakePlayer() const { return m_players(); }
  // Sleeps for duration on the platform's clock; ends early when the
  // catalogue stops.
  void Nap(std::chrono::milliseconds duration);

 private:
  explicit CMediaLibrary(ThumbnailPlayerFactory players);
  void StartDispatcher();
  bool IsLibraryCopyLocked(const TMediaItem& item) const;
  void Notify(const TMediaItem& stored);

  ThumbnailPlayerFactory m_players;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_holding{false};
  HANDLE m_dispatcher = nullptr;
  std::mutex m_stopLock;
  std::condition_variable m_stopSignal;

  // Guards the entries and folders between the user-interface thread and
  // the thumbnail workers.
  mutable std::mutex m_itemsLock;
  CString m_videoFolder;
  CString m_metaFolder;
  MediaItems m_items;

  std::mutex m_jobsLock;
  std::list<CString> m_jobs;

  std::mutex m_windowsLock;
  std::vector<CWnd*> m_windows;
  // Entries whose notice a window had not answered in time: its thread may
  // still run the message later, so the entry it points to stays alive.
  std::mutex m_unansweredLock;
  std::vector<std::unique_ptr<TMediaItem>> m_unanswered;
};
