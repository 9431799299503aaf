// The screen diagram: a box for every channel and instrument of a screen
// file that takes part in an input relation and an arrow from each source
// to the instrument it feeds, laid out in layers. The user can open another
// screen file, save the diagram as a picture, zoom, select and copy it, and
// re-arrange it top to bottom or left to right; boxes and arrows cannot be
// deleted.
//
// The opener sets m_screenFile and runs the dialog modally. A screen
// template (".stl") is drawn without its channels.
#pragma once

#include <memory>

#include "charts/FlowChart.h"
#include "mfc/CDialog.h"

class CFlowChart;

class CScreenReport : public CDialog, private charts::FlowChartListener {
 public:
  enum { IDD = 8520 };
  static constexpr UINT kMenuId = 8521;
  static constexpr UINT kDiagramId = 8520;
  static constexpr UINT kOpenCommand = 8522;
  static constexpr UINT kSaveImageCommand = 8523;
  static constexpr UINT kPreviewCommand = 8524;
  static constexpr UINT kExitCommand = 8525;
  static constexpr UINT kSelectAllCommand = 8526;
  static constexpr UINT kCopyCommand = 8527;
  static constexpr UINT kZoomInCommand = 8528;
  static constexpr UINT kZoom100Command = 8529;
  static constexpr UINT kZoomOutCommand = 8530;
  static constexpr UINT kZoomToFitCommand = 8531;
  static constexpr UINT kClearAllCommand = 8532;
  static constexpr UINT kTopToBottomCommand = 8533;
  static constexpr UINT kLeftToRightCommand = 8534;
  static constexpr UINT kHelpContext = 214;
  static constexpr UINT_PTR kLayoutTimerId = 1;
  // A diagram box and the room between them while boxes stand in rows.
  static constexpr int kBoxWidth = 144;
  static constexpr int kBoxHeight = 48;

  explicit CScreenReport(CWnd* parent = nullptr);
  ~CScreenReport() override;

  // Moves apart arrows that join the same two boxes, in either direction:
  // across the flow (x for a vertical flow, y otherwise) by an even share of
  // the box's width or height, the group centred on where the layout put it.
  static void SpreadParallelArrows(charts::FlowChart& chart, bool verticalFlow);

  // The diagram shown; null before the dialog is initialised.
  charts::FlowChart* Diagram() const;
  // The last print preview opened.
  HWND PreviewWindow() const { return m_previewWindow; }

  CString m_screenFile;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  afx_msg void OnExit();
  afx_msg void OnOpenScreen();
  afx_msg void OnSaveImageAs();
  afx_msg void OnPrintPreview();
  afx_msg void OnSelectAll();
  afx_msg void OnCopyPicture();
  afx_msg void OnClearAll();
  afx_msg void OnZoomIn();
  afx_msg void OnZoom100();
  afx_msg void OnZoomOut();
  afx_msg void OnZoomToFit();
  afx_msg void ArrangeTopToBottom();
  afx_msg void ArrangeLeftToRight();
  DECLARE_MESSAGE_MAP()

 private:
  bool RequestDeleteBox(const charts::DiagramBox&) override { return false; }
  bool RequestDeleteArrow(const charts::DiagramArrow&) override { return false; }

  void SetScreenReportTexts();
  bool BuildDiagram(const CString& path);
  void ConfigureDiagramControl();
  bool CreateDiagramBox(long tag, long userData, int kind, const CString& caption, int x, int y);
  void Arrange(bool vertical);
  void SetTitle(const CString& path);

  std::unique_ptr<CFlowChart> m_diagram;
  HWND m_previewWindow = nullptr;
  bool m_diagramReady = false;
  UINT_PTR m_layoutTimer = 0;
  bool m_exiting = false;
};
