// Screen files for the screen diagram's tests, made from the screen
// template in a fresh data root, and the diagram lists read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ReviewDialogTest.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "reports/DescribeInstrument.h"
#include "reports/ScreenDiagram.h"
#include "reports/ScreenInputReaders.h"

namespace diagramtest {

using reviewtest::Text;

struct BoxRow {
  int id, kind;
  std::u16string caption;
  bool operator==(const BoxRow&) const = default;
};
struct LinkRow {
  int target, source, channel;
  std::u16string label;
  bool operator==(const LinkRow&) const = default;
};
inline void PrintTo(const BoxRow& b, std::ostream* os) { *os << "box " << b.id << "/" << b.kind; }
inline void PrintTo(const LinkRow& l, std::ostream* os) { *os << "link " << l.source << "/" << l.channel << "->" << l.target; }

inline std::vector<BoxRow> Boxes() {
  std::vector<BoxRow> rows;
  CPtrList& list = Program().m_listDiagramBoxes;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto* b = static_cast<const QZBoxes*>(list.GetNext(pos));
    rows.push_back({b->id, b->kind, b->caption.GetString()});
  }
  return rows;
}

inline std::vector<LinkRow> Links() {
  std::vector<LinkRow> rows;
  CPtrList& list = Program().m_listDiagramConnections;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto* l = static_cast<const Connections*>(list.GetNext(pos));
    rows.push_back({l->target, l->source, l->sourceIsChannel, l->label.GetString()});
  }
  return rows;
}

// The caption DescribeInstrument gives an instrument box.
inline std::u16string InstrumentCaption(int id) {
  int type = -2;
  CString caption;
  DescribeInstrument(id, type, caption);
  return caption.GetString();
}

class ScreenDiagramFiles : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    FreshScreen();
    Program().m_bDiagramTemplateMode = 0;
  }
  void TearDown() override {
    FreeDiagramLists();
    Program().m_dbDiagramScreen.Close();
    Program().m_bDiagramTemplateMode = 0;
    ReviewDialogTest::TearDown();
  }

  void AddControl(int id, int type) {
    reviewtest::AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
    });
  }
  template <class Record>
  void Add(int id, int type, const std::function<void(Record&)>& fill) {
    AddControl(id, type);
    reviewtest::AddRow<Record>(screen, [&](Record& r) {
      r.ControlID = short(id);
      fill(r);
    });
  }
  // A line graph inhibited by a channel or an instrument.
  void AddInhibitedGraph(int id, int inhibit, bool channel, const char16_t* description) {
    Add<CRecLinegraph>(id, 4, [&](CRecLinegraph& r) {
      r.InhibitByControlID = short(inhibit);
      r.InhibitByChannel = channel;
      r.InhibitBy = description;
    });
  }

  // A new empty screen file of the name in the channel set's screen folder.
  void FreshScreen(const char* name = "Main.scr") {
    FreeDiagramLists();
    boxes.clear();
    screen = reviewtest::CopyTemplate("Screens.emp", sessiontest::DataRoot() / "Screens" / "set" / name);
  }
  // Stamps the screen file as the program writes it.
  void Stamp() { EXPECT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true)); }

  // Reads the screen as the diagram does; keeps the boxes shown.
  bool Read() {
    Stamp();
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    const bool read = ReadScreenConnections(nullptr, screen);
    for (const win32::ModalRequest& request : responder.Requests()) boxes.push_back(request.text);
    return read;
  }
  // Opens the screen for the captions and the dependency query.
  CADODatabase& Open() {
    EXPECT_TRUE(Program().m_dbDiagramScreen.Open(screen));
    return Program().m_dbDiagramScreen;
  }

  CString screen;
};

}  // namespace diagramtest
