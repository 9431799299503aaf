/*
 * Runs a folder browse around a window that is created without being shown and that the caller's
 * callback can send messages to. SHBrowseForFolder builds a Browser on the stack, lets the
 * callback initialise it, then takes the choice from the display's chooser or from a modal
 * request. Both routes end in Browser::Accept, which hands back a heap item for ILFree to delete.
 * New selections pass through Browser::Select, which updates the OK state and notifies the
 * callback. The window's user data links it to its Browser, so it must be set before the first
 * notification.
 */
#include "win32/ShellBrowse.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "win32/DialogCommon.h"
#include "win32/DialogWords.h"
#include "win32/Path.h"
#include "win32/PlainWindowClass.h"
#include "win32/Responder.h"
#include "win32/UserConstants.h"
#include "win32/UserModal.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowText.h"
#include "win32/WindowClass.h"

// An item: a file-system folder (its path) or a virtual item (no path).
struct _ITEMIDLIST {
  // Empty for a virtual item; the code tells the two sorts apart by this alone.
  std::u16string path;
  std::u16string name;
};

namespace fs = std::filesystem;

namespace win32 {
namespace {

// Image indexes of the system image list: a closed folder, a virtual item.
constexpr int kFolderImage = 3;
constexpr int kVirtualImage = 0;

// D:\Data\Maps gives Maps; a path ending in a separator gives an empty name, which FolderItem
// replaces with the whole path.
std::u16string LastName(const std::u16string& path) {
  const auto cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// The existing folder at the path, as an item with the path spelled as the
// file system has it; null when there is none.
std::unique_ptr<ITEMIDLIST> FolderItem(std::u16string_view path) {
  if (path.empty()) return nullptr;
  std::error_code error;
  const fs::path native = fs::weakly_canonical(NativePath(path), error);
  if (error || !fs::is_directory(native, error)) return nullptr;
  auto item = std::make_unique<ITEMIDLIST>();
  item->path = WindowsPath(native.string());
  item->name = LastName(item->path);
  if (item->name.empty()) item->name = item->path;
  return item;
}

// Compares whole components, so /data/maps is not below /data/map though the strings share a
// prefix. The root itself counts as below.
bool IsBelow(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

bool IsAbsoluteName(const std::u16string& name) {
  return !name.empty() && (name[0] == u'\\' || name[0] == u'/' || (name.size() > 1 && name[1] == u':'));
}

// State of one browse. It keeps a reference to the caller's BROWSEINFO and writes results into it,
// so that structure must outlive the browser.
class Browser {
 public:
  explicit Browser(BROWSEINFO& info);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  static Browser* Of(HWND hwnd) {
    return hwnd ? reinterpret_cast<Browser*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)) : nullptr;
  }
  HWND Window() const { return hwnd_; }

  void Initialise();
  bool SelectFolder(std::u16string_view path);
  void SelectVirtual(std::u16string name);
  void Type(std::u16string text) { typed_ = std::move(text); }
  // OK was pressed: the chosen item, or null with keepOpen telling whether
  // the browser stays up after a failed validation.
  PIDLIST_ABSOLUTE Accept(bool& keepOpen);

  bool okEnabled = true;
  std::u16string status;
  std::u16string okText = u"OK";

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  const ITEMIDLIST& Selection() const { return *selection_; }

 private:
  static const char16_t* ClassName();
  int Notify(UINT message, LPARAM lParam) const {
    return info_.lpfn ? info_.lpfn(hwnd_, message, lParam, info_.lParam) : 0;
  }
  bool InsideRoot(const ITEMIDLIST& item) const;
  void Select(std::unique_ptr<ITEMIDLIST> item);
  PIDLIST_ABSOLUTE Choose(const ITEMIDLIST& item);

  BROWSEINFO& info_;
  HWND hwnd_ = nullptr;
  // Set only if this browser disabled the owner, so an owner that was already disabled stays so
  // afterwards.
  HWND disabledOwner_ = nullptr;
  std::unique_ptr<ITEMIDLIST> selection_;
  std::u16string typed_;
  int selectionChanges_ = 0;
};

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Browser* browser = Browser::Of(hwnd);
  return browser ? browser->Handle(message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

const char16_t* Browser::ClassName() {
  static const char16_t* const name = RegisterPlainWindowClass(u"Aurelon.BrowseForFolder", BrowserProc);
  return name;
}

Browser::Browser(BROWSEINFO& info) : info_(info) {
  HWND owner = info.hwndOwner && IsWindow(info.hwndOwner) ? GetAncestor(info.hwndOwner, GA_ROOT) : nullptr;
  hwnd_ = CreateWindowEx(0, ClassName(), CommonDialogTitle(kBrowseForFolderName).c_str(), WS_POPUP | WS_CAPTION, 0,
                         0, 320, 400, owner, nullptr, nullptr, nullptr);
  if (!hwnd_) throw std::runtime_error("the folder browser window could not be made");
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (owner && IsWindowEnabled(owner)) {
    disabledOwner_ = owner;
    EnableWindow(owner, FALSE);
  }
  if (info.pidlRoot) selection_ = std::make_unique<ITEMIDLIST>(*info.pidlRoot);
  if (!selection_) selection_ = std::make_unique<ITEMIDLIST>(ITEMIDLIST{u"", u"Desktop"});
}

Browser::~Browser() {
  // Cleared first, so that messages sent by DestroyWindow do not reach an object being destroyed.
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  if (disabledOwner_ && IsWindow(disabledOwner_)) EnableWindow(disabledOwner_, TRUE);
}

void Browser::Initialise() {
  const int before = selectionChanges_;
  Notify(BFFM_INITIALIZED, 0);
  // The tree reports its first selection unless the callback already chose
  // one.
  if (selectionChanges_ == before) Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(selection_.get()));
}

bool Browser::InsideRoot(const ITEMIDLIST& item) const {
  // Without a root folder on disk everything is allowed; with one, a virtual item is outside.
  if (!info_.pidlRoot || info_.pidlRoot->path.empty()) return true;
  if (item.path.empty()) return false;
  std::error_code error;
  // Both sides are made canonical, so .. and symbolic links do not upset the comparison.
  return IsBelow(fs::weakly_canonical(NativePath(item.path), error),
                 fs::weakly_canonical(NativePath(info_.pidlRoot->path), error));
}

void Browser::Select(std::unique_ptr<ITEMIDLIST> item) {
  selection_ = std::move(item);
  typed_.clear();
  ++selectionChanges_;
  // Done before the notification, so a callback that sends BFFM_ENABLEOK has the last word.
  if (info_.ulFlags & BIF_RETURNONLYFSDIRS) okEnabled = !selection_->path.empty();
  // The callback may select again from in here, which frees this item, so the pointer holds only
  // until the next selection.
  Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(selection_.get()));
}

bool Browser::SelectFolder(std::u16string_view path) {
  auto item = FolderItem(path);
  // A refused folder leaves selection, typed text and OK state as they were, and the callback
  // hears nothing.
  if (!item || !InsideRoot(*item)) return false;
  Select(std::move(item));
  return true;
}

void Browser::SelectVirtual(std::u16string name) { Select(std::make_unique<ITEMIDLIST>(ITEMIDLIST{u"", std::move(name)})); }

PIDLIST_ABSOLUTE Browser::Choose(const ITEMIDLIST& item) {
  if (info_.pszDisplayName) {
    // The caller's buffer must hold MAX_PATH characters; a longer name is cut to leave room for
    // the terminator.
    const size_t length = std::min<size_t>(item.name.size(), MAX_PATH - 1);
    item.name.copy(info_.pszDisplayName, length);
    info_.pszDisplayName[length] = 0;
  }
  info_.iImage = item.path.empty() ? kVirtualImage : kFolderImage;
  // A copy, since selection_ dies with the browser; the caller frees it with ILFree.
  return new ITEMIDLIST(item);
}

PIDLIST_ABSOLUTE Browser::Accept(bool& keepOpen) {
  keepOpen = false;
  // Text equal to the selection's name means the selection itself: with D:\Maps selected, Maps
  // must not be looked up as D:\Maps\Maps.
  if (!(info_.ulFlags & BIF_EDITBOX) || typed_.empty() || typed_ == selection_->name) return Choose(*selection_);
  std::u16string candidate = typed_;
  // A relative name has no folder to start from under a virtual item, so the candidate stays empty
  // and FolderItem refuses it.
  if (!IsAbsoluteName(typed_)) candidate = selection_->path.empty() ? std::u16string() : selection_->path + u"\\" + typed_;
  if (auto item = FolderItem(candidate); item && InsideRoot(*item)) return Choose(*item);
  // Without BIF_VALIDATE a name that leads nowhere is ignored and the selection returned. With it,
  // the callback decides: nonzero keeps the browser open, while zero, or no callback, ends the
  // browse with null.
  if (!(info_.ulFlags & BIF_VALIDATE)) return Choose(*selection_);
  keepOpen = Notify(BFFM_VALIDATEFAILED, reinterpret_cast<LPARAM>(typed_.c_str())) != 0;
  return nullptr;
}

LRESULT Browser::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BFFM_SETSELECTION:
      // wParam tells what lParam points to: nonzero a path string, zero an item.
      if (wParam) return SelectFolder(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"");
      return lParam && SelectFolder(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam)->path);
    case BFFM_ENABLEOK:
      okEnabled = lParam != 0;
      return 0;
    case BFFM_SETSTATUSTEXT:
      status = lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"";
      return 0;
    case BFFM_SETOKTEXT:
      okText = lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"OK";
      return 0;
    default:
      return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

