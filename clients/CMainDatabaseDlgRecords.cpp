// The browser's Add New Client and Edit Client Data: the record dialog, then
// the client list brought in line without a refill.
#include "session/CClientDataDlg.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/Formatting.h"

void CMainDatabaseDlg::OnAddClient() {
  CClientDataDlg dialog(true, 0, nullptr);
  if (dialog.DoModal() != IDOK) return;
  ClientListItem item;
  item.clientId = dialog.m_nClientID;
  // The sort key is built as last name, comma, first name, whatever g_bConfidential does to the
  // displayed text.
  item.sortName = dialog.LastName() + _T(", ") + dialog.FirstName();
  item.clinicId = dialog.ClinicId();
  AddClientItem(item, FormatClientName(g_bConfidential, dialog.FirstName(), dialog.LastName()));
  DeselectAll(m_listClients);
  // Takes the new client's row to be the last one, which holds only until the list is sorted
  // again; selecting it here lets it be found afterwards.
  const int row = m_listClients.GetItemCount() - 1;
  m_listClients.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ResortClientList();
  // The row index from before the sort may be stale, so the row is looked up by its selection.
  m_listClients.EnsureVisible(m_listClients.GetNextItem(-1, LVNI_SELECTED), FALSE);
}

void CMainDatabaseDlg::OnEditClient() {
  CClientDataDlg dialog(false, m_nClientID, nullptr);
  if (dialog.DoModal() == IDOK) {
    const int row = m_listClients.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    m_listClients.SetItemText(row, 0, FormatClientName(g_bConfidential, dialog.FirstName(), dialog.LastName()));
    m_listClients.SetItemText(row, 2, dialog.ClinicId());
    // The row's own item is changed in place through its pointer, before the sort below.
    auto* item = reinterpret_cast<ClientListItem*>(m_listClients.GetItemData(row));
    item->sortName = dialog.LastName() + _T(", ") + dialog.FirstName();
    item->clinicId = dialog.ClinicId();
  }
  ResortClientList();
}
