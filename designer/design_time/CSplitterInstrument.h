// The MIDI splitter on the canvas, which has no display: the shared class
// with the designer's menu and its design-time operations in front of it.
// A screen holds one: while it is on the canvas the tool bar's splitter
// button is disabled and the other instruments' sounds are greyed. Its
// settings choose the MIDI file and which voices each input inhibits; the
// voices go into [SplitterInputs] when the settings are confirmed, its own
// row when the screen is saved.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "instruments/CSplitterInstrument.h"
#include "mfc/EventSinkMap.h"

class CRecBand;
class CSplitterSettings;
struct SplitterValues;

namespace design {

class CSplitterInstrument : public ::CSplitterInstrument {
 public:
  using ::CSplitterInstrument::CSplitterInstrument;
  static constexpr UINT kToolButton = 32836;
  static constexpr UINT kDesignSettings = 6002;

  int CreateAtDesignTime() override;
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  bool DeleteAtDesignTime() override;
  // Its [Band] row and every [SplitterInputs] row: they belong to the
  // screen's only splitter, and a later splitter must not inherit them.
  void DeleteOwnRows(CADODatabase& screen) override;
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;
  // Command 6002: the splitter settings; true after OK.
  bool EditSplitterSettings();
  // The button is enabled, and the splitter flag down, exactly while the
  // canvas holds no splitter.
  static void UpdateSplitterState(CScreen& canvas);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The player's end of song reaches the settings while they are open.
  void OnPlayerEnded();
  DECLARE_EVENTSINK_MAP()

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kInvisibleMenu;
    offer.keyboardAnchor = kPictureId;
    // One splitter a screen: no Duplicate.
    offer.ownItems = {{DesignTimeMenu::kSettings, 177}, {}, {DesignTimeMenu::kDelete, 159}};
    return offer;
  }
  void TakeValues(SplitterValues& values) const;
  void ApplyValues(const SplitterValues& values);
  void WriteRow(CRecBand& row) const;

  CSplitterSettings* m_openSettings = nullptr;
};

}  // namespace design