Browser& BrowserOf(HWND hwnd) {
  Browser* browser = Browser::Of(hwnd);
  if (!browser) throw std::logic_error("the window is no folder browser");
  return *browser;
}

// The user picks in the display's folder chooser, which opens at the
// selection; a folder the browser would not take (outside its root, or one
// for which the callback disabled OK) shows the chooser again there.
PIDLIST_ABSOLUTE BrowseOnDisplay(Browser& browser, const BROWSEINFO& info) {
  for (;;) {
    CommonDialogChoice choice;
    choice.kind = kBrowseForFolderName;
    // The title the browser window has by now: the callback may have given
    // it the caller's caption.
    choice.title = WindowTextOf(browser.Window());
    choice.prompt = info.lpszTitle ? info.lpszTitle : u"";
    // Only the newer style of browser has the button, and a caller may hide it.
    choice.newFolder = (info.ulFlags & BIF_NEWDIALOGSTYLE) && !(info.ulFlags & BIF_NONEWFOLDERBUTTON);
    choice.owner = info.hwndOwner;
    choice.folder = browser.Selection().path;
    if (ChooseOnDisplay(choice) != IDOK || choice.paths.empty()) return nullptr;
    // SelectFolder runs the callback, which may disable OK, so okEnabled is read after it.
    if (browser.SelectFolder(choice.paths.front()) && browser.okEnabled) {
      bool keepOpen = false;
      return browser.Accept(keepOpen);
    }
  }
}

}  // namespace

