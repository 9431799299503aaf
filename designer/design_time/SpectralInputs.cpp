/*
 * Runs the input dialogs of an instrument with two channels and does its template conversion.
 * Group 1 stands for the first input and group 2 for the second, so channel[group - 1] belongs to
 * each group. The Choose functions report the user's answer and leave storing it to the caller,
 * while ConvertForTemplate changes the caller's channels and descriptions directly.
 */
#include "designer/design_time/SpectralInputs.h"

#include <algorithm>

#include "datafiles/ChannelSetPath.h"
#include "datafiles/ChannelSetQueries.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeInput.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

constexpr int kSpectralBecomingTemplate = 1;
constexpr int kSpectralTemplateApplied = 2;
constexpr int kSpectralComputationConnection = 1;
constexpr int kPositiveDirectionText = 1057;
constexpr int kNegativeDirectionText = 1058;
constexpr int kNoCoherenceText = 537;

CString DirectionPrompt(int direction) { return PanelsmithText(direction) + u":\n" + PanelsmithText(164) + u"."; }

}  // namespace

bool SpectralInputs::ChooseFirst(CInstrument& instrument, int kind, int channel, InputChannelChoice& choice) {
  choice = DesignTimeInput::PresetChoice(instrument, channel, false, 0, -1);
  choice.kind = kind;
  choice.prompt = DirectionPrompt(kPositiveDirectionText);
  return instrument.m_screen->ChooseInputChannel(instrument, choice);
}

bool SpectralInputs::ChooseSecond(CInstrument& instrument, int kind, int channel, int referenceOption,
                                  int referenceRate, InputChannelChoice& choice) {
  choice = DesignTimeInput::PresetChoice(instrument, channel, false, 0, -1);
  // The group is changed just for a choice that carries a control id; otherwise the one from
  // PresetChoice stays.
  if (choice.controlId != 0) choice.group = 2;
  choice.kind = kind;
  choice.prompt = DirectionPrompt(kNegativeDirectionText) + u"\n" + PanelsmithText(kNoCoherenceText);
  choice.allowEmpty = true;
  choice.referenceOption = referenceOption;
  choice.referenceRate = referenceRate;
  return instrument.m_screen->ChooseInputChannel(instrument, choice);
}

int SpectralInputs::ChooseComputations(CInstrument& instrument, int kind, bool dropOnCancel, bool& second) {
  CScreen& canvas = *instrument.m_screen;
  second = false;
  // Group 1 is required, so declining it cancels the creation. Declining group 2 below still
  // returns kLoaded, with `second` false.
  if (!canvas.ShowComputations(kind, instrument.m_controlId, 1, false, true, true, -1)) {
    if (dropOnCancel) DesignTimeInput::DiscardInputConnections(instrument);
    return CInstrument::kCreateCancelled;
  }
  second = canvas.ShowComputations(kind, instrument.m_controlId, 2, false, false, true, -1);
  return CInstrument::kLoaded;
}

bool SpectralInputs::ReselectComputations(CInstrument& instrument, int kind, bool firstNeedsRows, bool& twoChannels) {
  CScreen& canvas = *instrument.m_screen;
  bool accepted = false;
  bool two = twoChannels;
  for (int group = 1; group <= 2; ++group) {
    accepted |= canvas.ShowComputations(kind, instrument.m_controlId, group, false, group == 1, true, -1);
    const std::optional<bool> rows = DesignTimeInput::ConnectionsForCommand(instrument, group);
    // The caller's twoChannels is written at the very end, so it is still unchanged on this way
    // out.
    if (!rows) return false;
    // Leaving here keeps `two` at the caller's value, because the line below has not yet run for
    // group 1.
    if (group == 1 && !*rows && firstNeedsRows) break;
    two = group == 2 && *rows;
  }
  // Rows count as well as answers: with twoChannels true, both dialogs declined and no rows in
  // group 2, `two` becomes false and the result is true.
  const bool changed = accepted || two != twoChannels;
  twoChannels = two;
  return changed;
}

int SpectralInputs::ConvertForTemplate(CInstrument& instrument, int (&channel)[2], CString (&description)[2],
                                       bool& converted) {
  converted = false;
  if (ConversionMode != 1) return CInstrument::kLoaded;
  CScreen& canvas = *instrument.m_screen;
  const int state = canvas.GetTemplateState();
  if (state == kSpectralTemplateApplied) {
    // The |= operator does not short-circuit, so group 2 is resolved even when group 1 has already
    // given a channel.
    for (int group = 1; group <= 2; ++group)
      converted |= canvas.ResolveInputConnections(instrument.m_controlId, group, channel[group - 1],
                                                  description[group - 1]);
    return CInstrument::kLoaded;
  }
  if (state != kSpectralBecomingTemplate) return CInstrument::kLoaded;
  for (int group = 1; group <= 2; ++group) {
    const int number = channel[group - 1];
    // A channel whose computation cannot be told is dropped, never the
    // instrument.
    const int algorithm = number > 0 ? GetVirtChannelAlgorithm(canvas.m_hWnd, canvas.GetChannelSetName(), number) : 0;
    // An input without a channel has algorithm 0 and writes no row. With channels {7, 0}, group 1
    // gets a row if channel 7's computation is found, group 2 gets none, and both end up cleared.
    if (algorithm >= 1) {
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, %d, %d, %d)",
                 instrument.m_controlId, group, algorithm, kSpectralComputationConnection);
      try {
        canvas.ScreenDatabase().Execute(sql);
      } catch (CADOException* error) {
        // The exception is caught by pointer, so the handler has to delete it.
        error->Delete();
        return CInstrument::kLoadMissingRow;
      }
    }
    channel[group - 1] = 0;
    description[group - 1].Empty();
  }
  return CInstrument::kLoaded;
}

// Each query fills its own part of the grid, and what cannot be read stays 0. If the second query
// throws, the option and bands from the first are kept.
SpectralInputs::ChannelGrid SpectralInputs::GridOf(CScreen& canvas, int channel) {
  ChannelGrid grid;
  CADODatabase set;
  if (!set.Open(ChannelSetPath(canvas.GetChannelSetName()))) return grid;
  CString sql;
  sql.Format(u"SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d", channel);
  // Both recordsets are declared after the database, so they are destroyed before it.
  CRecAlgSettings settings(&set);
  CRecVirtChan computed(&set);
  try {
    if (settings.Open(CADORecordset::openQuery, sql, true) && !settings.IsEOF()) {
      // A stored option outside the range is pulled to its nearer end: 5 becomes 2.
      grid.option = std::clamp<int>(settings.Option, 0, 2);
      grid.bands = settings.AveragingFactor;
    }
    sql.Format(u"SELECT * FROM VirtualChannels WHERE VChannelNumber = %d", channel);
    if (computed.Open(CADORecordset::openQuery, sql, true) && !computed.IsEOF()) grid.rate = computed.InputSamplingRate;
  } catch (CADOException* error) {
    error->Delete();
  }
  return grid;
}

}  // namespace design
