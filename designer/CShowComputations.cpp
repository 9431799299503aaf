/*
 * Lets the user choose which sensor types and computations feed one input group, and stores the
 * choice as InputConnections rows in the editor's screen database. Opening fills the two lists
 * first and then marks in them what the stored rows say. Each list item carries its sensor code or
 * algorithm id as item data, and that number links items and rows in both directions. OK reads the
 * controls into a Choice and replaces the group's rows in one transaction, so that a failed write
 * does not leave half a choice.
 */
#include "designer/CShowComputations.h"

#include <set>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kNothingChosenText = 335;
// Sensor codes start at 1, so code 1 takes text 694 and code 17 takes text 710.
constexpr int kFirstSensorText = 693;
// The bar graph's kind: the computations whose output is a plain value.
constexpr int kValueKind = 30;

void RegisterComputationsTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 200;
  constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  // WS_GROUP on the first radio button of each column keeps the two pairs apart: without it,
  // checking a computations button would clear the sensors button.
  dialog.items = {
      {CShowComputations::kAllSensors, u"Button", u"All Sensor Types", kRadio | WS_GROUP, 0, 8, 8, 135, 10},
      {CShowComputations::kSelectedSensors, u"Button", u"Selected Sensors", kRadio, 0, 8, 20, 135, 10},
      {CShowComputations::kSensorList, u"ListBox", u"", kList, 0, 8, 34, 135, 136},
      {CShowComputations::kAllComputations, u"Button", u"All Computations", kRadio | WS_GROUP, 0, 157, 8, 135, 10},
      {CShowComputations::kSelectedComputations, u"Button", u"Selected Computations", kRadio, 0, 157, 20, 135, 10},
      {CShowComputations::kComputationList, u"ListBox", u"", kList, 0, 157, 34, 135, 136},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 186, 178, 50, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 242, 178, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowComputations::IDD), std::move(dialog));
}

void AddRow(CADODatabase& screen, const CShowComputations::Request& request, int algorithm, int option) {
  CString sql;
  sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
             u"VALUES (%d, %d, %d, %d)",
             request.controlId, request.group, algorithm, option);
  screen.Execute(sql);
}

}  // namespace

CShowComputations::CShowComputations(CEditor* canvas, const Request& request)
    : CDialog(IDD, canvas), m_canvas(canvas), m_request(request) {
  // The template has to be registered before the dialog is created; the static does it once for
  // the program, however many dialogs are built.
  static const bool registered = (RegisterComputationsTemplate(), true);
  (void)registered;
}

bool CShowComputations::WriteGroupRows(CADODatabase& screen, const Request& request, const Choice& choice) {
  try {
    // The delete and the inserts form one unit, because the old rows are gone before the new ones
    // go in.
    WriteInOneTransaction(screen, [&] {
      CString sql;
      sql.Format(u"DELETE FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d", request.controlId,
                 request.group);
      screen.Execute(sql);
      // This return leaves the lambda only, so the delete above still counts and the group ends
      // with no rows.
      if (choice.Empty()) return;
      // All sensors with computations 3 and 7 give three rows of AlgorithmID and ConnectionOption:
      // 0 and 0, 3 and 1, 7 and 1.
      if (choice.allSensors)
        AddRow(screen, request, 0, kEverySensor);
      else
        for (int sensor : choice.sensors) AddRow(screen, request, sensor, kSensorType);
      // The row for all computations holds the instrument's kind in AlgorithmID, not the id of an
      // algorithm.
      if (choice.allComputations)
        AddRow(screen, request, request.kind, kEveryComputation);
      else
        for (int algorithm : choice.computations) AddRow(screen, request, algorithm, kOneComputation);
    });
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  return true;
}

BOOL CShowComputations::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sensors.SubclassDlgItem(kSensorList, this);
  m_computations.SubclassDlgItem(kComputationList, this);
  // Both pairs start on the "selected" button; a stored "every" row moves its pair to the other
  // one later.
  CheckRadioButton(kAllSensors, kSelectedSensors, kSelectedSensors);
  CheckRadioButton(kAllComputations, kSelectedComputations, kSelectedComputations);
  if (m_request.sensorsShown) FillSensors();
  for (int id : {kAllSensors, kSelectedSensors, kSensorList})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(m_request.sensorsShown);
  FillComputations();
  // Comes after both fills, since the stored rows are matched against items already in the lists.
  ShowStoredChoice();
  return TRUE;
}