BOOL BrowseSelectFolder(HWND browser, LPCTSTR path) { return BrowserOf(browser).SelectFolder(path ? path : u""); }

BOOL BrowseSelectVirtualItem(HWND browser, LPCTSTR name) {
  BrowserOf(browser).SelectVirtual(name ? name : u"");
  return TRUE;
}

// Counts only with BIF_EDITBOX, and only until the next selection clears it.
BOOL BrowseTypeName(HWND browser, LPCTSTR name) {
  BrowserOf(browser).Type(name ? name : u"");
  return TRUE;
}

BOOL BrowseIsOkEnabled(HWND browser) { return BrowserOf(browser).okEnabled; }
std::u16string BrowseSelection(HWND browser) { return BrowserOf(browser).Selection().path; }
std::u16string BrowseStatusText(HWND browser) { return BrowserOf(browser).status; }
std::u16string BrowseOkText(HWND browser) { return BrowserOf(browser).okText; }

}  // namespace win32

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info) {
  using namespace win32;
  if (!info) return nullptr;
  // The destructor removes the window and re-enables the owner on every way out, exceptions
  // included.
  Browser browser(*info);
  browser.Initialise();
  if (CommonDialogsOnDisplay()) return BrowseOnDisplay(browser, *info);
  // A ModalResponse is answered once, so each round after a failed validation makes a new request.
  for (;;) {
    ModalRequest request;
    request.kind = ModalKind::CommonDialog;
    request.templateName = kBrowseForFolderName;
    request.text = info->lpszTitle ? info->lpszTitle : u"";
    ModalResponse response(request);
    response.Post(browser.Window());
    if (!RunModalLoop(MSGF_DIALOGBOX, nullptr, [&] { return response.Answered(); })) return nullptr;
    const INT_PTR answer = response.Answer();
    if (answer == IDCANCEL) return nullptr;
    if (answer != IDOK) throw std::logic_error("the folder browser has no button " + std::to_string(answer));
    if (!browser.okEnabled) throw std::logic_error("OK of the folder browser was pressed while disabled");
    bool keepOpen = false;
    PIDLIST_ABSOLUTE chosen = browser.Accept(keepOpen);
    if (!keepOpen) return chosen;
  }
}

BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPTSTR path) {
  if (!path) return FALSE;
  // Emptied first, so the caller has a terminated string even on failure.
  path[0] = 0;
  // MAX_PATH is 260 with the terminator, so the longest path that fits is 259 characters.
  if (!pidl || pidl->path.empty() || pidl->path.size() >= MAX_PATH) return FALSE;
  pidl->path.copy(path, pidl->path.size());
  path[pidl->path.size()] = 0;
  return TRUE;
}

HRESULT SHParseDisplayName(LPCTSTR name, IBindCtx*, PIDLIST_ABSOLUTE* pidl, SFGAOF, SFGAOF* attributesOut) {
  if (attributesOut) *attributesOut = 0;
  if (!pidl) return E_INVALIDARG;
  *pidl = nullptr;
  if (!name || !name[0]) return E_INVALIDARG;
  std::error_code error;
  const fs::path native = fs::weakly_canonical(win32::NativePath(name), error);
  // Any existing file will do here, whereas FolderItem takes folders only.
  if (error || !fs::exists(native, error)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  auto* item = new ITEMIDLIST;
  item->path = win32::WindowsPath(native.string());
  item->name = win32::LastName(item->path);
  *pidl = item;
  return S_OK;
}

// Takes items made with new, by Browser::Choose or SHParseDisplayName; null does nothing, as
// delete ignores it.
void ILFree(PIDLIST_ABSOLUTE pidl) { delete pidl; }
