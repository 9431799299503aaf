// The line template editor: a curve of points drawn with the mouse on a
// chart, saved as a template file, opened again and printed. Run modally by
// whichever settings dialog offers "Design Template"; that dialog refills its
// template list from the templates folder afterwards, so nothing passes back.
//
//   CTemplateEditor editor(this);
//   editor.DoModal();
#pragma once

#include <optional>

#include "charts/Chart2D.h"
#include "charts/ChartListener.h"
#include "designer/TemplateAxisBars.h"
#include "designer/TemplateDrawing.h"
#include "designer/TemplateTable.h"
#include "mfc/CDialog.h"

class CTemplateEditor : public CDialog, public charts::ChartListener {
 public:
  enum { IDD = 271 };
  enum : int {
    kChartId = 1105,
    kSetPointId = 1554, kDeletePointId = 1556, kMovePointId = 1555,
    kLinesOnlyId = 1559, kSymbolsOnlyId = 1560, kBothId = 1565,
    kXLabelId = 1562, kYLabelId = 1564, kXEditId = 1561, kYEditId = 1563,
    kTestId = 1369, kTableId = 1367,
    kAddId = 4, kEditId = 3, kDeleteId = 5, kRepeatId = 6, kShiftId = 7,
    kActionGroupId = 1557, kRepresentationGroupId = 1119,
  };
  enum : UINT { kMenuId = 273, kSetPointCursor = 302, kErasePointCursor = 301 };
  // The menu's popups by position.
  enum : UINT { kFileMenu = 0, kScaleMenu = 1, kViewMenu = 2, kPrintItem = 5 };
  enum Command : UINT { kNew = 57600, kOpen = 57601, kClose = 57602, kSave = 57603, kSaveAs = 57604, kPrint = 57607,
                        kTestOptions = 32967, kSetScales = 32846, kHorizontal = 32939, kVertical = 32940,
                        kGraphView = 32943, kTableView = 32944 };
  enum Action : int { kSetPoint = 0, kDeletePoint = 1, kMovePoint = 2 };
  enum Representation : int { kLinesOnly = 0, kSymbolsOnly = 1, kBoth = 2 };

  explicit CTemplateEditor(CWnd* parent);
  ~CTemplateEditor() override;

  // A keystroke of the thread: Shift or Ctrl with the arrow and paging keys
  // steers the axis bars. Whether the key is kept from the window it went
  // to.
  bool SteerByKey(UINT key, bool pressed, bool repeated);

  const TemplateDrawing& Drawing() const { return m_drawing; }
  const TemplateAxisBars& Bars() const { return m_bars; }
  bool Vertical() const { return m_vertical; }

 protected:
  // The name a template is saved under, ending in ".tlt", from the template
  // save dialog; nothing when the user cancels.
  virtual std::optional<CString> AskTemplateName();

  BOOL OnInitDialog() override;
  // Enter and Escape both close, asking first about unsaved changes.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnNew();
  afx_msg void OnOpen();
  afx_msg void OnSave();
  afx_msg void OnSaveAs();
  afx_msg void OnPrint();
  afx_msg void OnCloseCommand();
  afx_msg void OnAction();
  afx_msg void OnRepresentation();
  afx_msg void OnTest();
  afx_msg void OnTestOptions();
  afx_msg void OnSetScales();
  afx_msg void OnHorizontal();
  afx_msg void OnVertical();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  afx_msg void OnGraphView();
  afx_msg void OnTableView();
  afx_msg void OnAddRow();
  afx_msg void OnEditRow();
  afx_msg void OnDeleteRows();
  afx_msg void OnRepeatRows();
  afx_msg void OnShiftRows();
  afx_msg void OnTableSelection(NMHDR* notice, LRESULT* result);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;

 private:
  charts::Chart2D& Chart() const;
  void ApplyEditStyle();
  void ApplyRepresentationStyle();
  void ApplyAxes();
  void ResetCurve();
  void LoadCurve();
  void ShowAction(int action, int representation);
  void ShowPointerCursor(bool overChart);
  void ApplyMenuTexts();
  // The File and View menus stay shut while the curve is tested.
  void EnableMenus(bool enabled);
  void CheckView(bool table);
  void Orient(bool vertical);
  void LayOut();
  // Offers to save unsaved changes (Yes saves them).
  void OfferToSave();
  void Warn(const CString& text);
  void ShowSaveOutcome(TemplateDrawing::SaveOutcome outcome, bool savingAs);
  bool InsidePlot(int x, int y) const;
  std::optional<size_t> HitAt(int x, int y) const;
  void ShowPointer(int x, int y);
  void LayTestLines(bool testing);
  void ResetBars();
  void ShowBar(TemplateAxisBars::Bar bar);
  // A scroll message of one of the axis bars; false for any other.
  bool ScrollBar(UINT code, UINT position, CScrollBar* bar);
  void ShowView(bool table);
  void ShowTable();
  void RefillTable();
  std::vector<size_t> SelectedRows() const;
  // Repeat (mode 0) or Shift (mode 1) of the selected run of rows.
  void TransformRows(int mode);
  // In table view the curve is what the table shows.
  void TakeTable();
  void InstallKeyboardHook();
  void RemoveKeyboardHook();

  TemplateDrawing m_drawing;
  TemplateAxisBars m_bars;
  TemplateTable m_table;
  bool m_tableView = false;
  int m_action = kSetPoint;
  bool m_buttonDown = false;
  bool m_pointerInPlot = false;
  int m_selectedRow = -1;
  bool m_initialised = false;
  bool m_vertical = false;
  std::optional<size_t> m_grabbed;
  int m_testWidth = 2;
  int m_testTwoLines = 0;
};
