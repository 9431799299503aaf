// The DVD instrument on the canvas: the shared class with the design-time
// operations of the action instruments in front of it. A screen holds one
// DVD instrument. Unless the DVD mode lets the player use both, a loaded
// row keeps only its size action of the size and zoom actions; the
// connection list then names all six actions, else only the first four.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CDVDInstrument.h"

namespace design {

class CDVDInstrument : public ::CDVDInstrument {
 public:
  using ::CDVDInstrument::CDVDInstrument;
  static constexpr UINT kToolButton = 32945;
  static constexpr int kAlternativeModeActions = 4;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool DeleteAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The designer writes the whole row, and a new instrument gets one.
  bool SaveToDatabase() override;
  bool HasInputsConnected() override { return true; }
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;
  // The text of "Show Connected Channel(s)".
  CString DesignConnectionsText() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() { return DesignOffer(); }
  // The zoom action cleared in the row when the size action has a source
  // too; true when the row was rewritten.
  bool ClearStoredZoom(int controlId);
  bool OnDesignCommand(UINT command);
};

}  // namespace design
