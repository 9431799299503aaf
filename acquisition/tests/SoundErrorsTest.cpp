// The sound library's failures as the user sees them.
#include "acquisition/SoundErrors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "sound/FmodTypes.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

TEST(SoundErrors, BoxNamesTheCodeAndWhatWentWrong) {
  // The language library is found in the program folder, which is the
  // folder the program starts in.
  ASSERT_EQ(::chdir(std::filesystem::path(AURELON_LANG_LIBRARY).parent_path().c_str()), 0);
  ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
  g_strAppTitle = _T("Aurelon");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);

  ShowSoundError(FMOD_OK);
  EXPECT_TRUE(responder.Requests().empty());

  ShowSoundError(FMOD_ERR_OUTPUT_INIT);
  ShowSoundError(FMOD_ERR_FILE_NOTFOUND);
  const std::vector<win32::ModalRequest> boxes = responder.Requests();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Error FMOD! (60) " + std::u16string(LoadLangString(6250).GetString()) + u"   ");
  EXPECT_EQ(boxes[1].text, u"Error FMOD! (23) " + win32::FromUtf8(FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND)) + u"   ");
  EXPECT_EQ(boxes[0].caption, u"Aurelon");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
