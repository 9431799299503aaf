// "Channel select" (dialog 155): the channels of the screen's channel set
// that an instrument's input may take, physical, virtual or constants as
// the caller's kind says; one channel, or up to four in multiple mode.
// Array channels go on to the choice of their items; spectral instruments
// check that a further channel matches the first one.
#pragma once

#include <array>
#include <optional>

#include "designer/GroupConnections.h"

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CInstrument;
class CScreen;

class CChannelSelect : public CDialog {
 public:
  enum { IDD = 155 };
  static constexpr int kListId = 1018;
  static constexpr int kPromptId = 1019;
  static constexpr int kSlots = 4;

  CChannelSelect(CInstrument* instrument, int kind, bool multiple);

  BOOL OnInitDialog() override;

  // Set by the caller: the first channel's option (or band count) and
  // input rate a further channel must match (-1: none); a non-zero value
  // lets the user confirm without a choice; the prompt over the list.
  int m_referenceOption = -1;
  int m_referenceRate = -1;
  int m_allowEmpty = 0;
  CString m_prompt;
  // While a template is applied: the instrument and input group whose
  // input connections limit the channels offered (control id 0: no limit).
  int m_connectionControlId = 0;
  int m_connectionGroup = 0;
  // The caller's current channels and array items, the results after OK.
  std::array<int, kSlots> m_channelNumber{0, 0, 0, 0};
  std::array<CString, kSlots> m_channelText;
  std::array<int, kSlots> m_arrayItem{-1, -1, -1, -1};
  BYTE m_arrayItemChosen = 0;
  BYTE m_arrayAlgorithm = 0;
  BYTE m_resultOption = 255;
  double m_resultRate = 0.0;

  // The label of a channel's row: "1A" for physical channel 1, "V 5" for
  // virtual channel 105, "K 3" for general constant 503.
  static CString RowLabel(int channel);
  // The condition on [VirtualChannels] for a kind ("" for all of them);
  // physicalFirst and constants tell what else the kind lists.
  static CString VirtualChannelCondition(int kind, bool& physicalFirst, bool& constants);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  CString ChannelSetPath() const;
  void FillList();
  void AddRow(int channel, const CString& description, DWORD_PTR data);
  // Whether the input connections, if any limit the list, accept a
  // physical channel of the sensor type or a virtual channel of the
  // algorithm.
  bool OffersSensor(int sensorType) const;
  bool OffersComputation(int algorithm) const;
  void Preselect();
  void Warn(int text);
  int TooManyText() const;
  bool ConfirmMultiple();
  bool ConfirmSingle();
  // The spectral instruments' check of the chosen channel; false keeps the
  // dialog open.
  bool CheckSpectralChannel(int channel);
  // The item choice of an array row; false when it was not completed.
  bool ChooseArrayItems(int channel);
  void Clear();

  CInstrument* m_instrument;
  CScreen* m_screen;
  int m_kind;
  bool m_multiple;
  int m_rowCount = 0;
  CListCtrl m_list;
  std::optional<GroupConnections> m_connections;
};
