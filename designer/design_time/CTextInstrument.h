// The text instrument on the canvas, every kind of it: the prompt, the
// label, the numeric read-out and its child, and the counters: the shared
// class with the designer's menu and shared handlers in front of it, and
// its design-time operations: made by kind with what the kind needs, the
// counters set up through their settings, the numeric child given its
// parent, deleted with its rows. It loads through the shared loader, whose
// channel check answers every channel present on the canvas, so a numeric
// whose channel left the set keeps it.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CTextInstrument.h"

class CEditor;

namespace design {

class CTextInstrument : public ::CTextInstrument {
 public:
  using ::CTextInstrument::CTextInstrument;
  static constexpr UINT kDesignSettings = 6002;
  static constexpr UINT kDesignSetChannels = 6003;
  static constexpr UINT kDesignSound = 6006;
  static constexpr UINT kDesignFont = 6008;
  static constexpr UINT kDesignSetText = 6009;
  static constexpr UINT kDesignTransparent = 6010;
  static constexpr UINT kDesignAlignLeft = 6011;
  static constexpr UINT kDesignAlignRight = 6013;
  // The prompt's tool bar button; a screen holds two prompts at most.
  static constexpr UINT kPromptButton = 32784;
  static constexpr int kMostPrompts = 2;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  // The channel of the read-out and the label; false for the other kinds.
  bool ChooseInputs() override;
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;
  bool DeleteAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The whole [TextInstr] row and the kind's own row.
  bool SaveToDatabase() override;

  // The counter settings of the three counter kinds; true after OK.
  bool EditCounterSettings();
  // The numeric child's parent; true after OK. Unless initial the child
  // shows its new parent at once.
  bool SelectParent(bool initial);
  // Command 6003: the child's parent; in template editing the read-out's
  // computations; else the channel of the read-out or the label. True when
  // something was chosen.
  bool SetChannels();

  // The font new text instruments take: the last one chosen with the font
  // command, for as long as the designer runs; the program's instrument
  // font before any.
  static LOGFONT& RememberedFont();
  // The font dialog over `owner`, starting at `font` (the remembered font
  // when it has none); after OK the choice is in `font` and remembered.
  static bool ChooseRememberedFont(CWnd* owner, LOGFONT& font);
  // The prompt button is enabled while the canvas holds fewer than two
  // prompts.
  static void UpdatePromptButton(CScreen& canvas);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kTextMenu;
    offer.signalColor = &TextColor;
    offer.showColors = [this] { ShowColors(); };
    offer.textItems = DesignOffer::TextItems{Kind, Transparent == 1, Align, IsDuplicable()};
    return offer;
  }
  // The canvas takes no third prompt.
  bool IsDuplicable() const;
  bool OnDesignCommand(UINT command);
  // The child takes its parent's feedback colour and shows its value.
  void RefreshFromParent();
  // The read-out shows a zero with its decimals, as it has no data here.
  void ShowPlaceholder();
  // A label shows its channel's description, and the item of an array
  // channel it shows.
  CString LabelTextOfChannel() const;
  template <class Record>
  void SaveRow();
  bool IsCounter() const { return Kind == kCounter || Kind == kTargetCounter || Kind == kTimeAbove; }
  // The kind's own part of a new instrument; a LoadResult.
  int CreateKind();
  int CreateNumeric();
  void ShowCounterName();
  // The edit paints in the colours it was given.
  void ShowColors();
  void EditFont();
  void OnDesignSettings();
  void EditPrecision();
  // 0 left, 1 centre, 2 right.
  void SetAlignment(int align);
  void ToggleTransparent();
};

}  // namespace design
