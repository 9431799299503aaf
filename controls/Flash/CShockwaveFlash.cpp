#include "controls/Flash/CShockwaveFlash.h"

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "gdi/Gdi.h"

namespace {

constexpr DISPID kPropertyMap[] = {kFlashMovie};

std::u16string Text(BSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

CShockwaveFlash::CShockwaveFlash() : Control(CLSID_ShockwaveFlash, DIID__IShockwaveFlashEvents, kPropertyMap) {}

HRESULT CShockwaveFlash::get_Movie(BSTR* path) {
  if (path == nullptr) return E_POINTER;
  *path = SysAllocString(movie_.c_str());
  return S_OK;
}

// A new movie starts with none of the variables the last one was given.
HRESULT CShockwaveFlash::put_Movie(BSTR path) {
  movie_ = Text(path);
  variables_.clear();
  SetDirty();
  Repaint();
  return S_OK;
}

HRESULT CShockwaveFlash::SetVariable(BSTR name, BSTR value) {
  variables_[Text(name)] = Text(value);
  return S_OK;
}

HRESULT CShockwaveFlash::GetVariable(BSTR name, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  const auto found = variables_.find(Text(name));
  *value = SysAllocString(found != variables_.end() ? found->second.c_str() : u"");
  return S_OK;
}

void CShockwaveFlash::OnDraw(HDC hdc, const RECT& bounds) {
  HBRUSH brush = CreateSolidBrush(kPlaceholderColor);
  FillRect(hdc, &bounds, brush);
  DeleteObject(brush);
  const size_t slash = movie_.find_last_of(u"\\/");
  const std::u16string name = movie_.empty() ? u"No Flash movie" : movie_.substr(slash + 1);
  SetTextAlign(hdc, TA_CENTER | TA_BASELINE);
  SetBkMode(hdc, TRANSPARENT);
  TextOut(hdc, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2, name.c_str(),
          static_cast<int>(name.size()));
}

namespace {

using F = CShockwaveFlash;

const com::DispatchMember<F> kMembers[] = {
    com::PropGet<&F::get_Movie>(u"Movie", kFlashMovie),
    com::PropPut<&F::put_Movie>(u"Movie", kFlashMovie),
    com::Method<&F::SetVariable>(u"SetVariable", kFlashSetVariable),
    com::MethodResult<&F::GetVariable>(u"GetVariable", kFlashGetVariable),
};

}  // namespace

std::span<const com::DispatchMember<CShockwaveFlash>> CShockwaveFlash::DispatchMembers(
    std::type_identity<IShockwaveFlash>) {
  return kMembers;
}
