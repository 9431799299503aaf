/*
 * Lets the user pick a computer to connect to and turns the pick into a name and an IPv4 address.
 * The workgroups are read once while the dialog opens, the computers of one workgroup each time
 * the list button is pressed. Every list item carries its index into listed_, where its computer
 * and workgroup names are kept. OK copies the selection into chosen_ and connectToMine_, and
 * Resolve works from those two alone, so it can be called after the window has closed.
 */
#include "CSelectComputerDialog.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SmbBrowseNetwork.h"
#include "mfc/CButton.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "gdi/Icons.h"
#include "win32/CodePage.h"
#include "win32/UserCursor.h"

namespace {

constexpr const char16_t* kCaption = u"QZFlash Player";

// The busy cursor while the network is asked.
class WaitCursor {
 public:
  // SetCursor returns the cursor it replaces; the destructor puts that one back on whichever path
  // the scope is left.
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CSelectComputerDialog, CDialog)
  ON_BN_CLICKED(flashplayer::kConnectToMyComputer, &CSelectComputerDialog::OnConnectToMyComputer)
  ON_BN_CLICKED(flashplayer::kListComputers, &CSelectComputerDialog::OnListComputers)
  ON_NOTIFY(LVN_ITEMCHANGED, flashplayer::kComputerList, &CSelectComputerDialog::OnComputerChanged)
END_MESSAGE_MAP()

CSelectComputerDialog::CSelectComputerDialog(CSelectComputerNetwork* network, CWnd* parent)
    : CDialog(IDD, parent) {
  // The template behind IDD has to be registered before the dialog window is created from it.
  // Constructing further dialogs costs nothing, as the registration runs once.
  flashplayer::RegisterFlashPlayerResources();
  if (network == nullptr) ownNetwork_ = std::make_unique<SmbBrowseNetwork>();
  // network_ owns nothing: it points at the caller's network, which must then outlive the dialog's
  // use of it, or at ownNetwork_.
  network_ = network != nullptr ? network : ownNetwork_.get();
}

void CSelectComputerDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, flashplayer::kWorkgroups, workgroups_);
  DDX_Control(pDX, flashplayer::kComputerList, computers_);
}

// The order of the two Add calls sets the image numbers: the computer becomes 0 and the workgroup
// 1, as kComputerImage and kWorkgroupImage expect.
void CSelectComputerDialog::CreateImages() {
  images_.Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK, 2, 0);
  images_.Add(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(flashplayer::kComputerIcon)));
  images_.Add(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(flashplayer::kWorkgroupIcon)));
}

BOOL CSelectComputerDialog::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches workgroups_ and computers_ to their
  // controls; before it neither may be used.
  CDialog::OnInitDialog();
  CreateImages();
  bool found = false;
  {
    // The inner block ends the busy cursor before the message box below opens.
    WaitCursor busy;
    found = network_->ListWorkgroups(&workgroupNames_) && !workgroupNames_.empty();
  }
  if (!found) {
    workgroupNames_.clear();
    MessageBox(u"No Workgroups found on your local network!", kCaption, MB_ICONWARNING);
  } else {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iImage = item.iSelectedImage = kWorkgroupImage;
    for (const CString& name : workgroupNames_) {
      // Inserting at the current count appends, so the combo box keeps the order of
      // workgroupNames_.
      item.iItem = workgroups_.GetCount();
      item.pszText = const_cast<LPTSTR>(name.GetString());
      workgroups_.InsertItem(&item);
    }
    workgroups_.SetCurSel(0);
  }
  computers_.InsertColumn(0, u"Computer Name", LVCFMT_LEFT, 460);
  computers_.SetImageList(&images_, LVSIL_SMALL);
  workgroups_.SetImageList(&images_);
  SetWindowText(u"Select Computer");
  SetDlgItemText(flashplayer::kConnectToMyComputer, u"Connect to my computer ");
  SetDlgItemText(flashplayer::kWorkgroupLabel, u"Choose workgroup:");
  SetDlgItemText(flashplayer::kListComputers, u"List computers");
  SetDlgItemText(IDOK, u"OK");
  SetDlgItemText(IDCANCEL, u"Cancel");
  EnableOk(false);
  CheckDlgButton(flashplayer::kConnectToMyComputer, BST_UNCHECKED);
  return TRUE;
}

