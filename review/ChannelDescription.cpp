/*
 * Opens the current channel set for the length of one call and finds the channel's row by number.
 */
#include "review/ChannelDescription.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"

CString LookUpChannelDescription(int channel, HWND owner) {
  // Declared before the recordsets that use it, so it is destroyed after them.
  CADODatabase channels;
  if (!OpenDataFile(channels, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile))
    return CString();
  CString criteria;
  try {
    // The number picks the table: 100 is sought among the physical channels, 101 among the virtual
    // ones.
    if (channel < 101) {
      CRecPhysChan physical(&channels);
      physical.OpenTable(CADORecordset::openTable, true);
      criteria.Format(_T("PChannelNumber = %d"), channel);
      return physical.Find(criteria) ? physical.Description : CString();
    }
    CRecVirtChan virtualChannel(&channels);
    virtualChannel.OpenTable(CADORecordset::openTable, true);
    criteria.Format(_T("VChannelNumber = %d"), channel);
    return virtualChannel.Find(criteria) ? virtualChannel.Description : CString();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, Program().m_strCurrentChannelSetFile);
    return CString();
  }
}
