// The reports' banner, "header.jpg": a 2548 x 196 JPEG picture the program
// carries (its resource 8675) and writes beside every HTML page.
#pragma once

#include <span>

namespace QZRReports {

inline constexpr int kReportBannerResource = 8675;
std::span<const unsigned char> ReportBanner();

}  // namespace QZRReports
