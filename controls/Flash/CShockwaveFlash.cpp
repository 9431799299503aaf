/*
 * Stands in for the Flash control: it keeps a movie's path, variables, frame and playing state,
 * but paints only a background, the file name and a frame count. Both ways of setting a movie pass
 * through ReadMovie, which resets that state and takes the frame count from the file's header. The
 * count then decides whether playing can start, which frames can be reached and whether OnDraw
 * writes a counter. Hosts that call by name or number reach the methods through the kMembers table
 * at the end.
 */
#include "controls/Flash/CShockwaveFlash.h"

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "controls/Flash/swf/SwfHeader.h"
#include "gdi/Gdi.h"
#include "win32/Path.h"

namespace {

constexpr DISPID kPropertyMap[] = {kFlashMovie};

// A null BSTR stands for an empty string in COM, while building a u16string from a null pointer is
// undefined.
std::u16string Text(BSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

CShockwaveFlash::CShockwaveFlash() : Control(CLSID_ShockwaveFlash, DIID__IShockwaveFlashEvents, kPropertyMap) {}

// The caller owns the returned string and frees it with SysFreeString; the same holds for
// GetVariable.
HRESULT CShockwaveFlash::get_Movie(BSTR* path) {
  if (path == nullptr) return E_POINTER;
  *path = SysAllocString(movie_.c_str());
  return S_OK;
}

// A new movie starts at its first frame, still, with none of the
// variables the last one was given. A movie whose header cannot be read
// shows no frames.
bool CShockwaveFlash::ReadMovie(const std::u16string& path) {
  movie_ = path;
  variables_.clear();
  frame_ = 0;
  playing_ = 0;
  // An empty path skips the file access and ends like an unreadable header, with 0 frames.
  const auto header = path.empty() ? std::nullopt : swf::ReadHeaderFile(win32::NativePath(path));
  totalFrames_ = header ? header->frameCount : 0;
  SetDirty();
  Repaint();
  return header.has_value();
}

// The result of ReadMovie is dropped, so setting the property succeeds even for an unreadable
// movie, unlike LoadMovie.
HRESULT CShockwaveFlash::put_Movie(BSTR path) {
  ReadMovie(Text(path));
  return S_OK;
}

// Layers above 0 would hold movies over the main one; the stand-in shows
// only the main movie. A movie that cannot be read fails the load.
HRESULT CShockwaveFlash::LoadMovie(LONG layer, BSTR path) {
  if (layer != 0) return E_INVALIDARG;
  const std::u16string movie = Text(path);
  // ReadMovie runs first in either case, so a failed load has already replaced the old movie. An
  // empty path unloads the movie and counts as success.
  return ReadMovie(movie) || movie.empty() ? S_OK : E_FAIL;
}

HRESULT CShockwaveFlash::put_Loop(LONG loop) {
  loop_ = loop != 0;
  return S_OK;
}

HRESULT CShockwaveFlash::Stop() {
  playing_ = 0;
  return S_OK;
}

HRESULT CShockwaveFlash::put_ScaleMode(LONG mode) {
  if (mode < 0 || mode > 3) return E_INVALIDARG;
  return PutAndRepaint(scaleMode_, mode);
}

// The mask drops the top byte, so 0xFF112233 is kept as 0x112233 and OnDraw can shift the red part
// out without stray bits.
HRESULT CShockwaveFlash::put_BackgroundColor(LONG color) { return PutAndRepaint(background_, LONG(color & 0xFFFFFF)); }

HRESULT CShockwaveFlash::put_Playing(LONG playing) {
  // Without frames the state stays 0 whatever the host asks for.
  playing_ = playing != 0 && totalFrames_ > 0;
  return S_OK;
}

// A frame outside the movie is ignored, as the player ignores it.
HRESULT CShockwaveFlash::GotoFrame(LONG frame) {
  // Frames count from 0: a movie of 10 takes 0 to 9, and one without frames takes none. An ignored
  // frame also leaves the playing state as it was.
  if (frame < 0 || frame >= totalFrames_) return S_OK;
  playing_ = 0;
  return PutAndRepaint(frame_, frame);
}

HRESULT CShockwaveFlash::SetVariable(BSTR name, BSTR value) {
  variables_[Text(name)] = Text(value);
  return S_OK;
}

HRESULT CShockwaveFlash::GetVariable(BSTR name, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  // An unknown name is no error: it gives an empty text and S_OK, and find does not add an entry
  // as operator[] would.
  const auto found = variables_.find(Text(name));
  *value = SysAllocString(found != variables_.end() ? found->second.c_str() : u"");
  return S_OK;
}

void CShockwaveFlash::OnDraw(HDC hdc, const RECT& bounds) {
  // The property is 0xRRGGBB; the brush takes 0x00BBGGRR.
  HBRUSH brush = CreateSolidBrush(RGB(background_ >> 16, (background_ >> 8) & 0xFF, background_ & 0xFF));
  FillRect(hdc, &bounds, brush);
  DeleteObject(brush);
  const size_t slash = movie_.find_last_of(u"\\/");
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
  // as the name.
  const std::u16string name = movie_.empty() ? u"No Flash movie" : movie_.substr(slash + 1);
  SetTextAlign(hdc, TA_CENTER | TA_BASELINE);
  SetBkMode(hdc, TRANSPARENT);
  const int x = (bounds.left + bounds.right) / 2;
  const int y = (bounds.top + bounds.bottom) / 2;
  TextOut(hdc, x, y, name.c_str(), static_cast<int>(name.size()));
  if (totalFrames_ == 0) return;
  // The frame is kept from 0 but shown from 1: frame 0 of 10 reads "1 / 10". The text is plain
  // ASCII, so it can be widened character by character.
  std::string count = std::to_string(frame_ + 1) + " / " + std::to_string(totalFrames_);
  const std::u16string text(count.begin(), count.end());
  TextOut(hdc, x, y + 16, text.c_str(), static_cast<int>(text.size()));
}

namespace {

using F = CShockwaveFlash;

// A property's get and put entries share one name and one number; a property with only a PropGet
// entry is read-only for hosts that call through this table.
const com::DispatchMember<F> kMembers[] = {
    com::PropGet<&F::get_Movie>(u"Movie", kFlashMovie),
    com::PropPut<&F::put_Movie>(u"Movie", kFlashMovie),
    com::Method<&F::SetVariable>(u"SetVariable", kFlashSetVariable),
    com::MethodResult<&F::GetVariable>(u"GetVariable", kFlashGetVariable),
    com::PropGet<&F::get_Loop>(u"Loop", kFlashLoop),
    com::PropPut<&F::put_Loop>(u"Loop", kFlashLoop),
    com::PropGet<&F::get_FrameNum>(u"FrameNum", kFlashFrameNum),
    com::Method<&F::Stop>(u"Stop", kFlashStop),
    com::PropGet<&F::get_ScaleMode>(u"ScaleMode", kFlashScaleMode),
    com::PropPut<&F::put_ScaleMode>(u"ScaleMode", kFlashScaleMode),
    com::PropGet<&F::get_BackgroundColor>(u"BackgroundColor", kFlashBackgroundColor),
    com::PropPut<&F::put_BackgroundColor>(u"BackgroundColor", kFlashBackgroundColor),
    com::PropGet<&F::get_TotalFrames>(u"TotalFrames", kFlashTotalFrames),
    com::PropGet<&F::get_Playing>(u"Playing", kFlashPlaying),
    com::PropPut<&F::put_Playing>(u"Playing", kFlashPlaying),
    com::Method<&F::GotoFrame>(u"GotoFrame", kFlashGotoFrame),
    com::MethodResult<&F::IsPlaying>(u"IsPlaying", kFlashIsPlaying),
    com::PropGet<&F::get_FlashVersion>(u"FlashVersion", kFlashVersion),
    com::Method<&F::LoadMovie>(u"LoadMovie", kFlashLoadMovie),
};

}  // namespace

// The unused type_identity argument picks the overload for this interface. The table is a constant
// with static lifetime, so the returned span stays valid.
std::span<const com::DispatchMember<CShockwaveFlash>> CShockwaveFlash::DispatchMembers(
    std::type_identity<IShockwaveFlash>) {
  return kMembers;
}
