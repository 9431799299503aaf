// The last block of a content file read and decoded by a bare side as the
// lists read it: open, seek to the file's end, read, close through POSIX
// calls, the block's tag checked and its texts and date converted with the
// standard library into what the program keeps (UTF-16 texts, a day count).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "datafiles/DataFileTrailers.h"

namespace bare {

// A text of a block: the UTF-16 units up to its terminator.
inline std::u16string BlockText(const TTrailerText& field) {
  return std::u16string(field, std::find(std::begin(field), std::end(field), u'\0'));
}

// A block's date as the program keeps dates: days since 30 December 1899,
// the time of day their fraction; nothing for fields that make no date.
inline std::optional<double> BlockDate(const TTrailerDate& field) {
  using namespace std::chrono;
  const year_month_day date{year{field.wYear}, month{field.wMonth}, day{field.wDay}};
  if (!date.ok() || field.wHour > 23 || field.wMinute > 59 || field.wSecond > 59 || field.wMilliseconds > 999)
    return std::nullopt;
  const double days = (sys_days{date} - sys_days{year{1899} / December / 30}).count();
  const double time =
      ((field.wHour * 60.0 + field.wMinute) * 60.0 + field.wSecond + field.wMilliseconds / 1000.0) / 86400.0;
  // Before the first day the fraction still counts forward within the day.
  return days < 0 ? days - time : days + time;
}

// The information a screen list shows, as the screen's block carries it.
struct ScreenInfo {
  std::u16string description, category, suiteName, channelSet;
  std::optional<double> dateModified;
  int16_t screenType = 0;
  int32_t screenId = 0;
};

// False when the file cannot be read or ends in no screen block.
inline bool ReadScreenInfo(const std::string& path, ScreenInfo& info) {
  TScreenTrailer block{};
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  const bool read = end > off_t(sizeof block) &&
                    ::pread(fd, &block, sizeof block, end - off_t(sizeof block)) == ssize_t(sizeof block);
  ::close(fd);
  if (!read || block.header.dwTag != kScreenTrailerTag || block.header.dwSize != sizeof block) return false;
  info.description = BlockText(block.szDescription);
  info.category = BlockText(block.szCategory);
  info.suiteName = BlockText(block.szSuiteName);
  info.channelSet = BlockText(block.szChannelSet);
  info.dateModified = BlockDate(block.DateModified);
  info.screenType = block.nScreenType;
  info.screenId = block.nScreenID;
  return true;
}

}  // namespace bare
