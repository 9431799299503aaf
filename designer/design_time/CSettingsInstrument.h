// The settings instrument on the canvas, with the text instrument's menu:
// the shared class with the designer's menu and its design-time operations
// in front of it. Its kind of setting is chosen first, then the channel or
// general constant whose setting it shows, as the screen's channel-set
// file holds it; while a screen is converted it shows the kind's name.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "instruments/CSettingsInstrument.h"

class CRecSettingsInstr;

namespace design {

class CSettingsInstrument : public ::CSettingsInstrument {
 public:
  using ::CSettingsInstrument::CSettingsInstrument;
  enum DesignCommand : UINT { kDesignFont = 6008, kShowDescription = 6011, kHideDescription = 6012 };

  int CreateAtDesignTime() override;
  // A general constant renamed in the set renames the stored description.
  // In template work the channel or constant turns into a connection of
  // group 1, or is given by the template and the set.
  int LoadFromDatabase(int controlId) override;
  bool ChooseInputs() override;
  bool HasInputsConnected() override { return ChannelNumber != 0; }
  bool SaveToDatabase() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  CString GeneralConstantsFile() const override;
  // The channel-set file, opened as the canvas reads it: a file that cannot
  // be opened is the reader's to tell.
  bool OpenGeneralConstants(CADODatabase& database) const override;
  // The kind of setting (the computation-type dialog); true after OK.
  bool ChooseSettingsType();
  // A general constant of a template: the group's connections become one
  // row of option 3.
  void WriteConstantConnection();
  // The setting as the channel set holds it, or in template work the
  // kind's name.
  void ShowDesignText();
  // The setting of the instrument's channel as the channel set holds it
  // (nothing for a physical channel).
  void ShowChannelValues();
  // The channel filter of the kind of setting.
  static int ChannelKindOf(int settingsType);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Tells the user the constant was removed; the instrument stays, its
  // channel cleared, for the user to connect again.
  bool KeepMissingConstant() override;
  // The canvas tells an unreadable channel set itself; cut-offs and limits
  // the set lacks read "Not found", a constant's lost record is told.
  void TellSettingsUnavailable(bool constant) override;
  bool ReadsStoredSetting() const override { return ConversionMode != 1; }
  // The constant's value from the set's file; a file that cannot be opened
  // is named, a constant the set lacks is told.
  void ShowGeneralConstant() override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.menu = DesignOffer::kTextMenu;
    offer.signalColor = &ForeColor;
    offer.showColors = [this] { ApplyColors(); };
    offer.inputDescription = &Description;
    offer.descriptionHidden = &HideDescription;
    offer.generalConstant = SettingsType == kGeneralConstant;
    return offer;
  }
  // The loaded row's template work; kLoadMissingRow when its connection
  // cannot be written.
  int ConvertForTemplate();
  bool TurnIntoConnection();
  // The only general constant of the set, or the group's connections;
  // true when the setting changed.
  bool TakeTemplateSetting();
  bool TakeOnlyGeneralConstant();
  // A general constant's name renamed in the set goes into the row.
  void FollowGeneralConstant(int controlId);
  // Commands 6003 and 6004.
  void ReselectSetting();
  void ReselectComputations();
  void ShowConnection();
  // The canvas's computations of the kind's channel filter; true after OK.
  bool ShowComputations();
  // Commands 6011 and 6012: the description line above the values.
  void OnShowDescription();
  void OnHideDescription();
  void SwitchDescription(BOOL hidden);
  // Command 6008: the text's font, as a text instrument chooses its own.
  void EditFont();
  void WriteRow(CRecSettingsInstr& row);

  // The text's font, as its row keeps it.
  LOGFONT m_font{};
};

}  // namespace design
