/*
 * Wraps the linked-in JPEG bytes and their count in a span that owns nothing.
 */
#include "reports/ReportBanner.h"

#include <cstddef>

extern const unsigned char kReportBannerJpeg[];
extern const std::size_t kReportBannerJpegSize;

namespace QZRReports {

std::span<const unsigned char> ReportBanner() { return {kReportBannerJpeg, kReportBannerJpegSize}; }

}  // namespace QZRReports
