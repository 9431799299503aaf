// The link instrument on the canvas, which has no display: the shared class
// with the designer's menu and shared handlers in front of it, and its
// design-time operations: made through its settings, which must name at
// least one source, and deleted with its row. It loads through the shared
// loader and saves its row whole, new or loaded.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CLinkInstrument.h"

namespace design {

class CLinkInstrument : public ::CLinkInstrument {
 public:
  using ::CLinkInstrument::CLinkInstrument;

  int CreateAtDesignTime() override;
  bool SaveToDatabase() override;
  bool HasInputsConnected() override;
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;
  void DeleteOwnRows(CADODatabase& screen) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The settings with the canvas's instruments lent as the sources.
  bool EditOnCanvas();
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kInvisibleMenu;
    return offer;
  }
};

}  // namespace design
