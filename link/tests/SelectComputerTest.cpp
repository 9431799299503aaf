// The computer selection dialog on a network of the test's making: the
// warnings, the check box's rules, workgroups and their computers listed
// by name, and the choice resolved to an address.
#include <gtest/gtest.h>

#include <unistd.h>

#include "CAboutDlg.h"
#include "CSelectComputerDialog.h"
#include "DialogTextFit.h"
#include "FakeNetwork.h"
#include "mfc/CListCtrl.h"
#include "win32/Responder.h"

namespace {

using link_test::Entry;
using link_test::FakeNetwork;

class SelectComputer : public ::testing::Test {
 protected:
  void SetUp() override {
    responder_.OnMessageBox(u"", IDOK);
    network_.levels[u""] = {Entry(CSelectComputerNetwork::kNetwork, u"Microsoft Windows Network")};
    network_.levels[u"Microsoft Windows Network"] = {Entry(CSelectComputerNetwork::kDomain, u"WORKGROUP"),
                                                     Entry(CSelectComputerNetwork::kDomain, u"LAB")};
    network_.levels[u"WORKGROUP"] = {Entry(CSelectComputerNetwork::kServer, u"\\\\ALPHA"),
                                     Entry(CSelectComputerNetwork::kServer, u"\\\\localhost"),
                                     Entry(CSelectComputerNetwork::kShare, u"\\\\ALPHA\\films")};
  }
  void TearDown() override {
    if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
  }
  void Open() {
    dialog_ = std::make_unique<CSelectComputerDialog>(&network_);
    ASSERT_TRUE(dialog_->Create(CSelectComputerDialog::IDD));
  }
  void Click(int id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void Tick(bool on) {
    dialog_->CheckDlgButton(flashplayer::kConnectToMyComputer, on ? BST_CHECKED : BST_UNCHECKED);
    Click(flashplayer::kConnectToMyComputer);
  }
  bool Enabled(int id) { return dialog_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CListCtrl& List() { return *static_cast<CListCtrl*>(dialog_->GetDlgItem(flashplayer::kComputerList)); }
  int Warnings(const std::u16string& text) {
    int count = 0;
    for (const auto& request : responder_.Requests()) count += request.text.find(text) != std::u16string::npos;
    return count;
  }

  win32::ScriptedResponder responder_;
  FakeNetwork network_;
  std::unique_ptr<CSelectComputerDialog> dialog_;
};

// The player's small dialogs show their texts whole: the computer choice
// with a workgroup's computers listed, and the about box.
TEST_F(SelectComputer, EveryTextOfThePlayersDialogsShowsWhole) {
  Open();
  Click(flashplayer::kListComputers);
  std::string clipped = textfit::ClippedTexts(dialog_->m_hWnd, "Select Computer");
  CAboutDlg about;
  ASSERT_TRUE(about.Create(CAboutDlg::IDD));
  clipped += textfit::ClippedTexts(about.m_hWnd, "About QZFlashPlayer");
  about.DestroyWindow();
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(SelectComputer, NoWorkgroupsLeaveOnlyThisComputer) {
  network_.levels.clear();
  Open();
  EXPECT_EQ(Warnings(u"No Workgroups found on your local network!"), 1);
  EXPECT_EQ(responder_.Requests().front().caption, u"QZFlash Player");
  EXPECT_FALSE(Enabled(IDOK));
  Tick(true);
  EXPECT_TRUE(Enabled(IDOK));
  for (int id : {flashplayer::kWorkgroups, flashplayer::kListComputers, flashplayer::kComputerList})
    EXPECT_FALSE(Enabled(id)) << id;
  Click(IDOK);
  CSelectComputerDialog::Choice choice;
  ASSERT_TRUE(dialog_->Resolve(&choice));
  EXPECT_EQ(choice.address, CString(u"127.0.0.1"));
  char host[256] = {};
  ::gethostname(host, sizeof host);
  EXPECT_EQ(choice.computer, CString(host));
}

TEST_F(SelectComputer, ComputersOfAWorkgroupAndTheChoiceResolved) {
  Open();
  EXPECT_EQ(Warnings(u""), 0);
  Click(flashplayer::kListComputers);
  ASSERT_EQ(List().GetItemCount(), 2) << "servers only";
  EXPECT_EQ(List().GetItemText(0, 0), CString(u"ALPHA"));
  EXPECT_EQ(List().GetItemText(1, 0), CString(u"localhost"));
  EXPECT_FALSE(Enabled(IDOK));
  List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(Enabled(IDOK));
  Tick(true);
  Tick(false);
  EXPECT_TRUE(Enabled(IDOK)) << "an item is still selected";
  EXPECT_TRUE(Enabled(flashplayer::kComputerList));
  Click(IDOK);
  ASSERT_EQ(dialog_->Chosen().size(), 1u);
  EXPECT_EQ(dialog_->Chosen().front().second, CString(u"WORKGROUP"));
  CSelectComputerDialog::Choice choice;
  ASSERT_TRUE(dialog_->Resolve(&choice));
  EXPECT_EQ(choice.computer, CString(u"localhost"));
  EXPECT_EQ(choice.address, CString(u"127.0.0.1"));
  EXPECT_EQ(choice.bytes[0], 127);
}

// One image list of the two icons: the workgroups show image 1, the
// computers image 0.
TEST_F(SelectComputer, WorkgroupsAndComputersCarryTheirIcons) {
  Open();
  const HWND workgroups = dialog_->GetDlgItem(flashplayer::kWorkgroups)->m_hWnd;
  char16_t className[32] = {};
  GetClassName(workgroups, className, 32);
  EXPECT_EQ(std::u16string(className), WC_COMBOBOXEX);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(workgroups, CBEM_GETIMAGELIST, 0, 0));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images), 2);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  EXPECT_EQ(cx, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(List().GetImageList(LVSIL_SMALL)->GetSafeHandle(), images);
  for (int i = 0; i < 2; ++i) EXPECT_NE(ImageList_GetIcon(images, i, ILD_NORMAL), nullptr) << "icon " << 107 + i;
  ASSERT_EQ(SendMessage(workgroups, CB_GETCOUNT, 0, 0), 2);
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  for (item.iItem = 0; item.iItem < 2; ++item.iItem) {
    ASSERT_TRUE(SendMessage(workgroups, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.iSelectedImage, 1);
  }
  Click(flashplayer::kListComputers);
  ASSERT_EQ(List().GetItemCount(), 2);
  LVITEM row{};
  row.mask = LVIF_IMAGE;
  row.iItem = 1;
  ASSERT_TRUE(List().GetItem(&row));
  EXPECT_EQ(row.iImage, 0);
}

TEST_F(SelectComputer, FailingListingWarnsAndListsNothing) {
  network_.broken = u"WORKGROUP";
  Open();
  Click(flashplayer::kListComputers);
  EXPECT_EQ(Warnings(u"Could not list computers.There is a problem with the network.\nPlease, contact your network "
                     u"administrator."),
            1);
  EXPECT_EQ(List().GetItemCount(), 0);
  // A computer that does not resolve leaves the player disconnected.
  network_.broken = u"-";
  network_.levels[u"WORKGROUP"] = {Entry(CSelectComputerNetwork::kServer, u"\\\\no-such-host.invalid")};
  Click(flashplayer::kListComputers);
  List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Click(IDOK);
  CSelectComputerDialog::Choice choice;
  EXPECT_FALSE(dialog_->Resolve(&choice));
}

}  // namespace
