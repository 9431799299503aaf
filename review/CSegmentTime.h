// The segment of a line graph, shown for the user to confirm or adjust
// before the line graph measures or exports it.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CSegmentTime : public CDialog {
 public:
  enum { IDD = 7031 };
  static constexpr int kStartId = 8382;
  static constexpr int kEndId = 8249;
  static constexpr int kStartCaptionId = 4076;
  static constexpr int kEndCaptionId = 4077;
  static constexpr int kInstructionId = 8248;
  static constexpr int kEncodingId = 4494;

  explicit CSegmentTime(CWnd* parent);

  // In: the line graph's segment and window; out after IDOK: the accepted
  // segment.
  double segmentStart = 0;
  double segmentEnd = 0;
  double windowStart = 0;
  double windowEnd = 0;
  // The session's length, which the accepted end does not pass.
  double sessionLength = 0;
  CString startText;
  CString endText;
  // 1 on the export road: the notice of the text encoding is shown.
  int showEncoding = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
