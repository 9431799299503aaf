// One channel set of the data root's "Channels" folder that fits a
// reference physical configuration: the same protocol, encoders and status
// words, fitting sensors on every input in use and, in review (mode 0), the
// same protocol-generator (algorithm 64) settings as the current channel
// set, which is the reference. In mode 1 (saving an imported or downloaded
// session) the creator fills the reference before DoModal. After IDOK the
// caller reads the selected file name; the session's device configuration
// already follows the chosen set.
#pragma once

#include <cstdint>
#include <vector>

#include "datafiles/Algorithm64Channels.h"
#include "datafiles/DataFileTrailers.h"
#include "mfc/CComboBox.h"
#include "dialogs/CReviewListDialog.h"
#include "review/SortOrder.h"

class CADODatabase;
class CRecPhysChan;

class CSelectChannelSet : public CReviewListDialog {
 public:
  enum { IDD = 3035 };
  static constexpr int kHeaderId = 8248;
  static constexpr int kCategoryLabelId = 5025;
  static constexpr int kCategoryId = 5020;
  static constexpr int kListId = 1108;
  static constexpr int kPhysicalConfigurationId = 4195;
  // Sensor types that fit any sensor: unknown (both modes), and a second
  // unknown that only the save mode knows.
  static constexpr int kUnknownSensor = 254;
  static constexpr int kUnknownSavedSensor = 253;

  CSelectChannelSet(int mode, CWnd* parent, int keepNotice);
  ~CSelectChannelSet() override;

  // The screen designer's use: the combo box lists the categories of the
  // selected set's screens, or, while the designer works on screen templates
  // (conversion mode 1) and the dialog's mode is not 2, the categories of
  // the templates; it follows the selection and filters nothing. Before
  // DoModal.
  void ListScreenCategories(int conversionMode);
  // The category chosen in the combo box at OK.
  const CString& ChosenCategory() const { return m_strCategory; }

  // True when the file fits the reference; with showMessage an unopenable
  // file is named (text 189).
  bool IsChannelSetCompatible(TChannelSetFileInfo info, const CString& path, bool showMessage);

  uint8_t m_nMode;
  int m_nKeepNotice;
  CString m_strSelectedFile;
  // Physical channel n's sensor type at index n - 1 (encoder e owns
  // 10e to 10e + 9); -1 for an input not in use.
  int32_t m_nReferenceSensorTypes[40];
  int32_t m_nReferenceStatusWords[4] = {};
  int32_t m_nReferenceEncoderCount = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnCategoryChange();
  afx_msg void OnColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnPhysicalConfiguration();
  afx_msg void OnSelectionChange(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  struct TChannelSetListEntry {
    CString description;
    CString fileName;
  };

  void SetTexts();
  void FillCategoryCombo();
  void FillScreenCategoryCombo();
  // The folder and file pattern whose screens name the categories; false
  // when no channel set is selected outside template work.
  bool ScreenCategorySource(CString& folder, CString& pattern);
  void AddScreenCategories(const CString& folder, const CString& pattern);
  bool FillChannelSetList();
  // The message that no channel set fits, with the reference configuration;
  // false when the unit file cannot be used.
  void ExplainNoFit();
  bool ApplySelection();
  void SortByColumn(int column);
  static int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM sortData);
  bool Algorithm64SettingsMatch(CADODatabase& file, const CString& path);
  bool SensorsFit(CRecPhysChan& channels, int16_t const statusWords[4]);
  bool SensorFits(int reference, int sensor) const;
  int EncodersCompared() const;

  CListCtrl m_list;
  CComboBox m_combo;
  std::vector<TChannelSetListEntry> m_entries;
  CListSortState m_sort;
  CString m_strCategory;
  bool m_bScreenCategories = false;
  int m_nConversionMode = 0;
  TAlgorithm64ChannelList m_algorithm64{};
};
