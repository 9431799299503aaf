#include "com/FontObject.h"

#include <algorithm>
#include <cmath>

#include "com/Bstr.h"
#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "com/Variant.h"
#include "com/VariantT.h"

namespace com {

namespace {

class FontObject final : public Object<DispatchImpl<IFontDisp, FontObject>> {
 public:
  explicit FontObject(FontDescription description) : font_(std::move(description)) {}

  static std::span<const DispatchMember<FontObject>> DispatchMembers(std::type_identity<IFontDisp>);

  HRESULT InvokeName(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(font_.name.c_str()));
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = call.PutValue(VT_BSTR, &value);
    if (SUCCEEDED(hr)) font_.name = value.bstrVal != nullptr ? value.bstrVal : u"";
    VariantClear(&value);
    return hr;
  }
  HRESULT InvokeSize(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(font_.points));
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = call.PutValue(VT_R8, &value);
    if (SUCCEEDED(hr)) font_.points = value.dblVal;
    return hr;
  }
  HRESULT InvokeBold(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(font_.weight >= 600, VT_BOOL));
    return PutShort(call, [this](SHORT bold) { font_.weight = bold != 0 ? 700 : 400; });
  }
  HRESULT InvokeItalic(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(font_.italic, VT_BOOL));
    return PutShort(call, [this](SHORT italic) { font_.italic = italic != 0; });
  }
  HRESULT InvokeWeight(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(font_.weight));
    return PutShort(call, [this](SHORT weight) { font_.weight = weight; });
  }
  HRESULT InvokeCharset(DispatchCall& call) {
    if (!call.IsPut()) return Answer(call, _variant_t(static_cast<SHORT>(font_.charset)));
    return PutShort(call, [this](SHORT charset) { font_.charset = static_cast<BYTE>(charset); });
  }

 private:
  static HRESULT Answer(DispatchCall& call, _variant_t value) {
    call.SetResult(value.Detach());
    return S_OK;
  }

  template <class Store>
  static HRESULT PutShort(DispatchCall& call, Store store) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = call.PutValue(VT_I2, &value);
    if (SUCCEEDED(hr)) store(value.iVal);
    return hr;
  }

  FontDescription font_;
};

constexpr WORD kGetPut = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;

const DispatchMember<FontObject> kFontMembers[] = {
    {u"Name", DISPID_FONT_NAME, kGetPut, &FontObject::InvokeName},
    {u"Size", DISPID_FONT_SIZE, kGetPut, &FontObject::InvokeSize},
    {u"Bold", DISPID_FONT_BOLD, kGetPut, &FontObject::InvokeBold},
    {u"Italic", DISPID_FONT_ITALIC, kGetPut, &FontObject::InvokeItalic},
    {u"Weight", DISPID_FONT_WEIGHT, kGetPut, &FontObject::InvokeWeight},
    {u"Charset", DISPID_FONT_CHARSET, kGetPut, &FontObject::InvokeCharset},
};

std::span<const DispatchMember<FontObject>> FontObject::DispatchMembers(std::type_identity<IFontDisp>) {
  return kFontMembers;
}

// One property of a font object converted to `type`.
bool ReadProperty(IDispatch* font, DISPID id, VARTYPE type, VARIANT* value) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(font->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr))) return false;
  const HRESULT hr = VariantChangeType(value, &result, 0, type);
  VariantClear(&result);
  return SUCCEEDED(hr);
}

}  // namespace

HRESULT CreateFontDisp(const FontDescription& description, IFontDisp** font) {
  return CreateObject<FontObject>(IID_IFontDisp, reinterpret_cast<void**>(font), description);
}

bool ReadFont(IDispatch* font, FontDescription* description) {
  if (font == nullptr || description == nullptr) return false;
  VARIANT name, size, weight, italic, charset;
  for (VARIANT* v : {&name, &size, &weight, &italic, &charset}) VariantInit(v);
  const bool read = ReadProperty(font, DISPID_FONT_NAME, VT_BSTR, &name) &&
                    ReadProperty(font, DISPID_FONT_SIZE, VT_R8, &size) &&
                    ReadProperty(font, DISPID_FONT_WEIGHT, VT_I2, &weight) &&
                    ReadProperty(font, DISPID_FONT_ITALIC, VT_BOOL, &italic) &&
                    ReadProperty(font, DISPID_FONT_CHARSET, VT_I2, &charset);
  if (read) {
    description->name = name.bstrVal != nullptr ? name.bstrVal : u"";
    description->points = size.dblVal;
    description->weight = weight.iVal;
    description->italic = italic.boolVal != VARIANT_FALSE;
    description->charset = static_cast<BYTE>(charset.iVal);
  }
  VariantClear(&name);
  return read;
}

LOGFONT LogFontOf(const FontDescription& description) {
  LOGFONT font{};
  font.lfHeight = -static_cast<LONG>(std::lround(description.points * 96.0 / 72.0));
  font.lfWeight = description.weight;
  font.lfItalic = description.italic ? 1 : 0;
  font.lfCharSet = description.charset;
  const size_t length = std::min<size_t>(description.name.size(), LF_FACESIZE - 1);
  std::copy_n(description.name.begin(), length, font.lfFaceName);
  return font;
}

}  // namespace com
