// The report choices kept in the client database's Settings row, shared by
// the session window's report commands and the segment statistics report.
#pragma once

// The section bits of Status (the report options dialog's option bits) and
// the scope, original-size and side-by-side values of the line graphs,
// histograms and SEA graphs.
struct TReportSettings {
  int status = 0;
  short graphScale = 0, trendScale = 0, seaScale = 0;
  short graphOriginalSize = 0, trendOriginalSize = 0, seaOriginalSize = 0;
  short graphSideBySide = 0, trendSideBySide = 0;
  bool operator==(const TReportSettings&) const = default;
};

// False, leaving `settings` as it was, when the table cannot be opened or
// has no row.
bool ReadReportSettings(TReportSettings& settings);
// Stores the choices of a report dialog: bit 0 always from `newBits`, the
// other sections' bits only where `changeMask` has them (the sections the
// dialog offered). The graph and histogram values go with their chosen
// section (a negative scope keeps the stored one), the SEA values when SEA
// or Lissajous graphs were offered. Nothing without a Settings row.
void WriteReportSettings(int changeMask, int newBits, const TReportSettings& values);
