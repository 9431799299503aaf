// Descriptions, identifiers and channel sets of content files, and the
// script save dialog.
#include <gtest/gtest.h>

#include <map>

#include "QueryFixtures.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/SessionValues.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

class DataFileQueriesTest : public ContentTest {
 protected:
  // Empties the content folders, so a test finds just the files it made. The current names are
  // cleared because a null file name falls back on them, and one left by an earlier test would
  // change the result.
  void SetUp() override {
    ContentTest::SetUp();
    for (const char* folder : {"Channels", "Scripts", "Presets", "Screens"}) {
      // Removing and then creating gives an empty folder whether or not it was there before.
      fs::remove_all(DataRoot() / folder);
      fs::create_directories(DataRoot() / folder);
    }
    Program().m_strCurrentChannelSetFile.Empty();
    Program().m_strCurrentScriptFile.Empty();
    g_strCurrentFavourite.Empty();
  }
  // The id also goes into the description, so id 42 is described as "Set 42" and one number
  // identifies the file in both queries.
  CString ChannelSet(const char* name, int id, int protocol) {
    CString row;
    row.Format(_T("INSERT INTO SetInfo (SetID, Description, ProtocolID) VALUES (%d, 'Set %d', %d)"), id, id, protocol);
    return MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / name, {row});
  }
  // The channel set is stored just as given, with no check that it exists, so tests can store an
  // empty or misleading name.
  CString Script(const char* name, int id, const TCHAR* channelSet) {
    CString row;
    row.Format(_T("INSERT INTO Protocol (ProtocolID, Description, ChannelSet) VALUES (%d, 'Script %d', '%s')"), id, id,
               channelSet);
    return MakeDatabase("Protocols.emp", DataRoot() / "Scripts" / name, {row});
  }
};

TEST_F(DataFileQueriesTest, IdentifiersOfMissingUnreadableAndOldFiles) {
  // A null name means the current file, and 0 means there is none. A file that exists but cannot
  // be read gives -1 instead, so callers can tell the two apart.
  EXPECT_EQ(GetChannelSetId(nullptr), 0);  // no current channel set
  EXPECT_EQ(GetChannelSetId(_T("none.chs")), 0);
  {
    // Not a database: the data-file check may run its upgrade and tell why
    // that failed; the query itself adds nothing.
    MessageLog log(IDNO);
    // 3000 bytes are more than a whole 1580-byte trailer, so there is a full block to read and
    // reject. The one-byte file below is the opposite case, too short to hold one.
    WriteFile(DataRoot() / "Channels" / "junk.chs", std::string(3000, 'j'));
    EXPECT_EQ(GetChannelSetId(_T("junk.chs")), -1);
  }
  WriteFile(DataRoot() / "Channels" / "tiny.chs", "x");
  EXPECT_EQ(GetChannelSetId(_T("tiny.chs")), -1);

  ChannelSet("old.chs", 42, 4);
  const auto size = fs::file_size(DataRoot() / "Channels" / "old.chs");
  // The file has no trailer yet, so the id comes from its table, and asking for it stamps the
  // file. A query can therefore change the file it reads.
  EXPECT_EQ(GetChannelSetId(_T("old.chs")), 42);
  EXPECT_EQ(fs::file_size(DataRoot() / "Channels" / "old.chs"), size + 1580);  // the block was appended
  Program().m_strCurrentChannelSetFile = _T("old.chs");
  EXPECT_EQ(GetChannelSetId(nullptr), 42);

  Script("calm.prt", 17, _T("old.chs"));
  Program().m_strCurrentScriptFile = _T("calm.prt");
  EXPECT_EQ(GetScriptId(nullptr), 17);
  MakeDatabase("Presets.emp", DataRoot() / "Presets" / "fav.fvr",
               {_T("INSERT INTO PresetInfo (PresetID, Description) VALUES (9, 'Fav')")});
  g_strCurrentFavourite = _T("fav.fvr");
  EXPECT_EQ(GetPresetId(nullptr), 9);
  // A name that is given wins over the current favourite, so a missing file gives 0 and not 9.
  EXPECT_EQ(GetPresetId(_T("other.fvr")), 0);
}

TEST_F(DataFileQueriesTest, ScreensLieInTheFolderOfTheirChannelSet) {
  MakeDatabase("Screens.emp", DataRoot() / "Screens" / "old" / "main.scr",
               {_T("INSERT INTO ScreenInfo (ScreenID, Description, ChannelSet) VALUES (5, 'Main', 'old.chs')")});
  EXPECT_EQ(GetScreenId(_T("old.chs"), _T("main.scr")), 5);
  // The folder is the channel set's name without its extension: "old.chs" leads to Screens/old.
  // For "new.chs" there is no such folder, so the same screen name finds nothing.
  EXPECT_EQ(GetScreenId(_T("new.chs"), _T("main.scr")), 0);
  // Unlike the other identifiers, a null screen name has no current file to fall back on.
  EXPECT_EQ(GetScreenId(_T("old.chs"), nullptr), 0);
  // A channel-set name of four characters or fewer leaves the folder part out.
  MakeDatabase("Screens.emp", DataRoot() / "Screens" / "top.scr",
               {_T("INSERT INTO ScreenInfo (ScreenID, Description) VALUES (6, 'Top')")});
  EXPECT_EQ(GetScreenId(_T(".chs"), _T("top.scr")), 6);

  Program().m_strCurrentChannelSetFile = _T("old.chs");
  // The query takes no channel set, so it finds the folder through the current one. The old text
  // shows that the result is really written.
  CString description = _T("stale");
  EXPECT_TRUE(GetScreenDescription(description, _T("main.scr"), nullptr, true));
  EXPECT_EQ(description, CString(_T("Main")));
}

