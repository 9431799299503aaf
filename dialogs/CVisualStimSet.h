// One visual stimulus of an evoked-potential protocol: how its pictures are
// presented (a single picture, two alternating, or one out of a group in
// sequence or at random), how long it lasts, at which alternation
// frequency, and which pictures of the stimulus folder it shows, each with
// a 100 x 75 thumbnail. OK checks that duration, frequency and picture
// count fit together and proposes values that do.
#pragma once

#include <vector>

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CImageList.h"
#include "mfc/CListCtrl.h"

// The thumbnails a list shows: the image list draws the bitmaps it was
// given, so they are owned here for as long as it shows them.
class CThumbnailList {
 public:
  CThumbnailList() = default;
  ~CThumbnailList() { Clear(); }
  CThumbnailList(const CThumbnailList&) = delete;
  CThumbnailList& operator=(const CThumbnailList&) = delete;

  bool Create();
  CImageList& Images() { return m_images; }
  // Empty slots, to be loaded when first shown.
  void Reserve(int count);
  int Append(const CString& name);
  void Load(int index, const CString& name);
  void Remove(int index);
  void Clear();

 private:
  CImageList m_images;
  std::vector<HBITMAP> m_bitmaps;
};

class CVisualStimSet : public CDialog {
 public:
  enum { IDD = 7045 };
  enum : int {
    kModeGroupId = 8167, kSingleId = 8168, kAlternatingId = 8169, kOneOfGroupId = 8170, kAvailableLabelId = 8179,
    kAvailableListId = 8572, kAvailableViewId = 8180, kAddId = 8360, kSelectedLabelId = 8176,
    kSelectedListId = 8573, kSelectedViewId = 8177, kMoveUpId = 8166, kMoveDownId = 8178, kRemoveId = 8570,
    kRemoveAllId = 8571, kOrderGroupId = 8574, kSequenceId = 8575, kRandomId = 8576, kDurationLabelId = 8172,
    kDurationId = 8173, kFrequencyLabelId = 8174, kFrequencyId = 8175,
  };
  enum Mode : int { kSingle = 0, kAlternating = 1, kOneOfGroup = 2 };
  static constexpr int kThumbWidth = 100;
  static constexpr int kThumbHeight = 75;
  static constexpr int kReplacementWidth = 98;
  static constexpr DWORD kHelpContext = 221;

  explicit CVisualStimSet(CWnd* parent);

  float m_frequency = 0;
  int m_cycles = 0;
  float m_duration = 0;
  float m_maxDuration = 0;
  int m_stimulationType = 0;
  int m_stimulusNumber = 1;
  std::vector<CString> m_pictures;
  int m_mode = kSingle;
  int m_order = 0;  // 0 in sequence, 1 at random

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnModeChange(UINT id);
  afx_msg void OnAvailableView();
  afx_msg void OnSelectedView();
  afx_msg void OnAdd();
  afx_msg void OnAvailableDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpList(CListCtrl& list, CThumbnailList& thumbnails);
  void FillAvailableList();
  void FillSelectedList();
  void AppendSelected(const CString& name);
  void ApplyModeRules();
  void UpdateButtons();
  void MoveSelected(int step);
  static void ShowView(CListCtrl& list, bool pictures);
  float DurationLimit() const;
  bool CheckAlternation(float limit);
  void Refuse(int text, UINT icon);

  CThumbnailList m_availableImages;
  CThumbnailList m_selectedImages;
  CButton m_availableView;
  CButton m_selectedView;
  bool m_availableLoaded = false;
  CNumEdit m_frequencyEdit;
  CNumEdit m_durationEdit;
  CListCtrl m_availableList;
  CListCtrl m_selectedList;
};

// The thumbnail of a stimulus picture, 100 x 75: the picture of the
// stimulus folder, or the installation's replacement when it cannot be
// loaded. The caller owns the bitmap.
HBITMAP LoadStimulusThumbnail(const CString& name);
