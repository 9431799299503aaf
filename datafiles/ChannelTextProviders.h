// Names that belong to the channel model but that the texts of this folder
// show: the display name of an array algorithm's output item and the 10-20
// name of an electrode site. The channel model is built above this folder
// (it links it), so it hands its functions over when the program starts;
// until then both names are empty.
#pragma once

#include "mfc/CString.h"

class CADODatabase;

using ChannelItemDescriptionFunction = CString (*)(int algorithm, int item, int zScoreTexts, int virtualChannel,
                                                   const CString& channelSet, CADODatabase* channelSetDatabase);
using EEGSiteNameFunction = CString (*)(int site);

struct ChannelTextProviders {
  ChannelItemDescriptionFunction itemDescription = nullptr;
  EEGSiteNameFunction siteName = nullptr;
};

// The functions installed; set once at start, read on the user-interface
// thread.
ChannelTextProviders& ChannelTexts();

CString DescribeChannelItem(int algorithm, int item, int zScoreTexts, int virtualChannel, const CString& channelSet,
                            CADODatabase* channelSetDatabase);
CString NameEEGSite(int site);