TEST_F(DataFileQueriesTest, DescriptionsAndTheirFailures) {
  ChannelSet("set.chs", 1, 4);
  Script("calm.prt", 2, _T("set.chs"));
  CString description;
  EXPECT_TRUE(GetChannelSetDescription(description, _T("set.chs"), nullptr, true));
  EXPECT_EQ(description, CString(_T("Set 1")));
  EXPECT_TRUE(GetScriptDescription(description, _T("calm.prt"), nullptr, true));
  EXPECT_EQ(description, CString(_T("Script 2")));

  // With the last argument false the failure shows no message, but the description is still
  // emptied, here from "Script 2".
  EXPECT_FALSE(GetScriptDescription(description, _T("none.prt"), nullptr, false));
  EXPECT_EQ(description, CString());
  // Created only for the last call, so the single text recorded is the one for the missing channel
  // set.
  MessageLog log(IDOK);
  EXPECT_FALSE(GetChannelSetDescription(description, _T("none.chs"), nullptr, true));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(189) + _T("none.chs"));
}

TEST_F(DataFileQueriesTest, ScriptChannelSetAndEncoderProtocol) {
  ChannelSet("set.chs", 1, 4);
  Script("calm.prt", 2, _T("set.chs"));
  Script("bare.prt", 3, _T(""));
  CString channelSet;
  EXPECT_TRUE(GetScriptChannelSet(channelSet, _T("calm.prt"), nullptr, false));
  EXPECT_EQ(channelSet, CString(_T("set.chs")));
  // Takes two steps: the script's row names set.chs, and that file's row holds protocol 4.
  EXPECT_EQ(GetScriptEncoderProtocol(_T("calm.prt"), nullptr), 4);

  MessageLog log(IDOK);
  // 255 stands for no known protocol, whichever of the two steps fails. An empty script name gives
  // it without a message.
  EXPECT_EQ(GetScriptEncoderProtocol(CString(), nullptr), 255);
  EXPECT_TRUE(log.texts.empty());
  EXPECT_FALSE(GetScriptChannelSet(channelSet, CString(), nullptr, false));
  EXPECT_EQ(GetScriptEncoderProtocol(_T("bare.prt"), nullptr), 255);
  EXPECT_EQ(GetScriptEncoderProtocol(_T("none.prt"), nullptr), 255);
  // The three failing calls since the empty check leave just these two texts, in this order.
  const std::vector<CString> expected = {LoadLangString(2556), LoadLangString(6043)};
  EXPECT_EQ(log.texts, expected);
}

// Names come from databases and scripts: one that leads out of its folder
// is read as a file that is not there, and the file it would reach keeps
// its bytes (reading an older file's information stamps it).
TEST_F(DataFileQueriesTest, ANameLeadingOutOfItsFolderIsReadAsAFileNotThere) {
  // The files out here are valid and hold ids other than 0, so a 0 below means that the name was
  // turned away and not that the file was unusable.
  const fs::path other = DataRoot() / "Other";
  fs::create_directories(other);
  MakeDatabase("ChannelSets.emp", other / "set.chs", {_T("INSERT INTO SetInfo (SetID, ProtocolID) VALUES (7, 4)")});
  MakeDatabase("Protocols.emp", other / "calm.prt", {_T("INSERT INTO Protocol (ProtocolID) VALUES (8)")});
  MakeDatabase("Presets.emp", other / "fav.fvr", {_T("INSERT INTO PresetInfo (PresetID) VALUES (9)")});
  MakeDatabase("Screens.emp", DataRoot() / "top.scr", {_T("INSERT INTO ScreenInfo (ScreenID) VALUES (6)")});
  // The script itself lies in its proper folder. Only the channel set stored in its row leads
  // outside, so the name must be checked after it is read as well.
  Script("outside.prt", 3, _T("..\\Other\\set.chs"));
  // Reading one of these files would stamp it and make it larger, so unchanged sizes show that
  // none was opened for its information.
  std::map<fs::path, uintmax_t> sizes;
  for (const fs::path& file : {other / "set.chs", other / "calm.prt", other / "fav.fvr", DataRoot() / "top.scr"})
    sizes[file] = fs::file_size(file);

  EXPECT_EQ(GetChannelSetId(_T("..\\Other\\set.chs")), 0);
  EXPECT_EQ(GetScriptId(_T("../Other/calm.prt")), 0);
  EXPECT_EQ(GetPresetId(_T("..\\Other\\fav.fvr")), 0);
  // Without its last four characters "...chs" leaves "..", which would turn Screens/../top.scr
  // into the top.scr in the data root.
  EXPECT_EQ(GetScreenId(_T("...chs"), _T("top.scr")), 0);  // its folder would be ".."
  EXPECT_EQ(GetScreenId(_T("set.chs"), _T("..\\..\\top.scr")), 0);
  CString channelSet;
  EXPECT_FALSE(GetScriptChannelSet(channelSet, _T("..\\Other\\calm.prt"), nullptr, false));
  EXPECT_EQ(GetScriptEncoderProtocol(_T("outside.prt"), nullptr), 255);
  for (const auto& [file, size] : sizes) EXPECT_EQ(fs::file_size(file), size) << file;
}

