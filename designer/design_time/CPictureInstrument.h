// The picture instrument on the canvas: the shared class with the
// designer's menu and shared handlers in front of it, and its design-time
// operations: made, and changed by its settings command, through the
// picture choice; deleted with its row. It takes no input and loads
// through the shared loader.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CPictureInstrument.h"

namespace design {

class CPictureInstrument : public ::CPictureInstrument {
 public:
  using ::CPictureInstrument::CPictureInstrument;
  static constexpr UINT kDesignSettings = 6002;

  int CreateAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole row, found or added.
  bool SaveToDatabase() override;
  // Command 6002: the picture choice again; true after OK.
  bool EditDesignSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A picture has no signal, channel, sound or scaling: its background,
  // the picture choice, and its deletion and copy.
  static DesignOffer Offer();
};

}  // namespace design
