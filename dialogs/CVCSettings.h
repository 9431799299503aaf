// The processing settings of the running channel set's virtual channels:
// the channels in a list, the settings of the selected one on a page beside
// it. "Save changes" puts the page into the running set (a live session
// also records the change); the caller then writes the set's settings into
// the working "SettingsTemp.dat". A second button writes every change made
// here into the channel-set file itself.
//
// The page is one set of controls that each setting group labels and uses
// in its own way (VCSettingsPage.cpp).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "datafiles/CNumEdit.h"
#include "db/CADODatabase.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "datafiles/TVirtChannelSettings.h"

class CDBChannelSet;
class CRecVCSettings;
class CRecGeneralConstant;
class CRecVirtChan;
class CRecAlgSettings;
class CRecChannelBands;
struct NMHDR;

class CVCSettings : public CDialog {
 public:
  enum { IDD = 2009 };
  enum : int {
    kListTitle = 4392, kNote = 8248, kList = 1109, kEditConstants = 4313, kSaveOriginal = 4194,
    kApply = 1110, kAlgorithmSettings = 1133, kNonEditable = 1117, kPageGroup = 4158,
    kConstantLabel = 1112, kConstantEdit = 1111,
    kTypeGroup = 8250, kType0 = 1118, kType1 = 1119, kType2 = 1120,
    kOptionGroup = 1121, kOption0 = 1122, kOption1 = 1123, kOption2 = 1124, kOption3 = 1131, kOption4 = 1134,
    kLabel1 = 1113, kEdit1 = 1114, kList1 = 4363,
    kLabel2 = 1115, kEdit2 = 1116, kList2 = 4364,
    kLabel3 = 1125, kEdit3 = 1126, kList3 = 4365,
    kLabel4 = 1127, kEdit4 = 1128, kList4 = 4366,
    kLabel5 = 1129, kText5 = 1130, kEdit5 = 1132,
    kCheck1 = 4502, kCheck2 = 4503,
  };
  // Who opens the editor: a data export of a stored session, the script
  // engine and the review dialogs, the session window, the session window
  // while its live session is paused.
  enum OpenMode : int { kFromExport = 0, kFromReview = 2, kFromSession = 3, kFromPausedSession = 4 };

  CVCSettings(CWnd* parent, int openMode, int preselectChannel, CDBChannelSet* channelSet, bool onlyComparators);
  ~CVCSettings() override;

  // Set before DoModal: the screen shown (empty: none), the time up to which
  // recorded changes are replayed, the elapsed time of a live session.
  CString m_strScreenFile;
  double m_dReplayTime = 0.0;
  double m_dSessionTime = 0.0;
  // The stored session edited from the review set is an open-display one.
  bool m_bOpenSession = false;
  // Read after DoModal.
  bool m_bSettingsChanged = false;
  bool m_bMultiSettingsChanged = false;

  // What the list item of a channel carries besides its number: how the
  // current screen's settings instruments or the inputs tie it.
  static int ConnectionCode(int algorithm, int originalInput2, bool settingsInput2, bool reviewing,
                            bool typeSettingsRow, bool type1Row, bool type3Row);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnListChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnApply();
  afx_msg void OnEditConstants();
  afx_msg void OnSaveOriginal();
  afx_msg void OnNonEditable();
  afx_msg void OnAlgorithmSettings();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // What the page held when it was loaded or last applied.
  struct PageSnapshot {
    std::array<double, 6> edits{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    CString text;
    int typeRadio = -1;
    int optionRadio = -1;
    std::array<int, 4> lists{-1, -1, -1, -1};
    std::array<bool, 2> checks{};
  };

