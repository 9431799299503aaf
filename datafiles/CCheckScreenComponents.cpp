/*
 * Opens a screen's data file, reads five instrument tables to fill the caller's outputs and, on
 * request, walks the component list to look for the media files on disk. The extension of a file
 * name picks its candidate folders, and the walk ends at the first file found in none of them. The
 * outputs are already set by then, so a false result from the media check still comes with valid
 * outputs.
 */
#include "datafiles/CCheckScreenComponents.h"

#include <vector>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"

namespace {

// The folders, below the data root, where a media file of the extension
// may lie, in the order they are tried.
std::vector<CString> ContentFolders(const CString& extension) {
  // The order matters: withCategories takes the first entries up to its count, so Flash with 4
  // leaves out the last folder and AVI with 5 uses them all.
  const TCHAR* const categories[] = {_T("Counter\\"), _T("Circular\\"), _T("Linear\\"), _T("Binary\\"),
                                     _T("AVI_With_Sound\\")};
  std::vector<CString> folders;
  auto withCategories = [&](const CString& base, int count) {
    folders.push_back(base);
    for (int i = 0; i < count; ++i) folders.push_back(base + categories[i]);
  };
  if (extension == _T("avi")) withCategories(_T("\\AVI\\"), 5);
  if (extension == _T("swf")) withCategories(_T("\\Flash\\"), 4);
  if (extension == _T("pal")) folders = {_T("\\Palette\\")};
  if (extension == _T("mid")) folders = {_T("\\MIDI\\")};
  if (extension == _T("bmp")) folders = {_T("\\Pictures\\"), _T("\\Stims\\")};
  if (extension == _T("jpg")) folders = {_T("\\Pictures\\")};
  if (extension == _T("mp3")) folders = {_T("\\Sounds\\")};
  if (extension == _T("tlt")) folders = {_T("\\Templates\\")};
  if (extension == _T("wav")) folders = {_T("\\Waves\\"), _T("\\Stims\\")};
  if (extension == _T("xml")) folders = {_T("\\Externals\\")};
  // An extension not listed above gives an empty list, which MediaFilesPresent takes as nothing to
  // look for.
  return folders;
}

// ContentFolders compares extensions exactly, hence the lower case: "Logo.BMP" gives "bmp". A name
// without a dot gives an empty text.
CString LowerExtensionOf(const CString& fileName) {
  const int dot = fileName.ReverseFind(_T('.'));
  if (dot < 0) return CString();
  CString extension = fileName.Mid(dot + 1);
  extension.MakeLower();
  return extension;
}

// The warning for a file found in none of its folders. The check runs on
// workers too, so the text is built here and nowhere shared.
void ReportMissing(HWND owner, const CString& fileName, const std::vector<CString>& folders) {
  const CString root = g_strDataRoot;
  CString warning;
  // The number of folders picks the message, and the list must not be empty. The two-folder lists,
  // for bmp and wav, both end in Stims, so that name can be fixed here. Longer lists are named by
  // their base folder alone. Left drops the trailing backslash of a folder.
  if (folders.size() == 1) {
    warning = LoadLangString(189) + root + folders[0] + fileName;
  } else if (folders.size() == 2) {
    warning = FormatMessageText(LoadLangString(2110),
                                {fileName, root + folders[0].Left(folders[0].GetLength() - 1), root + _T("\\Stims")});
  } else {
    warning = FormatMessageText(LoadLangString(251), {fileName, root + folders[0].Left(folders[0].GetLength() - 1)});
  }
  ShowAppMessage(owner, warning, MB_OK | MB_ICONWARNING);
}

// A name with a path in it would be looked up outside its folders: it
// counts as missing.
bool LiesInOneOf(const CString& fileName, const std::vector<CString>& folders) {
  if (!contentcopy::IsPlainName(fileName)) return false;
  for (const CString& folder : folders)
    if (FileExists(g_strDataRoot + folder + fileName)) return true;
  return false;
}

bool IsStimulusKind(short type) { return type == 0 || type == 2; }

// Whether every listed media file lies in one of its folders; the first
// that does not is reported.
bool MediaFilesPresent(HWND owner, CADODatabase& database) {
  CRecComponents components(&database);
  // A component table that cannot be opened fails the check, just as a missing file does.
  if (!CADORecordset::OpenTableChecked(&components, true)) return false;
  for (; !components.IsEOF(); components.MoveNext()) {
    const std::vector<CString> folders = ContentFolders(LowerExtensionOf(components.FileName));
    if (folders.empty()) continue;
    if (!LiesInOneOf(components.FileName, folders)) {
      ReportMissing(owner, components.FileName, folders);
      return false;
    }
  }
  return true;
}

}  // namespace

bool CCheckScreenComponents::Check(HWND owner, const CString& screen, int& movieCount, int& movieKind,
                                   bool& audioCdFeedback, bool& hasDvd, bool& hasStimulus, bool& stimulusFlag,
                                   bool& dvdZoom, bool& hasVideo, bool checkMedia, bool) {
  if (screen.IsEmpty()) return false;
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  // The screen's folder is the channel set's file name without its last four characters, the dot
  // and a three-letter extension: a name of 9 characters keeps 5. A name of four characters or
  // fewer gives an empty folder name.
  const CString folder = channelSet.GetLength() > 4 ? channelSet.Left(channelSet.GetLength() - 4) : CString();
  CADODatabase database;
  if (!OpenDataFile(database, g_strDataRoot + _T("\\Screens\\") + folder + _T("\\") + screen)) return false;
  CRecMovie movies(&database);
  CRecDVDInstrument dvds(&database);
  CRecEPInstrument stimuli(&database);
  CRecFeedback sounds(&database);
  CRecVideoInstrument videos(&database);
  try {
    // All five tables are opened before any output is written, so a failure in one of them leaves
    // the caller's variables as they were.
    for (CADORecordset* table : std::initializer_list<CADORecordset*>{&movies, &dvds, &stimuli, &sounds, &videos})
      table->OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    // The exception is caught by pointer, so this handler has to free it.
    delete error;
    ReportOutdatedDataFile(owner, screen);
    return false;
  }
  bool audioCd = false;
  // One row with a 6 in either field is enough, and the loop stops there.
  for (; !sounds.IsEOF() && !audioCd; sounds.MoveNext()) audioCd = sounds.AudioAbove == 6 || sounds.AudioBelow == 6;
  audioCdFeedback = audioCd;
  hasDvd = !dvds.IsEOF();
  // The field is read only when there is a record, and the first record alone decides. The
  // stimulus flag below follows the same rule.
  dvdZoom = hasDvd && dvds.ZoomActionSource != 0;
  hasStimulus = !stimuli.IsEOF();
  stimulusFlag = hasStimulus && (IsStimulusKind(stimuli.StimTypeA1) || IsStimulusKind(stimuli.StimTypeA2) ||
                                 IsStimulusKind(stimuli.StimTypeB1) || IsStimulusKind(stimuli.StimTypeB2));
  const bool oneMovie = !movies.IsEOF() && movies.GetRecordCount() == 1;
  // The kind is 0 unless there is exactly one movie: a single movie gives 2 when its CameraFlag is
  // 1 and otherwise 1, while two movies give a count of 2 and a kind of 0.
  movieKind = oneMovie ? (movies.CameraFlag == 1 ? 2 : 1) : 0;
  movieCount = static_cast<int>(movies.IsEOF() ? 0 : movies.GetRecordCount());
  hasVideo = !videos.IsEOF();
  if (!checkMedia) return true;
  return MediaFilesPresent(owner, database);
}
