// Canvas edits that change several instruments or tables at once: pasting
// a copy of the copied instrument, fitting the instruments to a resized
// canvas, the screen background, and clearing the screen's sounds before a
// MIDI splitter is placed.
#include <array>
#include <algorithm>

#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/CScreenBackground.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CInstrument.h"

namespace {

constexpr int kPasteRefusedText = 721;
// A duplicate stands this far right of and below its original, which it
// would otherwise hide.
constexpr int kDuplicateOffset = 12;
constexpr int kCannotCopyText = 905;
constexpr int kCopyOneText = 722;
constexpr int kRemoveSoundsText = 322;
constexpr int kRespirationPacerText = 6100;
constexpr int kMultiBandType = 37;
constexpr int kSignalThresholdMode = 5;
// Instrument types that IsPasteRefused turns down whatever else is on the canvas.
constexpr std::array<int, 5> kNeverPasted = {12, 13, 28, 30, 31};
// Types refused once two of them stand on the canvas: a lone original can be pasted, and after
// that no more.
constexpr std::array<int, 2> kPastedOnce = {0, 14};
// Tables that CopyInstrumentRows passes over even if they have a ControlID field. The copy's
// ControlInfo row is written by PlacePastedInstrument instead, because it needs the paste point
// and not the original's position.
constexpr const char16_t* kTablesNotCopied[] = {u"Components", u"ControlInfo", u"SplitterInputs", u"ScreenInfo",
                                                 u"InputConnections"};

// How a copy's row is named: 1 [Name] from the type's default name, 3
// [LinkName] from the copied instrument's name, 0 not at all.
int GetNameKind(int type) {
  constexpr int kBarGraph = 5, kGrowingShape = 15, kScale = 17, kPercentage = 24, kTemplatedLine = 34, kLink = 11;
  if (type == kLink) return CScreen::kLinkNameKind;
  // The comparison's true or false becomes the name kind 1 or 0.
  return type == kBarGraph || type == kGrowingShape || type == kScale || type == kPercentage || type == kTemplatedLine;
}

bool Contains(const auto& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

bool IsTableNotCopied(const CString& table) {
  return std::any_of(std::begin(kTablesNotCopied), std::end(kTablesNotCopied),
                     [&](const char16_t* name) { return table.CompareNoCase(name) == 0; });
}

}  // namespace

// Needs exactly one selected instrument; otherwise it warns and also drops an earlier copy. What
// is kept is a pointer to the live instrument, not a snapshot, so changes made to it before the
// paste appear in the pasted copy.
void CEditor::SetCopiedInstrument(CInstrument* instrument) {
  if (instrument && CountSelectedInstruments() == 1) {
    m_copiedInstrument = instrument;
    return;
  }
  m_copiedInstrument = nullptr;
  ShowWarning(PanelsmithText(kCopyOneText));
}

// An original at 100, 40 puts its duplicate at 112, 52. The offset is a multiple of 4, so a
// duplicate of an instrument on the 4-pixel grid stays on the grid.
void CEditor::SetCopyOffset(int left, int top) {
  m_pastePoint = CPoint(left + kDuplicateOffset, top + kDuplicateOffset);
}

// Takes off the control bar's height and rounds down to the 4-pixel grid: with a bar of 30, a
// press at 103, 87 becomes 100, 56.
void CEditor::TakePastePoint(CPoint pressed) {
  SetPastePoint(CPoint(pressed.x / 4 * 4, (pressed.y - GetControlBarHeight()) / 4 * 4));
}

// Also refuses a point outside the client area. PasteInstrument leaves the point at -1, -1, so a
// second paste is refused until a new point has been set.
bool CEditor::IsPasteRefused(CInstrument& copied) {
  const int type = copied.GetInstrumentType();
  if (Contains(kNeverPasted, type)) return true;
  if (Contains(kPastedOnce, type) && CountInstrumentsOfType(type) > 1) return true;
  if (CountSelectedInstruments() > 1) return true;
  CRect client;
  ClientWindow()->GetClientRect(&client);
  return !client.PtInRect(m_pastePoint);
}

// The copy is made from database rows, not from the object, so an original with unsaved changes is
// saved first; if that fails, nothing is pasted. Whatever the outcome, the paste point and the
// pasting flag are reset before returning, except when there was nothing to paste.
bool CEditor::PasteInstrument() {
  if (!m_copiedInstrument) return false;
  CInstrument& copied = *m_copiedInstrument;
  bool pasted = false;
  if (IsPasteRefused(copied)) {
    ShowWarning(PanelsmithText(kPasteRefusedText));
  } else if (!copied.m_bModified || SaveInstrument(copied)) {
    try {
      // One above the highest id in use: 7 gives 8. PlacePastedInstrument raises m_maxControlId
      // once the rows have been copied.
      const int newId = m_maxControlId + 1;
      if (CopyInstrumentRows(copied, newId)) pasted = PlacePastedInstrument(copied, newId);
    } catch (CADOException* error) {
      error->Delete();
      ::MessageBox(nullptr, PanelsmithText(kCannotCopyText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    }
  }
  m_pastePoint = CPoint(-1, -1);
  m_pasting = false;
  return pasted;
}

// Walks through the tables the database really has, so a new instrument table with a ControlID
// field is copied without a change here. The result is true when CopyTableRow duplicated at least
// one row; subset rows alone don't count.
bool CEditor::CopyInstrumentRows(CInstrument& copied, int newId) {
  const int type = copied.GetInstrumentType();
  CADODatabase& screen = ScreenDatabase();
  screen.GetTableNames();
  bool copiedAny = false;
  for (int i = 0; i < screen.GetTableCount(); ++i) {
    CString table;
    screen.GetTableNameAt(i, table);
    // Tables without a control id hold nothing of an instrument.
    if (IsTableNotCopied(table) || !screen.FieldExists(table, u"ControlID")) continue;
    if (table.CompareNoCase(u"MultiBandSubsets") == 0) {
      if (type == kMultiBandType) CopyMultiBandSubsets(copied.m_controlId, newId);
      continue;
    }
    // The compound assignment calls CopyTableRow for the remaining tables too; a short-circuiting
    // "or" would stop after the first table that had a row.
    copiedAny |= CopyTableRow(copied, table, newId);
  }
  return copiedAny;
}

// Duplicates the row found for the original under the new id. False means that the table could not
// be opened or has no row for this instrument, which is normal for tables of other instrument
// types.
bool CEditor::CopyTableRow(CInstrument& copied, const CString& table, int newId) {
  CString criterion;
  criterion.Format(u"ControlID = %d", copied.m_controlId);
  if (table.CompareNoCase(u"SignalAsThreshold") == 0 && copied.m_thresholdType == kSignalThresholdMode) {
    // The copied instrument's own reference channel, not the table's first.
    CRecSignalAsThreshold rows(&ScreenDatabase());
    if (!rows.OpenTable(CADORecordset::openTable, false) || !rows.Find(criterion)) return false;
    CopyChannelRow(rows, newId);
    return true;
  }
  CADORecordset rows(&ScreenDatabase());
  // The brackets let table names with spaces or reserved words through.
  if (!rows.Open(CADORecordset::openTable, u"[" + table + u"]", false)) return false;
  // The empty table is ruled out first because a search needs a current row to start from.
  if (rows.IsEOF() || !rows.Find(criterion)) return false;
  CString name;
  int kind = 0;
  // A pacer's name comes from the language library, for example "8: " and the text for id 8. Rows
  // in TextInstr and Sound keep kind 0 and an empty name.
  if (table.CompareNoCase(u"Pacer") == 0) {
    name.Format(u"%d: %s", newId, PanelsmithText(kRespirationPacerText).GetString());
    kind = 1;
  } else if (table.CompareNoCase(u"TextInstr") != 0 && table.CompareNoCase(u"Sound") != 0) {
    kind = GetNameKind(copied.GetInstrumentType());
    // A kind-1 instrument proposes no name of its own: the copy gets its
    // number only.
    name.Format(u"%d: %s", newId, kind == CScreen::kLinkNameKind ? copied.m_name.GetString() : u"");
  }
  DuplicateCurrentRow(rows, newId, name, kind);
  return true;
}

// Relies on CopyInstrumentRows having stored the rows under newId. The ControlInfo row is added
// before the instrument is placed.
bool CEditor::PlacePastedInstrument(CInstrument& copied, int newId) {
  m_maxControlId = newId;
  m_pasting = true;
  CInstrument* instrument = CreateInstrument(copied.GetInstrumentType());
  if (!instrument) return false;
  CRect rect(copied.m_left, copied.m_top, copied.m_left + copied.m_width, copied.m_top + copied.m_height);
  // A live window gives the size as it is now; the stored members serve when there is no window.
  // Only width and height are used below, so it doesn't matter that the rectangle is in screen
  // coordinates.
  if (copied.m_hWnd) copied.GetWindowRect(&rect);
  AddCopyControlInfoRow(copied, m_pastePoint, newId, rect.Width(), rect.Height());
  if (!PlaceInstrument(instrument, newId, m_pastePoint.x, m_pastePoint.y, rect.Width(), rect.Height(), false))
    return false;
  if (!instrument->m_hWnd) return true;
  DeselectAll();
  instrument->m_selectionColor = 0xFF00FF;
  instrument->SelectInstrument();
  instrument->Invalidate();
  // Makes PasteInstrument save this copy first if it is copied in turn.
  instrument->m_bModified = true;
  MarkModified();
  return true;
}

// Scales by the ratio of the present window to the reference rectangle. With a width grown from
// 800 to 1000 the factor is 1.25, so a left edge of 100 becomes 125 and then 124 on the grid. An
// empty reference is turned away, since it would be a divisor.
void CEditor::OnFitToScreen() {
  CRect now;
  GetWindowRect(&now);
  ScreenToClient(&now);
  if (now.Size() == m_fitReference.Size() || m_fitReference.Width() == 0 || m_fitReference.Height() == 0) return;
  const float horizontal = static_cast<float>(now.Width()) / static_cast<float>(m_fitReference.Width());
  const float vertical = static_cast<float>(now.Height()) / static_cast<float>(m_fitReference.Height());
  if (horizontal == 1.0f && vertical == 1.0f) return;
  // Positions and sizes stay on the canvas's 4-pixel grid.
  const auto scaled = [](int value, float factor) { return static_cast<int>(value * factor) / 4 * 4; };
  for (CInstrument* instrument : Instruments()) {
    if (!instrument->m_hWnd) continue;
    CRect rect;
    instrument->GetWindowRect(&rect);
    ClientWindow()->ScreenToClient(&rect);
    // Instruments without a visible face move with the others but keep their size.
    const bool fixedSize = instrument->IsNonVisual();
    const int width = fixedSize ? rect.Width() : scaled(rect.Width(), horizontal);
    const int height = fixedSize ? rect.Height() : scaled(rect.Height(), vertical);
    instrument->SetWindowPos(nullptr, scaled(rect.left, horizontal), scaled(rect.top, vertical), width, height,
                             SWP_NOZORDER);
  }
  MarkModified();
  // The next fit starts from this size; with the old reference the same growth would be applied
  // twice.
  m_fitReference = now;
}

// Measures the window just as OnFitToScreen does, so that the two sizes can be compared.
void CEditor::TakeFitReference() {
  GetWindowRect(&m_fitReference);
  ScreenToClient(&m_fitReference);
}

// The dialog works on its own values; the canvas takes them over after OK and once the table is
// open, so a cancel or a failed open changes nothing.
void CEditor::OnEditScreenBackground() {
  CScreenBackground dialog(this);
  dialog.m_kind = m_backgroundType;
  dialog.m_screenColor = m_backgroundColor;
  dialog.m_pictureName = m_pictureName;
  dialog.m_layout = m_backgroundDisplayMode;
  if (dialog.DoModal() != IDOK) return;
  CRecScreenInfo& row = ScreenInfoRecord();
  try {
    if (!CADORecordset::OpenTableChecked(&row, false)) return;
    // A screen without an information row gets one here; otherwise the existing row is
    // overwritten.
    if (row.IsEOF()) row.AddNew();
    m_backgroundType = dialog.m_kind;
    m_backgroundColor = dialog.m_screenColor;
    m_pictureName = dialog.m_pictureName;
    m_backgroundDisplayMode = dialog.m_layout;
    // The row stores just whether the kind is nonzero. Kind 0 is the one for which the picture is
    // loaded below.
    row.BackgroundType = m_backgroundType != 0;
    row.BackgroundColor = static_cast<int>(m_backgroundColor);
    row.Picture = m_pictureName;
    row.DisplayMode = static_cast<BYTE>(m_backgroundDisplayMode);
    row.DateModified = COleDateTime::GetCurrentTime();
    row.Update();
    row.Close();
  } catch (CADOException* error) {
    error->Delete();
    return;
  }
  if (m_backgroundType == 0) LoadBackgroundPicture();
  RedrawClient();
  MarkModified();
}

// True means that the sounds are gone and the caller may go on; false means that the table could
// not be opened or the user declined.
bool CEditor::RemoveAllSoundFeedback() {
  CRecFeedback sound(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&sound, false)) return false;
  if (!sound.IsEOF()) {
    const CString question = PanelsmithText(kRemoveSoundsText) + u"\n" + PanelsmithText(panelsmith::kContinueText);
    // No is the default button, so pressing Enter by habit deletes nothing. An answer other than
    // Yes counts as a refusal.
    if (::MessageBox(m_hWnd, question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return false;
    ScreenDatabase().Execute(u"DELETE FROM Sound");
  }
  sound.Close();
  // Runs even if the table was empty, since an instrument may have feedback switched on that has
  // not been saved. Marking them modified records that their state differs from their rows.
  for (CInstrument* instrument : Instruments()) {
    instrument->m_audioFeedback = FALSE;
    instrument->m_bModified = true;
  }
  return true;
}
