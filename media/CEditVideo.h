// The video entry dialog: adds a local video file or a YouTube link to the
// video library, or edits one, with its name, description and category.
// The description keeps its line breaks in the library as "{CR}" and
// "{LF}".
#pragma once

#include "TMediaItem.h"
#include "mfc/CDialog.h"

class CEditVideo : public CDialog {
 public:
  enum { IDD = 3245 };
  enum : int {
    kSave = 1151,
    kCancel = 1152,
    kBrowse = 4588,
    kNameLabel = 4632,
    kPathLabel = 4633,
    kDescriptionLabel = 4634,
    kCategoryLabel = 4635,
    kName = 4637,
    kDescription = 4638,
    kCategory = 4639,
    kFileChoice = 4640,
    kLinkChoice = 4641,
    kTypeGroup = 4643,
    kPath = 8334,
  };
  static constexpr int kNameLimit = 50;
  static constexpr int kCategoryLimit = 50;
  static constexpr int kDescriptionLimit = 256;

  explicit CEditVideo(CWnd* parent);

  // An existing entry to edit: its kind can no longer change.
  void SetEntry(const TMediaItem& entry);
  void GetEntry(TMediaItem& entry) const { entry = m_entry; }

  // Line breaks as the library keeps them, and back.
  static CString NotesFromText(CString text);
  static CString TextFromNotes(CString notes);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSave();
  afx_msg void OnCancelClicked();
  afx_msg void OnBrowse();
  afx_msg void OnFileChoice();
  afx_msg void OnLinkChoice();
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void UpdateTypeControls();
  void TakeControls();
  void ShowControls();
  // Shows why the entry cannot be saved; true when it cannot.
  bool Refuse();

  TMediaItem m_entry;
  bool m_editMode = false;
  int m_isLink = 0;
  CString m_pathText, m_nameText, m_notesText, m_categoryText;
};
