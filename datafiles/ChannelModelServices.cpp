/*
 * Each wrapper takes one function pointer from the shared table and calls it, or answers a neutral
 * value while the pointer is null. ChannelModel hands the table out by reference, so a pointer
 * stored there serves the calls that follow.
 */
#include "datafiles/ChannelModelServices.h"

ChannelModelServices& ChannelModel() {
  static ChannelModelServices services;
  return services;
}

CString DescribeChannelItem(int algorithm, int item, int zScoreTexts, int virtualChannel, const CString& channelSet,
                            CADODatabase* channelSetDatabase) {
  const auto describe = ChannelModel().itemDescription;
  return describe != nullptr ? describe(algorithm, item, zScoreTexts, virtualChannel, channelSet, channelSetDatabase)
                             : CString();
}

CString NameEEGSite(int site) {
  const auto name = ChannelModel().siteName;
  return name != nullptr ? name(site) : CString();
}

int CountArrayItems(int algorithm) {
  const auto count = ChannelModel().arrayItemCount;
  return count != nullptr ? count(algorithm) : 0;
}

int ReadZScoreChannelSettings(const CString& channelSet, int& form) {
  const auto read = ChannelModel().zScoreSettings;
  // Without an installed function, form keeps the caller's value.
  return read != nullptr ? read(channelSet, form) : -1;
}
