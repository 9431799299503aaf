// The child bar on the canvas: the shared class with the designer's menu
// and shared handlers in front of it, and its design-time operations: made
// by choosing its parent, set up through its settings, deleted with its
// row, and keeping its parent from going before it.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CBarChildInstrument.h"

namespace design {

class CBarChildInstrument : public ::CBarChildInstrument {
 public:
  using ::CBarChildInstrument::CBarChildInstrument;
  static constexpr UINT kDesignSettings = 6002;

  int CreateAtDesignTime() override;
  bool IsIndependentOf(int controlId) override { return controlId != m_parentId; }
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole [BarChild] row.
  bool SaveToDatabase() override;
  // The child bar's settings; true after OK with a parent found on the
  // canvas, which the child then follows.
  bool EditSettings();
  // "Refresh": the parent's scale, thresholds and colours taken again,
  // after the parent's own settings changed them.
  void FollowParentAgain();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.refreshesFromParent = true;
    // The parent's value, scaled by the parent: no channel, no scaling of
    // its own; the large font is its own.
    offer.withoutChannelChoice = true;
    offer.withoutAutoScale = true;
    offer.largeFont = &m_largeFont;
    offer.showFont = [this] { ApplyLook(); };
    offer.signalColor = &m_color;
    // The chart holds the bar's and the background's colours.
    offer.showColors = [this] { ApplyLook(); };
    return offer;
  }
};

}  // namespace design
