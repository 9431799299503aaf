// What the channel model answers for the helpers of this folder: the
// display name of an array algorithm's output item, the 10-20 name of an
// electrode site, the item count of an array algorithm and the Z-score form
// of a channel set. The channel model is built above this folder (it links
// it), so it hands its functions over when the program starts; until then
// names are empty, counts 0 and the Z-score query fails.
#pragma once

#include "mfc/CString.h"

class CADODatabase;

using ChannelItemDescriptionFunction = CString (*)(int algorithm, int item, int zScoreTexts, int virtualChannel,
                                                   const CString& channelSet, CADODatabase* channelSetDatabase);
using EEGSiteNameFunction = CString (*)(int site);
using ArrayItemCountFunction = int (*)(int algorithm);
// 0 on success with the form (1 two-site, 0 four-site) set; the channel
// model's error codes otherwise.
using ZScoreChannelSettingsFunction = int (*)(const CString& channelSet, int& form);

struct ChannelModelServices {
  ChannelItemDescriptionFunction itemDescription = nullptr;
  EEGSiteNameFunction siteName = nullptr;
  ArrayItemCountFunction arrayItemCount = nullptr;
  ZScoreChannelSettingsFunction zScoreSettings = nullptr;
};

// The functions installed; set once at start, read on the user-interface
// thread.
ChannelModelServices& ChannelModel();

CString DescribeChannelItem(int algorithm, int item, int zScoreTexts, int virtualChannel, const CString& channelSet,
                            CADODatabase* channelSetDatabase);
CString NameEEGSite(int site);
int CountArrayItems(int algorithm);
int ReadZScoreChannelSettings(const CString& channelSet, int& form);
