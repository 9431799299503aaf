/*
 * Opens, finishes and drops session reports around one shared state object that the sections write
 * through. The output kind picks the path: Word is driven by automation calls from the start,
 * while the other kinds fill an XML document that is rendered at the end. Automation exceptions
 * become a text to show, except during a cancel, which swallows MFC exceptions step by step so
 * that the later steps still run. A successful begin sets the open flag, and finish or cancel
 * clears it. The proofing options are saved before they are switched off and must be given back
 * while Word can still be reached.
 */
#include "reports/SessionReportGenerator.h"

#include "com/ComError.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "mfc/CWnd.h"
#include "mfc/Exceptions.h"
#include "reports/CWordWindow.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "win32/UserCursor.h"

namespace {

constexpr int kTextReportDocumentFailed = 6287;
constexpr LONG kMaximised = 1;

// Message boxes of a report are owned by the caller's window, when it has one.
HWND OwnerOf(CWnd* parent) { return parent != nullptr ? parent->GetSafeHwnd() : nullptr; }

// Runs automation calls; an automation failure is caught and its text kept
// for the caller to show.
bool AutomationSucceeds(const std::function<void()>& calls, CString* failure) {
  // Only these three exception types become a false result; anything else passes through. The MFC
  // ones are thrown as pointers and must be deleted here, while _com_error is caught by reference.
  try {
    calls();
    return true;
  } catch (COleDispatchException* error) {
    *failure = error->m_strDescription;
    error->Delete();
  } catch (const _com_error& error) {
    const _bstr_t description = error.Description();
    *failure = CString(static_cast<const OLECHAR*>(description));
  } catch (COleException* error) {
    error->GetErrorMessage(failure->GetBuffer(512), 512);
    // Sets the string's length from the terminator after the text was written straight into its
    // buffer.
    failure->ReleaseBuffer();
    error->Delete();
  }
  return false;
}

// All three values are read before the first is changed, so a failing read leaves the options
// untouched. A second call without RestoreProofing between would save the FALSE values in place of
// the user's.
void SaveAndSwitchOffProofing(SessionReportState& state) {
  state.savedCheckGrammarAsYouType = state.wordOptions.GetCheckGrammarAsYouType();
  state.savedCheckGrammarWithSpelling = state.wordOptions.GetCheckGrammarWithSpelling();
  state.savedCheckSpellingAsYouType = state.wordOptions.GetCheckSpellingAsYouType();
  state.wordOptions.SetCheckGrammarAsYouType(FALSE);
  state.wordOptions.SetCheckGrammarWithSpelling(FALSE);
  state.wordOptions.SetCheckSpellingAsYouType(FALSE);
}

void RestoreProofing(SessionReportState& state) {
  state.wordOptions.SetCheckGrammarAsYouType(state.savedCheckGrammarAsYouType);
  state.wordOptions.SetCheckGrammarWithSpelling(state.savedCheckGrammarWithSpelling);
  state.wordOptions.SetCheckSpellingAsYouType(state.savedCheckSpellingAsYouType);
}

bool BeginWordReport(SessionReportState& state, HWND owner) {
  EnsureOleInitialized();
  state.wordDocuments.ReleaseDispatch();
  state.wordApplication.ReleaseDispatch();
  if (!state.wordApplication.CreateDispatch(_T("Word.Application"))) {
    ShowWarningMessageId(owner, kTextWordFailed);
    return false;
  }
  CString failure;
  // The options and the document collection are both obtained from the application, so it has to
  // exist first. A failure in any of these calls shows its text and leaves the report unopened.
  const bool ready = AutomationSucceeds(
      [&] {
        state.wordOptions.AttachDispatch(state.wordApplication.GetOptions());
        SaveAndSwitchOffProofing(state);
        state.wordDocuments.AttachDispatch(state.wordApplication.GetDocuments());
      },
      &failure);
  if (ready) return true;
  ShowAppMessage(owner, failure, MB_OK | MB_ICONWARNING);
  state.wordDocuments.ReleaseDispatch();
  state.wordApplication.ReleaseDispatch();
  return false;
}

// Word keeps running with the saved document; when it cannot be shown the
// document stays where it was saved and the user is told where that is.
void ShowWordReport(SessionReportState& state, HWND window) {
  // Fetched before the window calls, so the path is at hand for the message if one of them fails.
  const CString path = state.wordDocument.GetFullName();
  CString failure;
  const bool shown = AutomationSucceeds(
      [&] {
        state.wordApplication.SetWindowState(kMaximised);
        state.wordApplication.SetVisible(TRUE);
        CWordWindow active(state.wordApplication.GetActiveWindow());
        active.SetVerticalPercentScrolled(0);
      },
      &failure);
  if (!shown) {
    ShowReportNotOpened(window, path);
    return;
  }
  // Puts the program's window behind the others without moving, resizing or activating it, so that
  // it does not cover Word.
  if (window != nullptr) SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Drops the references without calling Quit, which is why Word stays open for the user.
void ReleaseWordReport(SessionReportState& state) {
  state.wordDocument.ReleaseDispatch();
  state.wordDocuments.ReleaseDispatch();
  state.wordApplication.ReleaseDispatch();
}

void CancelWordReport(SessionReportState& state);

void FinishWordReport(SessionReportState& state, HWND window) {
  CString failure;
  const bool saved = AutomationSucceeds(
      [&] {
        // If Save throws, RestoreProofing is not reached here; CancelWordReport then gives the
        // options back.
        state.wordDocument.Save();
        RestoreProofing(state);
      },
      &failure);
  if (!saved) {
    ShowAppMessage(window, failure, MB_OK | MB_ICONWARNING);
    CancelWordReport(state);
    return;
  }
  ShowWordReport(state, window);
  ReleaseWordReport(state);
}

// The report is dropped whatever fails on the way: each step that can still
// be done is done.
void CancelWordReport(SessionReportState& state) {
  ProgramObjects& program = Program();
  // Gives each step its own try, so a document that cannot be closed does not keep the options
  // from being restored or Word from being quit.
  auto attempt = [](auto step) {
    try {
      step();
    } catch (CException* error) {
      error->Delete();
    }
  };
  // The pointer is null when the report failed before a document was attached, and there is then
  // nothing to close.
  if (state.wordDocument.m_lpDispatch != nullptr)
    attempt([&] { state.wordDocument.Close(&program.m_varShortZero, &program.m_varOptional, &program.m_varOptional); });
  state.wordBookmarks.ReleaseDispatch();
  state.wordDocument.ReleaseDispatch();
  state.wordDocuments.ReleaseDispatch();
  // Has to come before Quit, as the options cannot be set once the application is gone.
  if (state.wordOptions.m_lpDispatch != nullptr) attempt([&] { RestoreProofing(state); });
  if (state.wordApplication.m_lpDispatch != nullptr)
    attempt([&] {
      state.wordApplication.Quit(&program.m_varShortZero, &program.m_varOptional, &program.m_varOptional);
    });
  state.wordApplication.ReleaseDispatch();
}

}  // namespace

// Created on the first call and kept until the program ends, so whatever one report leaves in it
// is still there when the next begins.
SessionReportState& ReportGenerator() {
  static SessionReportState state;
  return state;
}

int SessionReportOutput() {
  if (g_AcquisitionConfig.ReportFormat > kOutputWord) g_AcquisitionConfig.ReportFormat = kOutputHtml;
  return g_AcquisitionConfig.ReportFormat;
}

bool BeginSessionReport(CWnd* parent) {
  SessionReportState& state = ReportGenerator();
  // Refuses a nested start before anything is touched, because the steps below would replace the
  // document and the references the running report still uses.
  if (state.open) return false;
  ScopedWaitCursor wait;
  const HWND owner = OwnerOf(parent);
  if (SessionReportOutput() == kOutputWord) {
    state.open = BeginWordReport(state, owner);
    return state.open;
  }
  // Loading the bare root discards the previous report's content and gives the sections a root to
  // append to.
  if (!state.document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"))) {
    ShowWarningMessageId(owner, kTextReportDocumentFailed);
    return false;
  }
  // Otherwise a first picture without a caption would be added to the last GRAPH of the previous
  // report.
  state.currentGraph = CXmlNode();
  state.open = true;
  return true;
}

void FinishSessionReport(HWND window) {
  SessionReportState& state = ReportGenerator();
  state.open = false;
  // The kind is read from the settings again, not remembered from the start, so it must not change
  // while a report is open.
  if (SessionReportOutput() == kOutputWord) {
    FinishWordReport(state, window);
    return;
  }
  RenderReportDocumentInto(state.reportKind, state.document, state.reportFolder);
}

// A report document is left as it is; the next BeginSessionReport replaces its content.
void CancelSessionReport() {
  SessionReportState& state = ReportGenerator();
  state.open = false;
  if (SessionReportOutput() == kOutputWord) CancelWordReport(state);
}

// Only an exception counts as failure here. The callable returns nothing, so a section's own false
// result must be handled inside it.
bool RunReportSections(HWND owner, const std::function<void()>& sections) {
  CString failure;
  if (AutomationSucceeds(sections, &failure)) return true;
  ShowAppMessage(owner, failure, MB_OK | MB_ICONWARNING);
  CancelSessionReport();
  return false;
}
