// The video stream instrument on the canvas: the shared class with the
// design-time operations of the action instruments in front of it, its
// placeholder picture in the canvas's instrument colour.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CVideoStreamInstrument.h"

namespace design {

class CVideoStreamInstrument : public ::CVideoStreamInstrument {
 public:
  using ::CVideoStreamInstrument::CVideoStreamInstrument;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The designer writes the whole row, and a new instrument gets one.
  bool SaveToDatabase() override;
  bool HasInputsConnected() override { return true; }
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() { return DesignOffer(); }
  bool OnDesignCommand(UINT command);
};

}  // namespace design
