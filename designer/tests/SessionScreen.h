// The main program's side of a designer test: a saved screen opened as the
// session window opens one, on the set "Home Set.chs".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DesignerFixture.h"
#include "datafiles/DataFileCheck.h"
#include "db/CADORecordset.h"
#include "instruments/CScreen.h"
#include "instruments/tests/ScreenSupport.h"

namespace designertest {

// The saved screen as the main program opens it under the name given,
// handed to `look` before it closes again.
inline void OpenInMainProgram(const std::filesystem::path& screen, const std::function<void(CScreen&)>& look,
                              const CString& name = u"Trip.scr") {
  // A frame window deletes itself when its window goes.
  auto& session = *new CTestHost;
  session.channelSetName = u"Home Set.chs";
  session.screenName = name;
  ASSERT_TRUE(session.Create(nullptr, u"Screen"));
  ASSERT_TRUE(OpenDataFile(session.ScreenDatabase(), SuitePath(screen)));
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&session.ScreenInfoRecord(), true));
  ASSERT_TRUE(session.ApplyScreenInfo());
  session.ScreenInfoRecord().Close();
  session.LoadScreenInstruments(false, true);
  look(session);
  session.DeleteAllInstruments();
  session.ScreenDatabase().Close();
  session.DestroyWindow();
}

}  // namespace designertest
