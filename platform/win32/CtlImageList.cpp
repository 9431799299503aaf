// Image lists: the images a control shows by index, kept as the handles
// they were given (the painter draws them); the list itself is a plain
// object behind its handle.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "win32/Ctl.h"
#include "win32/ImageListDragFollower.h"
#include "win32/Window.h"

// Holds image lists as heap objects whose address is the handle, and a single drag record for the
// process. Functions that take a handle look it up in the set of live lists first, so an unknown
// or destroyed one gives a failure value. An Image is a record of plain handles: copying a list
// shares them, and removing an entry or destroying a list frees none of them. A drag works on its
// own one-image copy, tracked like any other list, and each change of what is displayed is told to
// a registered follower.
struct _IMAGELIST {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 0;
  COLORREF background = CLR_NONE;
  struct Image {
    HBITMAP image = nullptr;
    HBITMAP mask = nullptr;
    HICON icon = nullptr;
    COLORREF maskColor = CLR_NONE;
  };
  std::vector<Image> images;
  // Overlay number n (1 to 15) is image overlays[n - 1], -1 while unset.
  int overlays[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

namespace {

// Lists alive, so a stale handle fails instead of touching freed memory.
struct LiveLists {
  // Guards the set, not the contents of the lists in it.
  std::mutex lock;
  std::set<HIMAGELIST> lists;
};

LiveLists& Live() {
  static LiveLists live;
  return live;
}

// Answers null for a null, unknown or destroyed handle; callers turn that into their own failure
// value.
_IMAGELIST* FindImageList(HIMAGELIST list) {
  std::lock_guard guard(Live().lock);
  return Live().lists.count(list) ? list : nullptr;
}

// Makes a new list known; until then FindImageList does not find it.
HIMAGELIST Track(HIMAGELIST list) {
  std::lock_guard guard(Live().lock);
  Live().lists.insert(list);
  return list;
}

// Accepts the null FindImageList may give, so callers can check list and index in one step.
bool Valid(const _IMAGELIST* list, int index) { return list && index >= 0 && index < static_cast<int>(list->images.size()); }

int Append(HIMAGELIST handle, _IMAGELIST::Image image) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list) return -1;
  list->images.push_back(image);
  return static_cast<int>(list->images.size()) - 1;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* list = new _IMAGELIST;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = grow;
  // Only reserves room: the new list still counts 0 images. A negative initial counts as 0.
  list->images.reserve(static_cast<size_t>(std::max(initial, 0)));
  return Track(list);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  {
    std::lock_guard guard(Live().lock);
    // Erasing decides who deletes: a second call with the same handle finds nothing and answers
    // FALSE, so the object is deleted once.
    if (!Live().lists.erase(list)) return FALSE;
  }
  delete list;
  return TRUE;
}

// An unknown handle and an empty list both answer 0.
int ImageList_GetImageCount(HIMAGELIST handle) {
  _IMAGELIST* list = FindImageList(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list) return FALSE;
  // Growing adds entries with null handles and no mask colour, to be filled by a replace;
  // shrinking drops entries from the end.
  list->images.resize(count);
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) { return Append(list, {image, mask, nullptr, CLR_NONE}); }

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  return Append(list, {image, nullptr, nullptr, maskColor});
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
  // Index -1 appends, and the answer is then the new index. Any other index must already exist.
  if (index == -1) return Append(handle, {nullptr, nullptr, icon, CLR_NONE});
  _IMAGELIST* list = FindImageList(handle);
  if (!Valid(list, index)) return -1;
  // Replaces the whole record, so bitmaps and a mask colour the entry had are forgotten.
  list->images[index] = {nullptr, nullptr, icon, CLR_NONE};
  return index;
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
  _IMAGELIST* list = FindImageList(handle);
  if (!Valid(list, index)) return FALSE;
  list->images[index] = {image, mask, nullptr, CLR_NONE};
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list) return FALSE;
  // Index -1 empties the list, and succeeds even if it is empty already.
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (!Valid(list, index)) return FALSE;
  // Later images move down by one: after removing 2, the old image 3 answers to 2.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

