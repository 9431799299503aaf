/*
 * Filters the recorder's session records and turns those that remain into the texts of a list row.
 */
#include "StoredSessionRow.h"

#include <cstring>
#include <ctime>
#include <string_view>

#include "SessionDuration.h"
#include "mfc/COleDateTime.h"
#include "win32/CodePage.h"

namespace {

constexpr int32_t kBiofeedback = 1;

}  // namespace

std::optional<StoredSessionRow> MakeStoredSessionRow(int index, const OrvoStoredSessionInfo& info) {
  const OrvoSessionHeader& header = info.header;
  if (info.deleted != 0 || header.sessionType != kBiofeedback) return std::nullopt;
  StoredSessionRow row;
  // Sessions left out make a row's position differ from its session index, so the row carries the
  // recorder's own index.
  row.index = index;
  row.start = FormatListStart(header.dateTime);
  // The length is bounded by the field, since an identifier that fills it has no terminator.
  const size_t length = strnlen(header.patientId, sizeof header.patientId);
  row.patient = win32::FromCodePage(std::string_view(header.patientId, length), CP_ACP).c_str();
  row.duration =
      FormatSessionDuration(SessionSeconds(header.sampleRate, header.samplesCountRaw, header.samplesCountRms));
  return row;
}

CString FormatListStart(int32_t seconds) {
  // The recorder counts seconds of its own clock; splitting them as UTC
  // shows that clock's reading whatever this computer's time zone is.
  const time_t time = seconds;
  std::tm parts{};
  gmtime_r(&time, &parts);
  const COleDateTime at(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                        parts.tm_sec);
  CString text;
  // Format takes character pointers for %s, hence GetString; the two temporary strings live until
  // the call has finished.
  text.Format(u"%s, %s", at.Format(VAR_DATEVALUEONLY).GetString(), at.Format(VAR_TIMEVALUEONLY).GetString());
  return text;
}
