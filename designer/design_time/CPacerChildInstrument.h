// The pacer child on the canvas: the shared class with its design-time
// operations in front of it. It follows one of the earlier breathing
// pacers, chosen when it is made and again with command 6002; that pacer
// cannot go while the child follows it.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CPacerChildInstrument.h"

namespace design {

class CPacerChildInstrument : public ::CPacerChildInstrument {
 public:
  using ::CPacerChildInstrument::CPacerChildInstrument;

  int CreateAtDesignTime() override;
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  bool HasInputsConnected() override { return ParentID != 0; }
  bool IsIndependentOf(int controlId) override { return controlId != ParentID; }
  // The parent dialog; true after OK.
  bool SelectParent();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer();
};

}  // namespace design
