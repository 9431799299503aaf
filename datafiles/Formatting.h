// Small helpers shared across the program: client names, times, numbers,
// colours, encoder names, locale defaults, the colour chooser's custom
// colours and the acquisition configuration file.
#pragma once

#include <cstdint>

#include "mfc/CArray.h"
#include "mfc/CString.h"

class CListCtrl;
namespace xml {
class XmlDocument;
}
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// "Last, First"; confidential names keep only their first characters.
CString FormatClientName(bool confidential, const CString& firstName, const CString& lastName);
// "hh:mm:ss.ssss".
CString FormatSecondsHMS(float seconds);
// The form of a time as FormatSecondsHMS writes it, for the texts that ask
// for one: "hh:mm:ss", the decimal mark it writes and four decimals.
CString TimeTextForm();
// The text with the time form it names ("hh:mm:ss.ddd") given as
// TimeTextForm, so that it asks for the form the fields show.
CString WithTimeTextForm(CString text);
// A whole number in decimal.
CString FormatNumber(int value);
// A query's criteria from a format with one or two whole numbers.
CString FormatCriteria(LPCTSTR format, int a, int b = 0);
// The criteria that find one session of a client.
CString SessionCriteria(int clientId, int sessionNumber);
// "hh:mm:ss" with an optional fraction after the program's decimal
// separator or a point (as FormatSecondsHMS writes it); seconds is written
// only on success.
bool ParseTimeHMS(const CString& text, float& seconds);
// The leading number of the text (current numeric locale), 0 when none.
double StringToDouble(const CString& text);
// A colour that stays visible on the given background.
COLORREF ContrastColor(COLORREF color);
// The names of the maker's encoder models and of the device protocols; the
// empty text for an unknown code.
CString GetEncoderTypeName(uint8_t code);
CString GetEncoderProtocolName(uint8_t protocol);

// Defaults for a new settings row from the user's country code.
bool IsUserCountryUnitedStates();
bool UsesFahrenheitByDefault();
bool UsesSixtyHertzMainsByDefault();

// Appends the text unless the list holds it already, case ignored.
void AddUniqueNoCase(const CString& text, CStringArray& list);
// Dispatches the messages waiting in the thread's queue (a quit message
// ends it and is taken off the queue).
void PumpWaitingMessages();
// Stretches columns 0..count-1 of a list view in proportion to their widths
// so that together they fill the client width less a vertical scroll bar.
void FitListColumnsToWidth(CListCtrl& list, int columnCount);
// Switches the visual styles of a window; false where the system has none.
bool SetWindowThemeDynamic(HWND window, bool defaultTheme);

// The colour chooser's 16 custom colours, kept as the 64 raw bytes of
// "colors.ini" in the data root.
extern COLORREF g_CustomColors[16];
bool LoadCustomColors();
bool SaveCustomColors();
// The custom colours as a colour dialog takes them at its opening: a missing
// "colors.ini" gives 16 black ones, a file that is refused (shorter than its
// 64 bytes) leaves them as they were, since it holds no colours to take.
void LoadChooserCustomColors();

// The acquisition settings kept in "QZConfig.dat" of the data root (a block
// of 404 bytes; bytes 46 on are not used).
struct TAcquisitionConfig {
  int32_t PacerUnits = 0;  // 1 = percentages
  int32_t TemperatureScale = 0;  // 1 = Fahrenheit
  int16_t AlgoUnits = 0;
  int16_t StimUnits = 0;
  int32_t ExportCodePage = 0;
  int32_t NotchFilters = 0;  // the 60 Hz choice
  int32_t NotchEEG = 0;
  int32_t NotchEKG = 0;
  int32_t NotchEMG = 0;
  int32_t ShowFileNames = 0;
  int32_t Sound = 0;
  int32_t VideoSound = 0;
  uint8_t StartOption = 0;
  uint8_t ReportFormat = 0;  // 0 to 2
};
extern TAcquisitionConfig g_AcquisitionConfig;
// Reads "QZConfig.dat" into g_AcquisitionConfig; false (and, once the file
// exists, the pacer units and report format at 0) when it cannot be read.
bool LoadConfigFile();
// Writes g_AcquisitionConfig as "QZConfig.dat" (404 bytes; the bytes behind
// the known values are zeros); false when it cannot be written.
bool SaveConfigFile();

// True when the file holds a well-formed XML document (UTF-16 after the
// byte-order mark FF FE, else 8-bit text); else a warning naming the path:
// text 1044 when it is missing or unreadable, 1151 when it is empty, 1152
// when it is not well-formed.
bool ValidateXmlFile(LPCTSTR path);
// The same, keeping the document the check parsed for the caller that
// reads the file next (it is empty after a failed check).
bool ValidateXmlFile(LPCTSTR path, xml::XmlDocument& document);
