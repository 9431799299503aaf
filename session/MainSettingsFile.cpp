/*
 * Keeps the program's options in an ini file under the data root and mirrors most of them in
 * GlobalOptions. Loading either creates the file with its starting values or reads it, replacing
 * an unusable auto-pause period or DVD ratio. Small tables tie each integer key to its option, so
 * creating, reading and writing share the same entries. The writing functions store what
 * GlobalOptions holds at that moment, so loading has to come first or the stored choices are
 * overwritten. A second ini file holds just the packaging path.
 */
#include "session/MainSettingsFile.h"

#include <cstdlib>

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/GlobalOptions.h"
#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/HResult.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace {

constexpr const TCHAR* kGeneral = _T("GENERAL_OPTIONS");
constexpr const TCHAR* kAdvanced = _T("ADVANCED_OPTIONS");
constexpr const TCHAR* kVideoStream = _T("VIDEO_STREAM_GLOBAL_OPTIONS");
// Holds the introduction key alone: DVD_Mode is kept under the advanced section and DVD_Ratio
// under the video stream one.
constexpr const TCHAR* kDvd = _T("DVD_OPTIONS");
constexpr const TCHAR* kDownloading = _T("TESSALY_SESSIONS_DOWNLOADING");

// The integer keys kept in GlobalOptions, in the order a new file gets
// them, with their section and the value of a new file (also the value of a
// missing key).
struct IntegerKey {
  const TCHAR* section;
  const TCHAR* key;
  // A pointer to member, so one read and one write function can serve whichever option the entry
  // names.
  int32_t TGlobalOptions::*option;
  int32_t newValue;
};

const IntegerKey kGeneralKeys[] = {
    {kGeneral, _T("Show_Stop_Recording_Confirm"), &TGlobalOptions::Show_Stop_Recording_Confirm, 0},
    {kGeneral, _T("Show_Manual_Resize_Saving_Confirm"), &TGlobalOptions::Show_Manual_Resize_Saving_Confirm, 1},
    {kGeneral, _T("Show_Auto_Modify_Message"), &TGlobalOptions::Show_Auto_Modify_Message, 1},
    {kGeneral, _T("Show_BP_UnitNotDetected_Message"), &TGlobalOptions::Show_BP_UnitNotDetected_Message, 1},
    {kGeneral, _T("Show_OpenGL_Version_Message"), &TGlobalOptions::Show_OpenGL_Version_Message, 1},
    {kGeneral, _T("Internet_Connection_Message"), &TGlobalOptions::Internet_Connection_Message, 1},
};
const IntegerKey kAutoPauseKey = {kAdvanced, _T("Auto_Pause"), &TGlobalOptions::Auto_Pause, 0};
// The 0 here serves a missing key; a new file takes the caller's row text format instead.
const IntegerKey kExcelKey = {kAdvanced, _T("Excel_Export_Code_Page"), &TGlobalOptions::Excel_Export_Code_Page, 0};
const IntegerKey kDvdModeKey = {kAdvanced, _T("DVD_Mode"), &TGlobalOptions::DVD_Mode, 0};
const IntegerKey kBackgroundKey = {kAdvanced, _T("BGR_Picture_Option"), &TGlobalOptions::BGR_Picture_Option, 0};
constexpr const TCHAR* kPeriodKey = _T("Auto_Pause_Period");
constexpr const TCHAR* kDvdRatioKey = _T("DVD_Ratio");
constexpr const TCHAR* kSkipIntroductionKey = _T("Skip_DVD_Introduction");
constexpr const TCHAR* kSessionsFolderKey = _T("zswSessions_Folder");
constexpr const TCHAR* kDefaultFolder = _T("C:\\");

// The leading whole number of the text, 0 when none.
int IntOfText(const CString& text) { return std::atoi(win32::ToUtf8(text.GetString()).c_str()); }

