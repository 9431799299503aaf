/*
 * Turns values into the texts the suite shows and back, picks defaults by the user's country, and
 * keeps two binary files in the data root. Times go through FormatSecondsHMS and ParseTimeHMS,
 * which share one fixed layout of hours, minutes and seconds. The custom colors and the
 * acquisition settings live in globals: the load functions fill them, the save functions write
 * them out, and both go through the same pair of block helpers. One field list, VisitConfigFields,
 * drives reading and writing, so the two directions agree on the offsets.
 */
#include "datafiles/Formatting.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CListCtrl.h"
#include "mfc/TCharHelpers.h"
#include "win32/FileApi.h"
#include "win32/Locale.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/UserConstants.h"
#include "win32/Utf.h"

COLORREF g_CustomColors[16] = {};
TAcquisitionConfig g_AcquisitionConfig;

namespace {

// Keeps the first `keep` characters of a name of at least `minimum`, the
// rest becoming "*".
CString MaskedName(const CString& name, int minimum, int keep) {
  if (name.GetLength() < minimum) return name;
  // minimum must not be below keep, or the count of stars would turn negative. With 3 and 2,
  // "Smith" becomes "Sm***".
  return name.Left(keep) + CString(_T('*'), name.GetLength() - keep);
}

bool IsDigit(TCHAR c) { return c >= _T('0') && c <= _T('9'); }

// Needs two digits at `at`; ParseTimeHMS checks them before it calls.
int TwoDigits(const CString& text, int at) { return (text[at] - _T('0')) * 10 + (text[at + 1] - _T('0')); }

int UserCountryCode() {
  TCHAR code[16] = {};
  // The 0 for a failed query matches no country tested below, so the three country questions then
  // answer false.
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, code, 16) == 0) return 0;
  return std::atoi(win32::ToUtf8(code).c_str());
}

