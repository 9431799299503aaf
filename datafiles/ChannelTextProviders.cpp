/*
 * Keeps one set of two function pointers and forwards each name request through it; while a
 * pointer is null the answer is an empty text.
 */
#include "datafiles/ChannelTextProviders.h"

// Built on the first call, so it is ready however early that comes.
ChannelTextProviders& ChannelTexts() {
  static ChannelTextProviders providers;
  return providers;
}

CString DescribeChannelItem(int algorithm, int item, int zScoreTexts, int virtualChannel, const CString& channelSet,
                            CADODatabase* channelSetDatabase) {
  const auto describe = ChannelTexts().itemDescription;
  return describe != nullptr ? describe(algorithm, item, zScoreTexts, virtualChannel, channelSet, channelSetDatabase)
                             : CString();
}

CString NameEEGSite(int site) {
  const auto name = ChannelTexts().siteName;
  return name != nullptr ? name(site) : CString();
}
