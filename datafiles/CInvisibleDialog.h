// An empty, untitled, never visible dialog that ends itself with the cancel
// result as soon as it starts. Running it modally lets the message loop
// take what is waiting (paints, posted messages) before a long operation,
// without showing anything.
#pragma once

#include "mfc/CDialog.h"

class CInvisibleDialog : public CDialog {
 public:
  enum { IDD = 5022 };

  explicit CInvisibleDialog(CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
};