  bool OpenWorkingSettings();
  bool FillList();
  bool OpenOriginalChannelSet();
  void CloseOriginalChannelSet();
  void RepairSpectralRanges(int number);
  void RepairStoredSession(int number);
  bool IsReviewing() const;
  bool IsLive() const;
  void OfferToSave();
  void SelectItem(int item);
  bool SaveConstantsToOriginal();
  bool SaveSettingsToOriginal();
  void DropOriginalEdits();
  void SaveBandTable(CRecChannelBands& bands, int number, const TVirtChannelSettings& block);
  void SaveZScoreMeasures(CRecChannelBands& bands, int number, const TVirtChannelSettings& block);
  // Each runs its dialog; true when it ended with OK.
  bool EditBandTable();
  bool EditZScoreMeasures();
  void StampOriginal();
  void FinishOriginal();

  // The page (VCSettingsPage.cpp).
  void ResetPage();
  void ClearPageValues();
  PageSnapshot ReadPage() const;
  bool ControlsDiffer() const;
  void LoadSettingsPage();
  void ApplySettingsPage();
  void ShowLiveValues(const TVirtChannelSettings& block);
  CString CurrentUnit();
  void ShowRow(int row, const CString& label);
  void ShowRadios(int group, std::initializer_list<int> texts);
  void SetTypeRadio(int value);
  void SetOptionRadio(int value);
  int TypeRadio() const;
  int OptionRadio() const;
  double Value(int editId) const;
  void SetValue(int editId, double value);
  bool Refuse(const CString& text);
  bool RefuseId(int textNumber);
  void BuildGroupPage(const TVirtChannelSettings& block);
  bool CheckAndWriteGroup(TVirtChannelSettings& block);
  bool CheckGroup1(TVirtChannelSettings& block);
  bool CheckFrequencyBand(TVirtChannelSettings& block);
  bool CheckFilter(TVirtChannelSettings& block);
  bool CheckScaling(TVirtChannelSettings& block);
  bool CheckSmoothing(TVirtChannelSettings& block);
  void BuildComparatorPage(const TVirtChannelSettings& block);
  bool CheckComparator(TVirtChannelSettings& block);
  void ShowRadioTexts(int group, const std::vector<CString>& texts);

  // The pages of the time-period, item-selection, event-averaging, band,
  // time-frequency, multi-band and Z-score groups, the feedback
  // comparators, and the reactions of the page's radios, first check box
  // and band edits (VCSettingsGroupPages.cpp).
  afx_msg void OnTypeRadio(UINT id);
  afx_msg void OnOptionRadio(UINT id);
  afx_msg void OnCheck1();
  afx_msg void OnBandEditLeft();
  void HideRow(int row);
  void ShowControl(int id, bool show);
  void EnableControl(int id, bool enable);
  void ClearValue(int editId);
  void ShowListRow(int row, const CString& label, const std::vector<CString>& entries);
  void FillChoices(int listId, const std::vector<CString>& entries);
  void SelectListEntry(int listId, int entry);
  int ListSelection(int listId) const;
  bool Checked(int checkId) const;
  CRecVCSettings& CurrentRow();
  bool PageRefuse(bool withMessages, const CString& text);
  void BuildTimePeriodPage(const TVirtChannelSettings& block);
  void BuildHeartBeatPage(const TVirtChannelSettings& block);
  void ShowThresholdRows();
  void ShowTimePeriodValues(const TVirtChannelSettings& block);
  bool CheckTimePeriod(TVirtChannelSettings& block);
  bool CheckHeartBeat(TVirtChannelSettings& block);
  void ReactToHeartBeatType(bool advanced);
  bool BuildOptionsPage(const TVirtChannelSettings& block);
  void BuildItemSelectionPage(const TVirtChannelSettings& block);
  void ShowBandChoices(int source, int sourceChannel);
  bool ListsItems() const;
  void ShowOptionsValues(const TVirtChannelSettings& block);
  bool CheckOptions(TVirtChannelSettings& block);
  void BuildEventAveragingPage(const TVirtChannelSettings& block);
  void BuildAreaPage(const TVirtChannelSettings& block);
  void BuildSitesPage();
  void ShowEventAveragingValues(const TVirtChannelSettings& block);
  bool CheckEventAveraging(TVirtChannelSettings& block);
  bool CheckEventWindow(double before, double after);
  bool CheckArea(TVirtChannelSettings& block);
  bool CheckSites(TVirtChannelSettings& block);
  void PassWindowToDependants(const TVirtChannelSettings& stored);
  void BuildFeedbackPage();
  void ShowFeedbackRadios(bool againstPrevious);
  void ShowFeedbackValues(const TVirtChannelSettings& block);
  bool CheckFeedback(TVirtChannelSettings& block);
  void BuildBandPage(const TVirtChannelSettings& block);
  void ShowSlowPotentialChoices(bool show);
  void ShowBandLabel(int labelId, int band, double start);
  void ShowBandValues(const TVirtChannelSettings& block);
  bool CheckBandPage(TVirtChannelSettings& block);
  bool CheckPageValues(bool withMessages);
  bool CheckBandEdges(bool withMessages);
  void BuildTimeFrequencyPage(const TVirtChannelSettings& block);
  void ShowTimeFrequencyValues(const TVirtChannelSettings& block);
  bool CheckTimeFrequency(TVirtChannelSettings& block);
  void BuildMultiBandPage();
  void ShowMultiBandValues(const TVirtChannelSettings& block);
  bool CheckMultiBand(TVirtChannelSettings& block);
  void BuildZScorePage();
  void ShowZScoreValues(const TVirtChannelSettings& block);
  bool CheckZScore(TVirtChannelSettings& block);