void CSelectComputerDialog::EnableOk(bool enable) {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable ? TRUE : FALSE);
}

void CSelectComputerDialog::OnConnectToMyComputer() {
  const bool mine = IsDlgButtonChecked(flashplayer::kConnectToMyComputer) == BST_CHECKED;
  for (int id : {flashplayer::kWorkgroupLabel, flashplayer::kWorkgroups, flashplayer::kListComputers,
                 flashplayer::kComputerList})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(mine ? FALSE : TRUE);
  // With the box ticked OK needs no selection; once it is unticked, a selection still present in
  // the list is enough to keep OK enabled.
  EnableOk(mine || computers_.GetSelectedCount() > 0);
}

void CSelectComputerDialog::OnListComputers() {
  // The old selection is about to go, so OK is off on every way out of here until a new item is
  // selected.
  EnableOk(false);
  const int selected = workgroups_.GetCurSel();
  // The index is negative when no workgroup is selected, as when none was found.
  if (selected < 0) return;
  CString workgroup;
  workgroups_.GetLBText(selected, workgroup);
  WaitCursor busy;
  // List items and listed_ are emptied together, before the network is asked, so no item can refer
  // to an old entry; after a failure both stay empty.
  computers_.DeleteAllItems();
  listed_.clear();
  std::vector<CString> names;
  if (!network_->ListComputers(workgroup, &names)) {
    MessageBox(u"Could not list computers.There is a problem with the network.\nPlease, contact your network "
               u"administrator.",
               kCaption, MB_ICONWARNING);
    return;
  }
  for (const CString& name : names) {
    // The item's data is the size of listed_ before the pair is added, hence that pair's index:
    // the first computer gets 0, the second 1.
    computers_.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, computers_.GetItemCount(), name, 0, 0, kComputerImage,
                          static_cast<LPARAM>(listed_.size()));
    listed_.emplace_back(name, workgroup);
  }
}

void CSelectComputerDialog::OnComputerChanged(NMHDR*, LRESULT* result) {
  // The notification comes for deselected items too, so the list is asked for its present count.
  EnableOk(computers_.GetSelectedCount() > 0);
  *result = 0;
}

void CSelectComputerDialog::OnOK() {
  connectToMine_ = IsDlgButtonChecked(flashplayer::kConnectToMyComputer) == BST_CHECKED;
  chosen_.clear();
  if (!connectToMine_) {
    // The search starts before the first item with -1 and ends when GetNextItem answers -1. It
    // must run before CDialog::OnOK ends the dialog and its controls.
    for (int item = computers_.GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = computers_.GetNextItem(item, LVNI_SELECTED)) {
      const size_t index = static_cast<size_t>(computers_.GetItemData(item));
      if (index < listed_.size()) chosen_.push_back(listed_[index]);
    }
  }
  CDialog::OnOK();
}

// For this computer the answer is always true, with an empty workgroup. Otherwise the first chosen
// computer is looked up, and a false return leaves the choice untouched.
bool CSelectComputerDialog::Resolve(Choice* choice) const {
  if (connectToMine_) {
    // The zeroed buffer is passed one byte short, so the name ends in a zero even when it is cut
    // off.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    choice->computer = CString(win32::FromCodePage(host, CP_ACP).c_str());
    choice->workgroup.Empty();
    choice->bytes = {127, 0, 0, 1};
    choice->address = u"127.0.0.1";
    return true;
  }
  if (chosen_.empty()) return false;
  const std::string name = win32::ToCodePage(chosen_.front().first.GetString(), CP_ACP);
  addrinfo hints{};
  // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  ::freeaddrinfo(found);
  choice->bytes = {static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16), static_cast<BYTE>(address >> 8),
                   static_cast<BYTE>(address)};
  choice->address.Format(u"%d.%d.%d.%d", choice->bytes[0], choice->bytes[1], choice->bytes[2], choice->bytes[3]);
  choice->computer = chosen_.front().first;
  choice->workgroup = chosen_.front().second;
  return true;
}
