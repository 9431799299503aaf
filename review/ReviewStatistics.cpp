#include "review/ReviewStatistics.h"

#include "review/CShowStatistics.h"
#include "review/ISessionWindow.h"

namespace {

INT_PTR RunShowStatistics(CWnd* parent, CStatisticItemList* statisticList, CStatisticItemList** activityLists,
                          bool isScript, bool isReview, int activity, CChannelSet* channelSet) {
  CShowStatistics dialog(parent, statisticList, activityLists, isScript, isReview, static_cast<int16_t>(activity),
                         channelSet);
  return dialog.DoModal();
}

}  // namespace

void RegisterReviewStatistics() { TheActivityStatisticsRunner() = RunShowStatistics; }
