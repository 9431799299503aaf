// The connection instrument on the canvas, which has no display: the shared
// class with the designer's menu and its design-time operations in front of
// it. A screen holds one: while it is on the canvas the tool bar's
// connection button is disabled. Its settings choose the target
// application and which earlier instrument feeds each of its actions; the
// designer loads and saves the target list through the main program's own
// reading of it.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "instruments/CConnectionInstrument.h"

namespace design {

class CConnectionInstrument : public ::CConnectionInstrument {
 public:
  using ::CConnectionInstrument::CConnectionInstrument;
  static constexpr UINT kToolButton = 32837;
  static constexpr UINT kDesignSettings = 6002;

  // On the canvas the instrument only shows its picture: no server is
  // started and no target application run.
  BOOL OnInitDialog() override;
  int CreateAtDesignTime() override;
  int LoadFromDatabase(int controlId) override;
  // Writes its row whole with the target list of the entries whose
  // instrument is on the canvas, and registers the target file as a
  // component of the screen.
  bool SaveToDatabase() override;
  bool DeleteAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // Command 6002: the connection settings; true after OK.
  bool OnSettings();
  // The [InputInstruments] text of the entries that have an instrument.
  static CString FormatInputInstruments(const Entries& entries);
  // The button is enabled exactly while the canvas holds no connection
  // instrument.
  static void UpdateToolButton(CScreen& canvas);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // No duplicate: the canvas pastes no connection instrument.
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kInvisibleMenu;
    offer.ownItems = {{DesignTimeMenu::kSettings, 177}, {}, {DesignTimeMenu::kDelete, 159}};
    return offer;
  }
  // The entries' instruments found on the canvas by their control ids.
  void ResolveEntries();
};

}  // namespace design
