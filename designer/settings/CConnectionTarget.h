// The choice of a connection instrument's target application (dialog 453):
// the description files of the data root's "\Externals\" folder by name,
// with the picture of the highlighted application that its description
// names ("Snapshot", in "\Externals\Snapshots\"), or the program folder's
// "no image" picture when it has none.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CConnectionTarget : public CDialog {
 public:
  enum { IDD = 453 };
  enum : int { kTargets = 1367, kPicture = 1735 };
  static constexpr DWORD kHelpContext = 57;

  explicit CConnectionTarget(CWnd* parent);
  ~CConnectionTarget() override;

  // The description's file name with its ".xml" ending, in and out.
  CString m_target;

  BOOL OnInitDialog() override;
  // The picture of the highlighted application.
  void ShowSnapshot();
  // The file the picture shows, empty when none could be loaded.
  const CString& ShownPicture() const { return m_shownPicture; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The picture scaled to the picture control; false when the file cannot
  // be loaded.
  bool ShowPicture(const CString& path);
  void DropPicture();

  CListBox m_targets;
  HBITMAP m_picture = nullptr;
  CString m_shownPicture;
};
