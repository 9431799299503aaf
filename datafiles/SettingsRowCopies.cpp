/*
 * Copies single settings rows field by field between recordsets without looking for an existing
 * row, so a caller that wants no duplicates searches first, as the settings synchronisation does.
 */
#include "datafiles/SettingsRowCopies.h"

void AppendConstantCopy(const CRecGeneralConstant& from, CRecGeneralConstant& to) {
  // Must precede the assignments, which would otherwise overwrite the row the target stands on.
  to.AddNew();
  to.ConstantNumber = from.ConstantNumber;
  to.Description = from.Description;
  to.Value = from.Value;
  to.Update();
}

void AppendBandCopy(const CRecChannelBands& from, CRecChannelBands& to) {
  to.AddNew();
  to.VChannelNumber = from.VChannelNumber;
  to.AlgorithmID = from.AlgorithmID;
  to.BandNumber = from.BandNumber;
  to.BandLCF = from.BandLCF;
  to.BandHCF = from.BandHCF;
  to.BandGain = from.BandGain;
  to.OptionSelection = from.OptionSelection;
  to.Update();
}

void AppendRejectionCopy(const CRecRejection& from, CRecRejection& to) {
  to.AddNew();
  to.Type = from.Type;
  to.ChannelNumber = from.ChannelNumber;
  to.ChannelDescription = from.ChannelDescription;
  to.Condition = from.Condition;
  to.ThresholdValue = from.ThresholdValue;
  to.Scope = from.Scope;
  to.Bipolar = from.Bipolar;
  to.Update();
}
