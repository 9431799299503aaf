/*
 * Writes a filter's merit and pins to the registry beneath its class key. RegisterFilterSetup
 * writes the merit, then WritePin adds each pin's values and one empty key per media type, whose
 * name is the whole record. A failure is remembered and reported at the end as SELFREG_E_CLASS;
 * keys already written stay.
 */
#include "FilterRegistration.h"

#include <string>

#include "com/Activation.h"
#include "com/ClassTable.h"
#include "com/Guid.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace videofilter {
namespace {

std::u16string GuidText(const GUID& guid) {
  // A GUID in braces has 38 characters, plus the terminator.
  OLECHAR text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

// HKEY_CLASSES_ROOT\<path>, created, or null.
HKEY CreateKey(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

bool SetNumber(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

bool SetText(HKEY key, const char16_t* name, const std::u16string& text) {
  // The registry counts bytes with the terminator, so five characters take 12.
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

bool WritePin(const std::u16string& classKey, const FilterPin& pin) {
  const std::u16string pinKey = classKey + u"\\Pins\\" + pin.name;
  HKEY key = CreateKey(pinKey);
  if (key == nullptr) return false;
  bool written = SetNumber(key, u"Direction", pin.direction == PINDIR_OUTPUT ? 1 : 0) &&
                 SetNumber(key, u"IsRendered", pin.rendered ? 1 : 0) &&
                 SetNumber(key, u"AllowedZero", pin.allowedZero ? 1 : 0) &&
                 SetNumber(key, u"AllowedMany", pin.allowedMany ? 1 : 0) && SetText(key, u"ConnectsToFilter", u"") &&
                 SetText(key, u"ConnectsToPin", u"");
  // The chain above stops at the first value that fails, but the key is closed either way and the
  // media types are still tried.
  RegCloseKey(key);
  for (const PinMediaType& type : pin.types) {
    HKEY typeKey = CreateKey(pinKey + u"\\Types\\" + GuidText(*type.majorType) + u"\\" + GuidText(*type.subtype));
    if (typeKey == nullptr) return false;
    RegCloseKey(typeKey);
  }
  return written;
}

}  // namespace

HRESULT RegisterFilterSetup(const FilterSetup& filter) {
  const std::u16string classKey = com::ClassKeyPath(*filter.clsid);
  HKEY key = CreateKey(classKey);
  if (key == nullptr) return SELFREG_E_CLASS;
  bool written = SetNumber(key, u"Merit", filter.merit);
  RegCloseKey(key);
  // WritePin stands left of the &&, so the remaining pins are written even after one has failed.
  for (const FilterPin& pin : filter.pins) written = WritePin(classKey, pin) && written;
  return written ? S_OK : SELFREG_E_CLASS;
}

}  // namespace videofilter
