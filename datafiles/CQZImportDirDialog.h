// The folder browser of a client import: only a folder that holds an
// exported client file "Clients.dat" can be confirmed.
#pragma once

#include "datafiles/CDirDialog.h"

class CQZImportDirDialog : public CDirDialog {
 public:
  // True when path + "\Clients.dat" exists; the status text stays as it is.
  bool ValidateSelection(const CString& path, CString& status) override;
};