CString IntegerText(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

CString PeriodText(float period) {
  CString text;
  text.Format(_T("%.3f"), period);
  return text;
}

void WriteKey(const TCHAR* section, const TCHAR* key, const CString& value, const CString& file) {
  WritePrivateProfileString(section, key, value, file);
}

void WriteInteger(const IntegerKey& entry, const CString& file) {
  WriteKey(entry.section, entry.key, IntegerText(GlobalOptions.*entry.option), file);
}

// -1 stands for a missing key, as it does for a stored -1.
void ReadInteger(const IntegerKey& entry, const CString& file) {
  // The default of -1 comes back as an unsigned number, and the cast turns it into -1 again for
  // the test below.
  const int value = static_cast<int>(GetPrivateProfileInt(entry.section, entry.key, -1, file));
  GlobalOptions.*entry.option = value == -1 ? entry.newValue : value;
}

// Gives the fallback when the key or the file is missing. A value longer than the buffer is cut to
// MAX_PATH - 1 characters.
CString ReadSettingText(const TCHAR* section, const TCHAR* key, const TCHAR* fallback, const CString& file) {
  TCHAR buffer[MAX_PATH] = {};
  GetPrivateProfileString(section, key, fallback, buffer, MAX_PATH, file);
  return buffer;
}

// A new file holds the UTF-16 byte-order mark and its first section header
// with its terminating zero, so that the profile functions keep writing
// UTF-16 into it.
bool CreateUnicodeIniFile(const CString& path, const TCHAR* firstSection) {
  // CREATE_NEW fails on a file that already exists, so existing settings are never overwritten
  // with a bare header.
  const HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CString header;
  header.Format(_T("[%s]"), firstSection);
  const char16_t mark = 0xFEFF;
  DWORD written = 0;
  bool ok = WriteFile(file, &mark, sizeof mark, &written, nullptr);
  // The count is in bytes and includes the terminating zero: "[GENERAL_OPTIONS]" has 17
  // characters, so 18 * 2 = 36 bytes are written.
  const DWORD headerBytes = static_cast<DWORD>((header.GetLength() + 1) * sizeof(TCHAR));
  ok = ok && WriteFile(file, header.GetString(), headerBytes, &written, nullptr);
  CloseHandle(file);
  return ok;
}

// The Unicode file has to exist before the first key is written, because the profile functions
// would otherwise create an ANSI one. The options are set before the integer keys are written,
// since WriteInteger takes its values from GlobalOptions.
void CreateMainSettingsFile(const CString& file, int rowTextFormat) {
  CreateUnicodeIniFile(file, kGeneral);
  for (const IntegerKey& entry : kGeneralKeys) GlobalOptions.*entry.option = entry.newValue;
  GlobalOptions.Auto_Pause = 0;
  GlobalOptions.Auto_Pause_Period = 20.0f;
  // Only 0, 1 and 2 are accepted: 2 is kept, while 3 or -1 becomes 0.
  GlobalOptions.Excel_Export_Code_Page = rowTextFormat >= 0 && rowTextFormat <= 2 ? rowTextFormat : 0;
  GlobalOptions.DVD_Ratio = 0;
  GlobalOptions.DVD_Mode = 0;
  GlobalOptions.BGR_Picture_Option = 0;
  for (const IntegerKey& entry : kGeneralKeys) WriteInteger(entry, file);
  WriteInteger(kAutoPauseKey, file);
  // Written as text apart from the option set above, so the two values have to be changed
  // together.
  WriteKey(kAdvanced, kPeriodKey, _T("20"), file);
  WriteInteger(kExcelKey, file);
  WriteKey(kVideoStream, kDvdRatioKey, _T("0"), file);
  WriteInteger(kDvdModeKey, file);
  WriteInteger(kBackgroundKey, file);
  WriteKey(kDvd, kSkipIntroductionKey, _T("1"), file);
  WriteKey(kDownloading, kSessionsFolderKey, kDefaultFolder, file);
}

// Missing integer keys get their new-file value in memory only; the file is not completed with
// them.
void ReadMainSettingsFile(const CString& file) {
  for (const IntegerKey& entry : kGeneralKeys) ReadInteger(entry, file);
  for (const IntegerKey* entry : {&kAutoPauseKey, &kExcelKey, &kDvdModeKey, &kBackgroundKey}) ReadInteger(*entry, file);
  GlobalOptions.Auto_Pause_Period = static_cast<float>(StringToDouble(ReadSettingText(kAdvanced, kPeriodKey, _T("20"), file)));
  // The period is checked only while auto-pause is on. With it off, an unusable period stays in
  // GlobalOptions as it was read.
  if (GlobalOptions.Auto_Pause != 0 && !IsAutoPausePeriodValid(GlobalOptions.Auto_Pause_Period)) {
    GlobalOptions.Auto_Pause_Period = 20.0f;
    WriteKey(kAdvanced, kPeriodKey, _T("20"), file);
  }
  // Text without a leading number counts as 0. A stored 2 is replaced by 0 in memory and in the
  // file, while 0 and 1 are left alone.
  GlobalOptions.DVD_Ratio = IntOfText(ReadSettingText(kVideoStream, kDvdRatioKey, _T("0"), file));
  if (GlobalOptions.DVD_Ratio != 0 && GlobalOptions.DVD_Ratio != 1) {
    GlobalOptions.DVD_Ratio = 0;
    WriteKey(kVideoStream, kDvdRatioKey, _T("0"), file);
  }
  // This key has no place in GlobalOptions, so it is only added when missing; a stored 0 stays.
  if (static_cast<int>(GetPrivateProfileInt(kDvd, kSkipIntroductionKey, -1, file)) == -1) {
    WriteKey(kDvd, kSkipIntroductionKey, _T("1"), file);
  }
}

}  // namespace