// A new size empties the list, as on Windows.
BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list || cx <= 0 || cy <= 0) return FALSE;
  list->cx = cx;
  list->cy = cy;
  list->images.clear();
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
  _IMAGELIST* list = FindImageList(handle);
  return Valid(list, index) ? list->images[index].icon : nullptr;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info) {
  _IMAGELIST* list = FindImageList(handle);
  if (!Valid(list, index) || !info) return FALSE;
  *info = IMAGEINFO{};
  // Both handles are null for an entry that holds an icon. The rectangle comes from the list's
  // size: with 16 by 16 images, index 2 spans x 32 to 48.
  info->hbmImage = list->images[index].image;
  info->hbmMask = list->images[index].mask;
  // Images sit side by side in one strip.
  SetRect(&info->rcImage, index * list->cx, 0, (index + 1) * list->cx, list->cy);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  _IMAGELIST* list = FindImageList(handle);
  if (!list) return CLR_NONE;
  // Answers the colour that was set before, CLR_NONE if there was none.
  return std::exchange(list->background, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  _IMAGELIST* list = FindImageList(handle);
  return list ? list->background : CLR_NONE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST handle) {
  _IMAGELIST* list = FindImageList(handle);
  // The copy has its own entries, overlays and colours and needs its own ImageList_Destroy.
  return list ? Track(new _IMAGELIST(*list)) : nullptr;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST handle, int image, int overlay) {
  _IMAGELIST* list = FindImageList(handle);
  if (!Valid(list, image) || overlay < 1 || overlay > 15) return FALSE;
  // Overlay numbers start at 1 and slots at 0, so overlay 1 goes to slot 0.
  list->overlays[overlay - 1] = image;
  return TRUE;
}

namespace win32 {

int ImageListOverlayImage(HIMAGELIST handle, int overlay) {
  _IMAGELIST* list = FindImageList(handle);
  return list && overlay >= 1 && overlay <= 15 ? list->overlays[overlay - 1] : -1;
}

// CLR_NONE means either a bad index or an image added without a mask colour.
COLORREF ImageListMaskColor(HIMAGELIST handle, int index) {
  _IMAGELIST* list = FindImageList(handle);
  return Valid(list, index) ? list->images[index].maskColor : CLR_NONE;
}

}  // namespace win32

namespace {

struct DragRecord {
  // Guards state and shown together. It is not recursive, so it must be free when the follower is
  // called, which may ask for the drag state.
  std::mutex lock;
  win32::ImageListDrag state;
  bool shown = false;
};

std::atomic<win32::ImageListDragFollower> dragFollower{nullptr};

void TellDragFollower() {
  // Loads the pointer once, so the null check and the call use the same follower even if another
  // thread changes it.
  if (const win32::ImageListDragFollower follower = dragFollower) follower();
}

DragRecord& Drag() {
  static DragRecord record;
  return record;
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int dxHotspot, int dyHotspot) {
  _IMAGELIST* list = FindImageList(handle);
  if (!Valid(list, index)) return FALSE;
  // Ends a drag still under way, so its copy is freed. This comes before the guard below because
  // ImageList_EndDrag takes the same lock.
  ImageList_EndDrag();
  auto* copy = new _IMAGELIST(*list);
  // The dragged image becomes index 0 of the copy, whatever its index was.
  copy->images = {list->images[static_cast<size_t>(index)]};
  std::lock_guard<std::mutex> guard(Drag().lock);
  // Track takes the live-list lock inside this one; no code here takes the two in the opposite
  // order. Nothing is shown until ImageList_DragEnter.
  Drag().state = win32::ImageListDrag{true, Track(copy), nullptr, POINT{dxHotspot, dyHotspot}, POINT{}};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  {
    std::lock_guard<std::mutex> guard(Drag().lock);
    if (!Drag().state.dragging) return FALSE;
    Drag().state.lock = lock;
    Drag().state.position = POINT{x, y};
    Drag().shown = true;
  }
  TellDragFollower();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  {
    std::lock_guard<std::mutex> guard(Drag().lock);
    if (!Drag().state.dragging) return FALSE;
    Drag().state.position = POINT{x, y};
  }
  TellDragFollower();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  {
    std::lock_guard<std::mutex> guard(Drag().lock);
    // The drag itself goes on, with its copy, so a later ImageList_DragEnter can show it again.
    Drag().state.lock = nullptr;
    Drag().shown = false;
  }
  TellDragFollower();
  return TRUE;
}

void ImageList_EndDrag() {
  HIMAGELIST copy = nullptr;
  {
    std::lock_guard<std::mutex> guard(Drag().lock);
    // The copy is taken out and the record reset under one lock, so a second call finds null and
    // frees nothing twice.
    copy = Drag().state.list;
    Drag().state = win32::ImageListDrag{};
    Drag().shown = false;
  }
  // The display takes the picture off the screen before the copy goes.
  if (copy != nullptr) TellDragFollower();
  // The copy shares the images' handles with the list it came from, which
  // keeps owning them.
  if (copy != nullptr) ImageList_Destroy(copy);
}

namespace win32 {

bool ImageListDragShown() {
  std::lock_guard<std::mutex> guard(Drag().lock);
  return Drag().shown;
}

void SetImageListDragFollower(ImageListDragFollower follower) { dragFollower = follower; }

// Answers a snapshot; the list in it lives only until the drag ends.
ImageListDrag ImageListDragState() {
  std::lock_guard<std::mutex> guard(Drag().lock);
  return Drag().state;
}

}  // namespace win32
