/*
 * Fills and empties the two program-wide lists from which a screen's signal flow is drawn. Boxes
 * are checked for repeats and kept in order, while links are simply appended. In template mode
 * both refuse channels, so that no link points at a channel without a box.
 */
#include "reports/ScreenDiagram.h"

#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "reports/DescribeInstrument.h"

namespace {

constexpr int kFirstVirtualChannel = 100;

// CPtrList holds untyped pointers, so Record must be the type the list was filled with; otherwise
// the wrong destructor runs.
template <class Record>
void EmptyFromTail(CPtrList& list) {
  while (!list.IsEmpty()) delete static_cast<Record*>(list.RemoveTail());
}

CString ChannelCaption(int id, const CString& name) {
  if (name.IsEmpty()) return LoadLangString(1051);
  // Channel 103 named Speed becomes "V 3: Speed", while channel 100 still shows its bare name.
  if (id <= kFirstVirtualChannel) return name;
  CString caption;
  caption.Format(_T("V %d: %s"), id - kFirstVirtualChannel, static_cast<LPCTSTR>(name));
  return caption;
}

}  // namespace

void FreeDiagramLists() {
  EmptyFromTail<Connections>(Program().m_listDiagramConnections);
  EmptyFromTail<QZBoxes>(Program().m_listDiagramBoxes);
}

void AddBox(int id, int kind, const CString& name) {
  ProgramObjects& program = Program();
  if (kind != 0 && program.m_bDiagramTemplateMode) return;
  CPtrList& boxes = program.m_listDiagramBoxes;
  for (POSITION pos = boxes.GetHeadPosition(); pos;) {
    const auto* box = static_cast<const QZBoxes*>(boxes.GetNext(pos));
    // Instrument 5 and channel 5 are two different boxes. The name is not compared, so the first
    // caption stays.
    if (box->id == id && box->kind == kind) return;
  }
  auto* box = new QZBoxes{id, kind, -2, {}};
  if (kind == 0)
    DescribeInstrument(id, box->type, box->caption);
  else
    box->caption = ChannelCaption(id, name);
  // Before the first box of the same kind with a larger id, or before the
  // first box of the other kind when the new one is of the first box's.
  const int firstKind = boxes.IsEmpty() ? kind : static_cast<const QZBoxes*>(boxes.GetHead())->kind;
  for (POSITION pos = boxes.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const auto* other = static_cast<const QZBoxes*>(boxes.GetNext(pos));
    // Take instruments 2 and 7 followed by channel 1. A new instrument 5 goes before 7 by the
    // first test, instrument 9 goes before channel 1 by the second, and channel 4 meets neither
    // and is appended.
    if ((id < other->id && kind == other->kind) || (kind == firstKind && kind != other->kind)) {
      boxes.InsertBefore(here, box);
      return;
    }
  }
  boxes.AddTail(box);
}

void AddConnection(int target, int source, int sourceIsChannel, const CString& label) {
  if (sourceIsChannel != 0 && Program().m_bDiagramTemplateMode) return;
  Program().m_listDiagramConnections.AddTail(new Connections{target, source, sourceIsChannel, label});
}
