// The screen choice columns that the Settings row of the client database,
// the SessionSettings row of a session settings file and the PresetInfo row
// of a favourite share: a number of screens and five screen file names, for
// open-display sessions (OD) and for review (RR).
#pragma once

#include <array>
#include <vector>

#include "mfc/CString.h"

using TScreenNames = std::array<CString, 5>;

template <class Row>
void ReadODScreens(const Row& row, int& count, TScreenNames& names) {
  count = row.ODScreenNumber;
  names = {row.ODScreen1FileName, row.ODScreen2FileName, row.ODScreen3FileName, row.ODScreen4FileName,
           row.ODScreen5FileName};
}

template <class Row>
void ReadRRScreens(const Row& row, int& count, TScreenNames& names) {
  count = row.RRScreenNumber;
  names = {row.RRScreen1FileName, row.RRScreen2FileName, row.RRScreen3FileName, row.RRScreen4FileName,
           row.RRScreen5FileName};
}

template <class Row>
void WriteODScreens(Row& row, int count, const TScreenNames& names) {
  row.ODScreenNumber = static_cast<decltype(row.ODScreenNumber)>(count);
  row.ODScreen1FileName = names[0];
  row.ODScreen2FileName = names[1];
  row.ODScreen3FileName = names[2];
  row.ODScreen4FileName = names[3];
  row.ODScreen5FileName = names[4];
}

template <class Row>
void WriteRRScreens(Row& row, int count, const TScreenNames& names) {
  row.RRScreenNumber = static_cast<decltype(row.RRScreenNumber)>(count);
  row.RRScreen1FileName = names[0];
  row.RRScreen2FileName = names[1];
  row.RRScreen3FileName = names[2];
  row.RRScreen4FileName = names[3];
  row.RRScreen5FileName = names[4];
}

// The names from the first, the rest emptied.
inline void TakeScreenNames(TScreenNames& names, const std::vector<CString>& chosen) {
  for (size_t i = 0; i < names.size(); ++i) names[i] = i < chosen.size() ? chosen[i] : CString();
}

// The open session's settings file: the data root, "\Clients", the current
// client's and session's folders, "\Settings.dat".
CString CurrentSessionSettingsPath();

struct HWND__;
using HWND = HWND__*;

// The screen choice of the favourite being edited, from the data root's
// "PresetTemp.fvr": its open-display columns (with the channel set) or its
// review ones. Unchanged when the table has no row; false after telling
// the user (text 189 with the path, or the outdated-file report).
bool ReadFavouriteScreens(HWND owner, bool openDisplay, CString& channelSet, int& count, TScreenNames& names);