// The group's rows as they stand: a dialog opened again shows the choice
// the user last saved, and OK without a change keeps it.
void CShowComputations::ShowStoredChoice() {
  CADODatabase& screen = m_canvas->ScreenDatabase();
  try {
    if (m_request.sensorsShown)
      ShowStoredRows(screen, kEverySensor, kSensorType, kAllSensors, kSelectedSensors, m_sensors);
    ShowStoredRows(screen, kOneComputation, kEveryComputation, kAllComputations, kSelectedComputations,
                   m_computations);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, g_strDataRoot + u"\\ScrTemp.stl");
  }
}

void CShowComputations::ShowStoredRows(CADODatabase& screen, int firstOption, int secondOption, int everyRadio,
                                       int selectedRadio, CListBox& list) {
  CString sql;
  sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d AND "
             u"(ConnectionOption = %d OR ConnectionOption = %d)",
             m_request.controlId, m_request.group, firstOption, secondOption);
  CRecInputConnections rows(&screen);
  if (!rows.Open(CADORecordset::openQuery, sql, true)) return;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // The query lets in just the two options of one list, so testing for both "every" values here
    // cannot mix the lists up.
    if (rows.ConnectionOption == kEverySensor || rows.ConnectionOption == kEveryComputation) {
      CheckRadioButton(everyRadio, selectedRadio, everyRadio);
      continue;
    }
    for (int i = 0; i < list.GetCount(); ++i)
      if (static_cast<int>(list.GetItemData(i)) == rows.AlgorithmID) list.SetSel(i, TRUE);
  }
}

void CShowComputations::FillSensors() {
  for (int code = 1; code <= kSensorTypes; ++code) {
    const int index = m_sensors.AddString(PanelsmithText(kFirstSensorText + code));
    m_sensors.SetItemData(index, static_cast<DWORD_PTR>(code));
  }
}

void CShowComputations::FillComputations() {
  // Each algorithm the screen's channel set computes, once, under the
  // description of its first channel.
  CADODatabase set;
  if (!set.Open(g_strDataRoot + u"\\Channels\\" + m_canvas->GetChannelSetName())) return;
  CRecVirtChan channels(&set);
  std::set<int> listed;
  try {
    if (!channels.Open(CADORecordset::openQuery, u"SELECT * FROM VirtualChannels ORDER BY VChannelNumber", true)) return;
    for (; !channels.IsEOF(); channels.MoveNext()) {
      const int output = channels.OutputType;
      // An instrument of the value kind takes output types 0 and 5 alone; other kinds take every
      // output type.
      if (m_request.kind == kValueKind && output != 0 && output != 5) continue;
      // Channels come in number order: if channels 4 and 9 share algorithm 12, the item is named
      // after channel 4 and channel 9 is skipped. The output type is tested first, so that a
      // channel left out there does not use up its algorithm.
      if (!listed.insert(channels.AlgorithmID).second) continue;
      const int index = m_computations.AddString(channels.Description);
      m_computations.SetItemData(index, static_cast<DWORD_PTR>(channels.AlgorithmID));
    }
  } catch (CADOException* error) {
    error->Delete();
  }
}

void CShowComputations::Selected(CListBox& list, std::vector<int>& values) {
  if (!list.m_hWnd) return;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetSel(i) > 0) values.push_back(static_cast<int>(list.GetItemData(i)));
}

CShowComputations::Choice CShowComputations::ReadChoice() {
  Choice choice;
  // The lists are read even when an "all" button is checked; WriteGroupRows then leaves that
  // list's values unused.
  Selected(m_sensors, choice.sensors);
  Selected(m_computations, choice.computations);
  choice.allSensors = IsDlgButtonChecked(kAllSensors) == BST_CHECKED;
  choice.allComputations = IsDlgButtonChecked(kAllComputations) == BST_CHECKED;
  return choice;
}

void CShowComputations::OnOK() {
  const Choice choice = ReadChoice();
  if (choice.Empty() && m_request.choiceRequired) {
    MessageBox(PanelsmithText(kNothingChosenText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!WriteGroupRows(m_canvas->ScreenDatabase(), m_request, choice)) {
    ReportOutdatedDataFile(m_hWnd, g_strDataRoot + u"\\ScrTemp.stl");
    EndDialog(IDCANCEL);
    return;
  }
  // An empty choice that is allowed has removed the group's rows, yet the dialog ends with
  // IDCANCEL.
  EndDialog(choice.Empty() ? IDCANCEL : IDOK);
}