  int m_nOpenMode;
  int m_nPreselectChannel;
  CDBChannelSet* m_pChannelSet;
  bool m_bOnlyComparators;

  CADODatabase m_database;
  std::unique_ptr<CRecVCSettings> m_pVCSettings;
  std::unique_ptr<CRecGeneralConstant> m_pGeneralConstants;
  CADODatabase m_originalDatabase;
  std::unique_ptr<CRecVirtChan> m_pOriginalVirtualChannels;
  std::unique_ptr<CRecAlgSettings> m_pOriginalAlgorithmSettings;

  CListCtrl m_list;
  std::array<CNumEdit, 6> m_numEdits;

  int m_nCurrentItem = -1;
  int m_nCurrentChannel = 0;
  int m_nCurrentConnection = 0;
  int m_nCurrentAlgorithm = 0;
  int m_nCurrentSettingGroup = 0;
  bool m_bCurrentInput2 = false;
  PageSnapshot m_snapshot;

  bool m_bPendingChanges = false;
  bool m_bConstantsChanged = false;
  bool m_bOriginalSettingsChanged = false;
  bool m_bBandsChanged = false;
  bool m_bOriginalSaved = false;
  bool m_bSelectionGuard = true;
  bool m_bSuppressPromptOnce = true;
  bool m_bInitDone = false;

  // The band table of a multi-band channel and the measures of a Z-score
  // channel, as the algorithm-settings dialogs edit them; the band step of
  // the four-band pages; the flag of the second input; the kind of source
  // an item selection picks from; the radios shown before one of them
  // changed; a band check that follows a refused one is skipped once.
  static constexpr int kBandCount = 32;
  static constexpr int kMeasureCount = 248;
  std::array<float, kBandCount> m_bandLow{};
  std::array<float, kBandCount> m_bandHigh{};
  std::array<float, kBandCount> m_bandGain{};
  std::array<int32_t, kMeasureCount> m_zscoreSelected{};
  double m_dFrequencyStep = 1.0;
  int m_nInputSettingsFlag = 255;
  int m_nItemSelectionSource = 0;
  // Set while a page is built when the channel that feeds it cannot be
  // read; the page then shows no values and keeps the title it had.
  bool m_bPageSourceUnread = false;
  int m_nShownType = -1;
  int m_nShownOption = -1;
  bool m_bBandCheckArmed = true;
};