class AskScriptFileNameTest : public DataFileQueriesTest {
 protected:
  CString InScripts(const char* name) { return SuitePath(DataRoot() / "Scripts" / name); }
};

TEST_F(AskScriptFileNameTest, ProposedNameIsCleanedAndTheNameCutAtItsFirstDot) {
  ModalScript script;
  // The step runs while the dialog is open, the only time its proposed name and filter can be read
  // and a typed name set.
  script.Add(win32::ModalKind::CommonDialog, [&](const win32::ModalRequest& request) -> INT_PTR {
    CSaveFileDialog* dialog = CSaveFileDialog::Active();
    // Ten characters that are not wanted in the name, the percent sign among them, each become one
    // underscore.
    EXPECT_EQ(dialog->GetInitialFileName(), InScripts("a_b_c_d_e_f_g_h_i_j_k"));
    EXPECT_EQ(dialog->GetDefaultExtension(), CString(_T("prt")));
    EXPECT_EQ(CString(std::u16string_view(request.text)), LoadLangString(764));
    // The length is given because the text would otherwise end at its first character and be
    // empty. The filter needs real null characters between its parts.
    const CString nul(_T("\0"), 1);
    EXPECT_EQ(dialog->GetFilter(), LoadLangString(2034) + _T(" (*.prt)") + nul + _T("*.prt") + nul);
    // Everything from the first dot on is dropped before the extension is added, so "new.v2.prt"
    // becomes "new.prt".
    dialog->SetTypedFileName(_T("new.v2.prt"));
    return IDOK;
  });
  CString name;
  ASSERT_TRUE(AskScriptFileName(name, _T("a\\b/c:d*e?f\"g<h>i%j|k"), nullptr));
  EXPECT_EQ(name, CString(_T("new.prt")));
  // A file dialog can change the working directory, so the call has to leave it where it was.
  EXPECT_EQ(fs::current_path(), AppFolder());
}

TEST_F(AskScriptFileNameTest, ReplacingAnotherScriptDeletesItButNotTheCurrentOne) {
  Script("other.prt", 1, _T(""));
  Script("Current.prt", 2, _T(""));
  // Differs in case from the file on disk, so the comparison with the current script must ignore
  // case.
  Program().m_strCurrentScriptFile = _T("current.prt");
  {
    ModalScript script;
    // No file is called other.x, so the dialog itself has nothing to ask. The name then becomes
    // other.prt, which exists, and the program asks its own question.
    script.Save(_T("other.x")).Box(IDYES);
    CString name;
    ASSERT_TRUE(AskScriptFileName(name, _T("x"), nullptr));
    EXPECT_EQ(name, CString(_T("other.prt")));
    // The old script is already gone when the call returns, before the caller has saved anything.
    EXPECT_FALSE(fs::exists(DataRoot() / "Scripts" / "other.prt"));
    CString question;
    question.Format(LoadLangString(768).GetString(), InScripts("other.prt").GetString());
    EXPECT_EQ(script.BoxTexts(), std::vector<CString>{question});
  }
  {
    // Picking the file itself: the dialog's own question, then the program's.
    ModalScript script;
    script.Save(_T("Current.prt")).Box(IDYES).Box(IDYES);
    CString name;
    ASSERT_TRUE(AskScriptFileName(name, _T("x"), nullptr));
    // Both questions were answered with yes, yet the file stays, because it is the script being
    // saved.
    EXPECT_TRUE(fs::exists(DataRoot() / "Scripts" / "Current.prt"));
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(AskScriptFileNameTest, NoBringsTheDialogBackAndCancelEndsIt) {
  Script("other.prt", 1, _T(""));
  ModalScript script;
  // Typing a taken name and answering no opens the dialog a second time, and cancelling that one
  // ends the loop with false.
  script.Save(_T("other.x")).Box(IDNO).CancelSave();
  CString name;
  EXPECT_FALSE(AskScriptFileName(name, _T("x"), nullptr));
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(fs::exists(DataRoot() / "Scripts" / "other.prt"));
  EXPECT_EQ(fs::current_path(), AppFolder());
}

}  // namespace
