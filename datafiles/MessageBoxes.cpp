/*
 * Shows the program's message boxes and builds their texts. The helpers fetch a numbered text and
 * end in ShowAppMessage, which either shows the box or, when the calling thread has a route, sends
 * the request to the window's thread and waits for the answer.
 */
#include "datafiles/MessageBoxes.h"

#include <vector>

#include "datafiles/ProgramTexts.h"
#include "win32/Dialog.h"
#include "win32/Message.h"

namespace {

// One value per thread, so a worker's route does not divert boxes raised on the user-interface
// thread.
thread_local HWND t_routeWindow = nullptr;

struct RoutedBox {
  HWND owner;
  const CString* text;
  UINT type;
};

}  // namespace

// Remembers the earlier route so that routes can nest; they must end in reverse order, on the
// thread that set them.
MessageBoxRoute::MessageBoxRoute(HWND uiWindow) : m_hPrevious(t_routeWindow) { t_routeWindow = uiWindow; }

MessageBoxRoute::~MessageBoxRoute() { t_routeWindow = m_hPrevious; }

LRESULT HandleRoutedMessageBox(LPARAM request) {
  const auto* box = reinterpret_cast<const RoutedBox*>(request);
  return ShowAppMessage(box->owner, *box->text, box->type);
}

int ShowAppMessage(HWND owner, const CString& text, UINT type) {
  if (t_routeWindow != nullptr) {
    RoutedBox box{owner, &text, type};
    // SendMessage returns only after the box is answered, which keeps the request and the text it
    // points to alive on this stack. A posted message would leave both dangling.
    return int(SendMessage(t_routeWindow, kRoutedMessageBox, 0, reinterpret_cast<LPARAM>(&box)));
  }
  return MessageBox(owner, text, g_strAppTitle, type);
}

void ShowErrorMessageId(HWND owner, int textNumber) {
  ShowAppMessage(owner, LoadLangString(textNumber), MB_OK | MB_ICONERROR);
}

void ShowWarningMessageId(HWND owner, int textNumber) {
  ShowAppMessage(owner, LoadLangString(textNumber), MB_OK | MB_ICONWARNING);
}

void ShowInfoMessageId(HWND owner, int textNumber) {
  ShowAppMessage(owner, LoadLangString(textNumber), MB_OK | MB_ICONINFORMATION);
}

// The path is appended, not formatted, so a percent sign in it stays as it is.
void ShowFileNotFound(HWND owner, LPCTSTR path) {
  ShowAppMessage(owner, LoadLangString(1452) + path, MB_OK | MB_ICONWARNING);
}

void ShowScreenChannelSetMismatch(HWND owner, LPCTSTR screenPath, LPCTSTR channelSet) {
  ShowAppMessage(owner, FormatMessageText(LoadLangString(1444), {CString(screenPath), CString(channelSet)}),
                 MB_OK | MB_ICONWARNING);
}

void ReportFileCopyError(DWORD code, LPCTSTR path) {
  if (code == 2) {
    g_strMessage = LoadLangString(3335) + path;
  } else {
    g_strMessage = FormatMessageText(LoadLangString(3336), {static_cast<long long>(code), CString(path)});
  }
  ShowAppMessage(nullptr, g_strMessage, MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SYSTEMMODAL | MB_SETFOREGROUND);
}

namespace {

CString FormatInsert(const MessageInsert& insert, const CString& conversion) {
  CString text;
  const CString printfFormat = _T("%") + conversion;
  if (const auto* number = std::get_if<long long>(&insert)) {
    text.Format(printfFormat, *number);
  } else {
    text.Format(printfFormat, std::get<CString>(insert).GetString());
  }
  return text;
}

}  // namespace

// Makes a single pass over the format; inserted text is not scanned again. With inserts "a" and 5,
// "%1!s!: %2!d!" gives "a: 5".
CString FormatMessageText(const CString& format, std::initializer_list<MessageInsert> inserts) {
  const std::vector<MessageInsert> values(inserts);
  CString out;
  const int length = format.GetLength();
  for (int i = 0; i < length; ++i) {
    const TCHAR c = format[i];
    if (c != _T('%') || i + 1 == length) {
      out += c;
      continue;
    }
    const TCHAR next = format[i + 1];
    if (next < _T('1') || next > _T('9')) {
      out += next == _T('n') ? _T('\n') : next;
      ++i;
      continue;
    }
    int index = 0;
    int j = i + 1;
    while (j < length && format[j] >= _T('0') && format[j] <= _T('9')) index = index * 10 + (format[j++] - _T('0'));
    CString conversion = _T("s");
    if (j < length && format[j] == _T('!')) {
      const int close = format.Find(_T('!'), j + 1);
      // Without a closing mark the "!" stays ordinary text and the insert is taken as a string.
      if (close > j) {
        conversion = format.Mid(j + 1, close - j - 1);
        j = close + 1;
      }
    }
    if (index >= 1 && index <= static_cast<int>(values.size())) {
      // Numbers take the long long form of the conversion asked for.
      if (std::holds_alternative<long long>(values[index - 1]) && conversion.Find(_T("ll")) < 0) {
        // The length goes before the conversion letter, so "d" becomes "lld" and "05d" becomes
        // "05lld", matching the long long passed on.
        conversion.Insert(conversion.GetLength() - 1, _T("ll"));
      }
      out += FormatInsert(values[index - 1], conversion);
    }
    // Stops one short because the loop's own step moves past the insert.
    i = j - 1;
  }
  return out;
}
