#include "dialogs/CHTML5Container.h"

#include <cmath>

#include "win32/Window.h"

CHTML5Container::CHTML5Container(UINT notifyMessage, HWND hostWindow, bool ownWindow)
    : library_(Webpane()), notifyMessage_(notifyMessage), hostWindow_(hostWindow), ownWindow_(ownWindow) {
  Library().Init();
}

CHTML5Container::~CHTML5Container() {
  if (view_ != nullptr) Library().DeleteView(view_);
  Library().Release();
}

int CHTML5Container::CreateView(int, int left, int top, int right, int bottom, HWND host) {
  ::UpdateWindow(host);
  ::ShowWindow(host, SW_SHOWNORMAL);
  // No window to notify: a navigation completes when the page sends
  // "MediaLoaded", not when its document has loaded.
  Library().CreateView(host, &view_, 0, nullptr, this, notifyMessage_, 0, 1);
  Library().InitView(view_, left, top, right, bottom);
  Library().SetVisible(view_, TRUE);
  return 0;
}

void CHTML5Container::Play() { Library().SetPause(view_, 0); }

void CHTML5Container::Stop() {
  Library().GotoFrame(view_, 0);
  Library().SetPause(view_, 1);
}

void CHTML5Container::Pause() { Library().SetPause(view_, 1); }
void CHTML5Container::Resume() { Library().SetPause(view_, 0); }

std::u16string CHTML5Container::PageUrl(const std::u16string& path) {
  std::u16string url = path;
  if (url.find(u"index.htm") == std::u16string::npos) url += u"\\index.html";
  for (char16_t& c : url)
    if (c == u'\\') c = u'/';
  return u"file://" + url;
}

// A page that gives no size keeps 0, which FitView replaces by its box.
void CHTML5Container::Open(LPCWSTR path) {
  const std::u16string url = PageUrl(path != nullptr ? path : u"");
  Library().Navigate(view_, url.c_str());
  Library().GetDimensions(view_, &nominalWidth_, &nominalHeight_);
}

int CHTML5Container::GetFrameCount() {
  int count = 0;
  Library().GetFrames(view_, &count);
  return count;
}

void CHTML5Container::SetLoop(int loop) { Library().SetLoop(view_, loop != 0); }

// Thousandths of the nominal rate become the page's factor in hundredths,
// so 1000 plays at 1.0 and -1500 backwards at -1.5.
void CHTML5Container::SetSpeed(int speed) {
  const int s = speed / 10;
  Library().SetReverse(view_, s < 0);
  Library().SetSpeed(view_, s);
}

void CHTML5Container::GotoFrame(int frame) { Library().GotoFrame(view_, frame); }
void CHTML5Container::EnableSound(int enable) { Library().SetMute(view_, enable == 0); }
void CHTML5Container::SetMute(int mute) { Library().SetMute(view_, mute); }

void CHTML5Container::SetBounds(int left, int top, int right, int bottom) {
  Library().SetBounds(view_, left, top, right, bottom);
}

void CHTML5Container::FitView(int right, int bottom, bool fit, int left, int top) {
  bounds_ = RECT{0, 0, 0, 0};
  // Until the page gives its size the box's corner stands for it.
  if (nominalHeight_ == 0) nominalHeight_ = UINT(bottom);
  if (nominalWidth_ == 0) nominalWidth_ = UINT(right);
  const int cx = left + (right - left) / 2;
  const int cy = top + (bottom - top) / 2;
  const int width = int(nominalWidth_);
  const int height = int(nominalHeight_);
  RECT r{};
  if (fit) {
    // A box or page without area (a window not yet sized) has no ratio:
    // the page then shrinks to the box's centre.
    float scale = 0;
    if (bottom != top && width > 0 && height > 0) {
      const float boxRatio = float(right - left) / float(bottom - top);
      const float pageRatio = float(nominalWidth_) / float(nominalHeight_);
      scale = boxRatio > pageRatio ? float(bottom - top) / float(nominalHeight_)
                                   : float(right - left) / float(nominalWidth_);
    }
    r.left = LONG(std::trunc(float(cx) - float(width) * scale / 2));
    r.top = LONG(std::trunc(float(cy) - float(height) * scale / 2));
    r.right = LONG(std::trunc(float(r.left) + float(width) * scale));
    r.bottom = LONG(std::trunc(float(r.top) + float(height) * scale));
  } else {
    r.left = cx - width / 2;
    r.top = cy - height / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
  }
  bounds_ = r;
  SetBounds(r.left, r.top, r.right, r.bottom);
}
