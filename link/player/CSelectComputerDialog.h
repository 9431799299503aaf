// "Select Computer": either this computer, or a computer of a workgroup of
// the local network; after OK the choice is resolved to a dotted IPv4
// address and a name for the player to connect to.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "CSelectComputerNetwork.h"
#include "FlashPlayerResources.h"
#include "mfc/CComboBoxEx.h"
#include "mfc/CDialog.h"
#include "mfc/CImageList.h"
#include "mfc/CListCtrl.h"

class CSelectComputerDialog : public CDialog {
 public:
  enum { IDD = flashplayer::kSelectComputerDialog };

  struct Choice {
    CString computer;
    CString workgroup;
    CString address;  // "%d.%d.%d.%d"
    std::array<BYTE, 4> bytes{};
  };

  // network: null for the machine's own network.
  explicit CSelectComputerDialog(CSelectComputerNetwork* network = nullptr, CWnd* parent = nullptr);

  // The choice made at OK as an address and a name; false when the chosen
  // computer's name does not resolve (or nothing was chosen).
  bool Resolve(Choice* choice) const;

  bool ConnectToMyComputer() const { return connectToMine_; }
  const std::vector<std::pair<CString, CString>>& Chosen() const { return chosen_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnConnectToMyComputer();
  afx_msg void OnListComputers();
  afx_msg void OnComputerChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableOk(bool enable);
  void CreateImages();

  std::unique_ptr<CSelectComputerNetwork> ownNetwork_;
  CSelectComputerNetwork* network_;
  // Image 0 marks computers, image 1 workgroups.
  enum { kComputerImage = 0, kWorkgroupImage = 1 };
  CImageList images_;
  CComboBoxEx workgroups_;
  CListCtrl computers_;
  bool connectToMine_ = false;
  std::vector<CString> workgroupNames_;
  std::vector<std::pair<CString, CString>> listed_;  // computer, workgroup of each list item
  std::vector<std::pair<CString, CString>> chosen_;
};
