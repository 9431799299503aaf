#include "designer/design_time/DesignTimeInput.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "db/CADOException.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kNoChannelText = 160;
constexpr int kNewInputGroup = 1;
constexpr int kSelectorAlgorithm = 96;
constexpr int kFirstVirtualChannel = 101;

}  // namespace

int DesignTimeInput::ChooseNewInput(CInstrument& instrument, int computationKind, const std::function<bool()>& choose,
                                    int& channel, CString& description) {
  CScreen& canvas = *instrument.m_screen;
  if (ConversionMode == 1) {
    channel = 0;
    description.Empty();
    return canvas.ShowComputations(computationKind, instrument.m_controlId, kNewInputGroup, true, true, false, -1)
               ? CInstrument::kLoaded
               : CInstrument::kCreateCancelled;
  }
  if (!choose()) return CInstrument::kCreateCancelled;
  instrument.m_name.Format(u"%d: %s", instrument.m_controlId, description.GetString());
  if (channel != 0) return CInstrument::kLoaded;
  canvas.MessageBox(PanelsmithText(kNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
  return CInstrument::kCreateCancelled;
}

int DesignTimeInput::ChooseNewComputation(CInstrument& instrument, int computationKind,
                                          const std::function<bool()>& choose, int& channel, CString& description) {
  CScreen& canvas = *instrument.m_screen;
  if (ConversionMode == 1) {
    channel = 0;
    description.Empty();
    return canvas.ShowComputations(computationKind, instrument.m_controlId, kNewInputGroup, false, true, false, -1)
               ? CInstrument::kLoaded
               : CInstrument::kCreateCancelled;
  }
  if (!choose()) return CInstrument::kCreateCancelled;
  if (channel != 0) return CInstrument::kLoaded;
  canvas.MessageBox(PanelsmithText(kNoChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
  return CInstrument::kCreateCancelled;
}

bool DesignTimeInput::SetComputation(CInstrument& instrument, int computationKind, const std::function<bool()>& choose) {
  CScreen& canvas = *instrument.m_screen;
  const bool editingTemplate = ConversionMode == 1 && canvas.GetTemplateState() != CScreen::kTemplateBeingApplied;
  bool chosen = false;
  if (editingTemplate) {
    chosen = canvas.ShowComputations(computationKind, instrument.m_controlId, kNewInputGroup, false, true, false, -1);
  } else {
    InstrumentBusy busy(instrument);
    chosen = choose();
  }
  if (chosen) instrument.MarkModified();
  return chosen;
}

InputChannelChoice DesignTimeInput::PresetChoice(CInstrument& instrument, int channel, bool arrayItem, int algorithm,
                                                 int item) {
  InputChannelChoice choice;
  choice.channel = channel;
  choice.arrayItem = arrayItem;
  choice.algorithm = algorithm;
  choice.item = item;
  if (ConversionMode == 1 && instrument.m_screen->GetTemplateState() == CScreen::kTemplateBeingApplied) {
    choice.controlId = instrument.m_controlId;
    choice.group = kNewInputGroup;
  }
  return choice;
}

bool DesignTimeInput::ChooseInto(CInstrument& instrument, const InputMembers& input, int channelKind) {
  InputChannelChoice choice = PresetChoice(instrument, input.channel, input.arrayItem, input.algorithm, input.item);
  choice.kind = channelKind;
  if (!instrument.m_screen->ChooseInputChannel(instrument, choice)) return false;
  input.channel = choice.channel;
  input.description = choice.description;
  input.arrayItem = choice.arrayItem;
  input.algorithm = choice.arrayItem ? choice.algorithm : 0;
  input.item = choice.arrayItem ? choice.item : -1;
  const ArrayItems items = ItemsOf(*instrument.m_screen, input.channel, input.algorithm);
  input.effectiveAlgorithm = items.effectiveAlgorithm;
  input.itemCount = items.count;
  return true;
}

DesignTimeInput::ArrayItems DesignTimeInput::ItemsOf(CScreen& screen, int channel, int algorithm) {
  ArrayItems items;
  if (algorithm == 0) return items;
  // The screen reads the channel set only while it loads: a choice made
  // on the canvas asks the set itself.
  items.effectiveAlgorithm =
      algorithm == kSelectorAlgorithm
          ? ::GetVirtChannelInputAlgorithm(screen.m_hWnd, screen.GetChannelSetName(), channel, 1)
          : algorithm;
  items.count = GetArrayItemCount(items.effectiveAlgorithm);
  return items;
}

CString DesignTimeInput::ConnectedToText(int channel, const CString& description) {
  return channel >= kFirstVirtualChannel ? u"* " + description : description;
}

int DesignTimeInput::ConvertForTemplate(CInstrument& instrument, int& channel, CString& description, int group) {
  if (ConversionMode != 1) return CInstrument::kLoaded;
  CScreen& canvas = *instrument.m_screen;
  const int state = canvas.GetTemplateState();
  if (state == CScreen::kTemplateBeingApplied) {
    if (canvas.ResolveInputConnections(instrument.m_controlId, group, channel, description))
      instrument.MarkModified();
    return CInstrument::kLoaded;
  }
  if (state != CScreen::kBecomingTemplate) return CInstrument::kLoaded;
  const Connection connection = ConnectionOf(canvas, channel);
  if (connection.algorithm < 1) return CInstrument::kLoadMissingRow;
  AddConnection(canvas, instrument.m_controlId, group, connection.algorithm, connection.option);
  channel = 0;
  description.Empty();
  instrument.MarkModified();
  return CInstrument::kLoaded;
}

void DesignTimeInput::ConvertComputationForTemplate(CInstrument& instrument, int& channel, CString& description) {
  if (ConversionMode != 1) return;
  CScreen& canvas = *instrument.m_screen;
  const int state = canvas.GetTemplateState();
  if (state == CScreen::kTemplateBeingApplied) {
    if (canvas.ResolveInputConnections(instrument.m_controlId, kNewInputGroup, channel, description))
      instrument.MarkModified();
    return;
  }
  if (state != CScreen::kBecomingTemplate) return;
  const int algorithm = GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), channel);
  if (algorithm > 0) AddConnection(canvas, instrument.m_controlId, kNewInputGroup, algorithm, kComputationOption);
  channel = 0;
  description.Empty();
}

bool DesignTimeInput::ChooseChannelOfKind(CInstrument& instrument, int kind, int& channel, CString& description) {
  InputChannelChoice choice = PresetChoice(instrument, channel, false, 0, -1);
  choice.kind = kind;
  if (!instrument.m_screen->ChooseInputChannel(instrument, choice)) return false;
  channel = choice.channel;
  description = choice.description;
  return true;
}

void DesignTimeInput::AddConnection(CScreen& canvas, int controlId, int group, int algorithm, int option) {
  CString sql;
  sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
             u"VALUES (%d, %d, %d, %d)",
             controlId, group, algorithm, option);
  canvas.ScreenDatabase().Execute(sql);
}

bool DesignTimeInput::HasConnections(CScreen& canvas, int controlId, int group) {
  CString sql;
  sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d", controlId, group);
  CADORecordset rows(&canvas.ScreenDatabase());
  return rows.Open(CADORecordset::openQuery, sql, true) && !rows.IsEOF();
}

std::optional<bool> DesignTimeInput::ConnectionsForCommand(CInstrument& instrument, int group) {
  try {
    return HasConnections(*instrument.m_screen, instrument.m_controlId, group);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(instrument.m_hWnd, g_strDataRoot + u"\\ScrTemp.stl");
    return std::nullopt;
  }
}

void DesignTimeInput::DiscardInputConnections(CInstrument& instrument) {
  CScreen& canvas = *instrument.m_screen;
  try {
    DeleteRowsOf(canvas.ScreenDatabase(), instrument.m_controlId, {u"InputConnections"});
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(canvas.m_hWnd, canvas.ScreenDatabase().GetFileName());
  }
}

void DesignTimeInput::DeleteRowsOf(CADODatabase& screen, int controlId, std::initializer_list<const char16_t*> tables) {
  for (const char16_t* table : tables) {
    CString sql;
    sql.Format(u"DELETE FROM %s WHERE ControlID = %d", table, controlId);
    screen.Execute(sql);
  }
}

DesignTimeInput::Connection DesignTimeInput::ConnectionOf(CScreen& canvas, int channel) {
  constexpr int kHighestPhysicalChannel = 100;
  if (channel >= 1 && channel <= kHighestPhysicalChannel)
    return {canvas.GetSensorTypeOfChannel(channel), kSensorTypeOption};
  return {GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), channel), kComputationOption};
}

}  // namespace design