CString MainSettingsFilePath() { return DataRootFile(_T("Focusline.ini")); }

// Fills GlobalOptions and returns the wearable sessions folder, which is not kept there. After a
// creation the folder is read back from the new file. The row text format matters only when the
// file is created.
CString LoadMainSettingsFile(int rowTextFormat) {
  const CString file = MainSettingsFilePath();
  if (GetFileAttributes(file) == INVALID_FILE_ATTRIBUTES) {
    CreateMainSettingsFile(file, rowTextFormat);
  } else {
    ReadMainSettingsFile(file);
  }
  return ReadSettingText(kDownloading, kSessionsFolderKey, kDefaultFolder, file);
}

// Returns false only when the documents folder cannot be found, and packagingPath is then left
// unchanged. An existing file without the key gives the default folder, not the documents folder.
bool LoadSharedSettingsFile(CString& packagingPath) {
  constexpr const TCHAR* kSection = _T("GLOBAL_OPTIONS");
  constexpr const TCHAR* kKey = _T("Packaging_Path");
  const CString file = DataRootFile(_T("ZedorIred.ini"));
  if (GetFileAttributes(file) != INVALID_FILE_ATTRIBUTES) {
    packagingPath = ReadSettingText(kSection, kKey, kDefaultFolder, file);
    return true;
  }
  CreateUnicodeIniFile(file, kSection);
  TCHAR documents[MAX_PATH] = {};
  if (FAILED(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, documents))) return false;
  packagingPath = documents;
  WriteKey(kSection, kKey, packagingPath, file);
  return true;
}

// The general keys are stored as switches, so an option holding 5 is written as 1, while the other
// integers keep their number. The period gets three decimals, 20 becoming 20.000. The DVD ratio
// and the sessions folder have their own functions below.
void WritePreferenceKeys() {
  const CString file = MainSettingsFilePath();
  for (const IntegerKey& entry : kGeneralKeys) {
    WriteKey(entry.section, entry.key, GlobalOptions.*entry.option != 0 ? _T("1") : _T("0"), file);
  }
  WriteInteger(kAutoPauseKey, file);
  WriteKey(kAdvanced, kPeriodKey, PeriodText(GlobalOptions.Auto_Pause_Period), file);
  WriteInteger(kExcelKey, file);
  WriteInteger(kDvdModeKey, file);
  WriteInteger(kBackgroundKey, file);
}

// Changes the file alone; the folder reaches the program again through the return value of
// LoadMainSettingsFile.
void WriteWearableSessionsFolderKey(const CString& folder) {
  WriteKey(kDownloading, kSessionsFolderKey, folder, MainSettingsFilePath());
}

void WriteDvdRatioKey() { WriteKey(kVideoStream, kDvdRatioKey, IntegerText(GlobalOptions.DVD_Ratio), MainSettingsFilePath()); }