// Reads the first size bytes of a data-root file; false when it cannot be
// opened or is shorter. The caller's data changes only on success, so a
// short file leaves it as it was. Bytes past the block are not ours to
// judge: a longer file still gives its first block.
bool ReadDataRootFile(LPCTSTR name, void* data, DWORD size) {
  const HANDLE file = CreateFile(DataRootFile(name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> block(size);
  DWORD read = 0;
  // Reading past the end still succeeds, with a smaller count, so the count has to be compared
  // too.
  const bool ok = ReadFile(file, block.data(), size, &read, nullptr) && read == size;
  CloseHandle(file);
  if (ok) std::memcpy(data, block.data(), size);
  return ok;
}

// Replaces the file with exactly these bytes.
bool WriteDataRootFile(LPCTSTR name, const void* data, DWORD size) {
  const HANDLE file = CreateFile(DataRootFile(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
  CloseHandle(file);
  return ok;
}

// Copying bytes lets a value sit at any offset of the block, whatever alignment its type wants; At
// does the same for reading.
template <class T>
void Put(unsigned char* block, size_t offset, T value) {
  std::memcpy(block + offset, &value, sizeof value);
}

// The values of "QZConfig.dat" that both directions exchange, with their
// offsets; the report format (byte 45) is checked on reading.
template <class Visit>
void VisitConfigFields(TAcquisitionConfig& config, Visit visit) {
  // Each field takes as many bytes as its type has, so changing a type in TAcquisitionConfig
  // changes the file's layout and may run into the next offset.
  visit(0, config.PacerUnits);
  visit(4, config.TemperatureScale);
  visit(8, config.AlgoUnits);
  visit(10, config.StimUnits);
  visit(12, config.ExportCodePage);
  visit(16, config.NotchFilters);
  visit(20, config.NotchEEG);
  visit(24, config.NotchEKG);
  visit(28, config.NotchEMG);
  visit(32, config.ShowFileNames);
  visit(36, config.Sound);
  visit(40, config.VideoSound);
  visit(44, config.StartOption);
}

template <class T>
T At(const unsigned char* block, size_t offset) {
  T value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

}  // namespace

CString FormatClientName(bool confidential, const CString& firstName, const CString& lastName) {
  if (!confidential) return lastName + _T(", ") + firstName;
  return MaskedName(lastName, 3, 2) + _T(", ") + MaskedName(firstName, 2, 1);
}

CString FormatNumber(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

CString FormatCriteria(LPCTSTR format, int a, int b) {
  CString criteria;
  // The format must take exactly two ints, in the order a, b.
  criteria.Format(format, a, b);
  return criteria;
}

CString SessionCriteria(int clientId, int sessionNumber) {
  return FormatCriteria(_T("ClientID = %d AND SessionID = %d"), clientId, sessionNumber);
}

CString FormatSecondsHMS(float seconds) {
  const int whole = static_cast<int>(seconds);
  const float fraction = seconds - static_cast<float>(whole);
  const int rest = whole % 3600;
  CString text;
  // Width 7 with 4 decimals pads the seconds to two digits. 3725.5 has whole 3725 and rest 125,
  // which gives "01:02:05.5000".
  text.Format(_T("%02d:%02d:%07.4f"), whole / 3600, rest / 60, static_cast<double>(rest % 60 + fraction));
  return text;
}

CString TimeTextForm() {
  // In "00:00:00.0000" the decimal mark stands at index 8. Taking it from a really formatted time
  // keeps the described form equal to what FormatSecondsHMS prints in the current C locale.
  constexpr int kMarkAt = 8;
  const CString written = FormatSecondsHMS(0.0f);
  return CString(_T("hh:mm:ss")) + written.Mid(kMarkAt, 1) + _T("dddd");
}

CString WithTimeTextForm(CString text) {
  text.Replace(_T("hh:mm:ss.ddd"), TimeTextForm());
  return text;
}

bool ParseTimeHMS(const CString& text, float& seconds) {
  // The length is tested first, so the fixed positions read below exist.
  if (text.GetLength() < 8 || text[2] != _T(':') || text[5] != _T(':')) return false;
  for (int at : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[at])) return false;
  }
  // Eight characters alone are a complete time with fraction 0. "01:02:05.5" gives 3725.5, while
  // "01:02:05." is refused because a mark needs a digit after it. The caller's seconds change only
  // on success.
  double fraction = 0;
  if (text.GetLength() > 8) {
    const CString rest = text.Mid(8);
    // The user's separator and the point both read back: a time written in
    // another locale, or by FormatSecondsHMS in the C locale, has a point.
    if ((rest[0] != g_chDecimalSeparator && rest[0] != _T('.')) || rest.GetLength() < 2) return false;
    for (int i = 1; i < rest.GetLength(); ++i) {
      if (!IsDigit(rest[i])) return false;
    }
    // Read with the point, whatever the C library's numeric locale says.
    fraction = _tstof(_T("0.") + rest.Mid(1));
  }
  seconds = static_cast<float>(TwoDigits(text, 0) * 3600 + TwoDigits(text, 3) * 60 + TwoDigits(text, 6) + fraction);
  return true;
}

// atof stops at the first character that does not fit and gives 0 when no number leads the text.
// Its decimal mark follows the C locale.
double StringToDouble(const CString& text) { return std::atof(win32::ToUtf8(text.GetString()).c_str()); }

COLORREF ContrastColor(COLORREF color) {
  const int red = 255 - (color & 0xFF);
  const int green = 255 - ((color >> 8) & 0xFF);
  const int blue = 255 - ((color >> 16) & 0xFF);
  // The inverse of a middle grey is nearly the same grey and would not stand out: 128 turns into
  // 127, so black is used instead. All three channels must be within 3 of 128.
  const auto nearGrey = [](int value) { return std::abs(value - 128) <= 3; };
  if (nearGrey(red) && nearGrey(green) && nearGrey(blue)) return RGB(0, 0, 0);
  return RGB(red, green, blue);
}

CString GetEncoderTypeName(uint8_t code) {
  static const int texts[] = {2420, 2421, 2422, 2423, 2424, 2425, 2720, 2719};
  // The bound must match the number of entries in the table.
  return code < 8 ? LoadLangString(texts[code]) : CString();
}

CString GetEncoderProtocolName(uint8_t protocol) {
  // Numbered differently from GetEncoderTypeName: text 2720 is code 6 there but protocol 10 here,
  // so the two numbers cannot be exchanged.
  switch (protocol) {
    case 0: return LoadLangString(2420);
    case 1: return LoadLangString(2421);
    case 2: return LoadLangString(2426);
    case 3: return LoadLangString(2427);
    case 4: return LoadLangString(2428);
    case 5: return LoadLangString(2425);
    case 7: return LoadLangString(2719);
    case 10: return LoadLangString(2720);
    default: return CString();
  }
}

bool IsUserCountryUnitedStates() { return UserCountryCode() == 1; }

bool UsesFahrenheitByDefault() {
  const int code = UserCountryCode();
  return code == 1 || code == 501;
}

bool UsesSixtyHertzMainsByDefault() {
  static const int sixtyHertz[] = {1, 2, 51, 52, 55, 57, 58, 63, 82, 501, 502, 504, 505, 506, 593, 886, 966};
  const int code = UserCountryCode();
  for (int country : sixtyHertz) {
    if (country == code) return true;
  }
  return false;
}

void AddUniqueNoCase(const CString& text, CStringArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    // The spelling added first stays: with "Abc" in the list, "ABC" is dropped.
    if (list[i].CompareNoCase(text) == 0) return;
  }
  list.Add(text);
}

void PumpWaitingMessages() {
  MSG msg{};
  // Handlers run inside this call, so the caller's state must bear being used by them before it
  // returns.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) || msg.message == WM_QUIT) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void FitListColumnsToWidth(CListCtrl& list, int columnCount) {
  CRect client;
  list.GetClientRect(&client);
  // Room for a vertical scroll bar is held back, so one that appears does not cover the last
  // column.
  const double available = client.Width() - ::GetSystemMetrics(SM_CXVSCROLL);
  int total = 0;
  // The sum is taken before any column changes, as all are scaled by the same ratio. Widths 100
  // and 300 with 200 available become 50 and 150.
  for (int column = 0; column < columnCount; ++column) total += list.GetColumnWidth(column);
  if (total == 0) return;
  for (int column = 0; column < columnCount; ++column)
    list.SetColumnWidth(column, static_cast<int>(list.GetColumnWidth(column) * available / total));
}

bool SetWindowThemeDynamic(HWND window, bool defaultTheme) {
  const HMODULE library = LoadLibrary(_T("UxTheme.dll"));
  if (library == nullptr) return false;
  using SetWindowThemeFunction = HRESULT (*)(HWND, LPCTSTR, LPCTSTR);
  const auto setTheme = reinterpret_cast<SetWindowThemeFunction>(GetProcAddress(library, "SetWindowTheme"));
  if (setTheme != nullptr) {
    if (defaultTheme) setTheme(window, nullptr, nullptr);
    else setTheme(window, _T(""), _T(""));
  }
  FreeLibrary(library);
  // The pointer is only compared with null here; once the library is freed it must not be called.
  // True means the function was found, not that the theme was changed.
  return setTheme != nullptr;
}

bool LoadCustomColors() {
  // The file is the raw array, 16 colors of 4 bytes, so a change of its size would break existing
  // files.
  static_assert(sizeof g_CustomColors == 64);
  return ReadDataRootFile(_T("colors.ini"), g_CustomColors, sizeof g_CustomColors);
}

void LoadChooserCustomColors() {
  // A file that exists but cannot be read in full keeps the present colors; only a missing one
  // sets them to black.
  if (LoadCustomColors() || FileExists(DataRootFile(_T("colors.ini")))) return;
  std::fill(std::begin(g_CustomColors), std::end(g_CustomColors), COLORREF(0));
}

bool SaveCustomColors() { return WriteDataRootFile(_T("colors.ini"), g_CustomColors, sizeof g_CustomColors); }

bool LoadConfigFile() {
  // A missing file leaves every setting alone. One that exists but is too short still resets the
  // two values below, while the other fields keep theirs.
  if (!FileExists(DataRootFile(_T("QZConfig.dat")))) return false;
  TAcquisitionConfig& config = g_AcquisitionConfig;
  config.PacerUnits = 0;
  config.ReportFormat = 0;
  unsigned char block[404];
  if (!ReadDataRootFile(_T("QZConfig.dat"), block, sizeof block)) return false;
  VisitConfigFields(config, [&block](size_t offset, auto& field) {
    // decltype of a reference parameter is a reference type, which At could not hold as a local
    // value, so the reference is taken off.
    field = At<std::remove_reference_t<decltype(field)>>(block, offset);
  });
  // A value above 2 leaves the 0 set before the read.
  if (block[45] <= 2) config.ReportFormat = block[45];
  return true;
}

bool SaveConfigFile() {
  // Bytes 46 on are unused and written as zeros, whatever the file held.
  unsigned char block[404] = {};
  TAcquisitionConfig& config = g_AcquisitionConfig;
  VisitConfigFields(config, [&block](size_t offset, auto& field) { Put(block, offset, field); });
  block[45] = config.ReportFormat;
  return WriteDataRootFile(_T("QZConfig.dat"), block, sizeof block);
}
