/*
 * Finds out which channels and instruments feed the instruments of a screen file, by reading the
 * table that belongs to each instrument type. The single readers turn a row into a list of Source
 * records through ReadInputRow and pass it to Finish, which has two modes. Without a database it
 * reads the program's diagram screen and fills the box and link lists; with one it answers whether
 * a given instrument is among the sources. ReadScreenConnections opens a file and runs the first
 * mode over its ControlInfo table.
 */
#include "reports/ScreenInputReaders.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/ProgramObjects.h"
#include "instruments/CConnectionInstrument.h"
#include "reports/ScreenDiagram.h"

namespace {

// One source an instrument's row names.
struct Source {
  // A channel number when channel is set, otherwise an instrument's ControlID.
  int number = 0;
  // Recorded in diagram mode.
  bool present = false;
  bool channel = false;
  // Becomes the caption of a channel's box; an instrument's box takes its caption from
  // DescribeInstrument instead.
  CString description;
  // The text on the link from this source to the instrument being read.
  CString label;
  // Compared with the queried instrument in dependency-query mode.
  bool queried = false;
};
using Sources = std::vector<Source>;

// The inhibit of graphs and media: recorded when it names something, and
// compared in a query whatever its channel flag says.
template <class Record>
Source Inhibit(const Record& r) {
  return Source{r.InhibitByControlID, r.InhibitByControlID > 0, r.InhibitByChannel != 0, r.InhibitBy, LoadLangString(1385),
                true};
}

// A media action: present on its action source alone (1 a channel, any
// other non-zero value an instrument); an instrument only in a query.
Source Action(int number, int actionSource, const CString& description, int text) {
  // With number 12, action source 1 draws channel 12 and is ignored by queries, 2 means instrument
  // 12 in both modes, and 0 is neither drawn nor compared.
  return Source{number, actionSource != 0, actionSource == 1, description, LoadLangString(text), actionSource == 2};
}

// An instrument input of a numbered column ("Entrada 3").
Source NumberedInput(int number, int input) {
  CString label;
  label.Format(_T("%s %d"), static_cast<LPCTSTR>(LoadLangString(1110)), input);
  return Source{number, number > 0, false, CString(), label, true};
}

Source Input(int number, int text = 1110) {
  return Source{number, number > 0, false, CString(), LoadLangString(text), true};
}

// Opens the instrument's row of `table` with `Record`, requires exactly one
// row (unless `anyCount`) and turns it into sources; nullopt when the row
// cannot be read.
template <class Record, class Take>
std::optional<Sources> ReadInputRow(CADODatabase& database, const TCHAR* table, short controlId, bool anyCount, Take take) {
  CString query;
  query.Format(_T("SELECT * FROM [%s] WHERE ControlID = %d"), table, static_cast<int>(controlId));
  try {
    Record record(&database);
    record.Open(CADORecordset::openQuery, query, true);
    // No row or several rows count as unreadable. With anyCount an empty result is accepted as
    // well.
    if (!anyCount && record.GetRecordCount() != 1) {
      record.Close();
      return std::nullopt;
    }
    // take reads the record's fields, so it has to run before Close. The empty list and nullopt
    // are different answers: the first says that the instrument has no inputs, the second makes
    // the reader fail.
    Sources sources = record.IsEOF() ? Sources() : take(record);
    record.Close();
    return sources;
  } catch (CADOException* e) {
    // The exception arrives by pointer and must be released with Delete. The caller learns only
    // that the row could not be read.
    e->Delete();
    return std::nullopt;
  }
}

// What every reader does with its sources: records them and the instrument
// (diagram mode), or answers whether one of them is `queried`.
template <class Read>
bool Finish(short controlId, short queried, CADODatabase* database, Read read) {
  // A null database selects diagram mode, for which m_dbDiagramScreen must already be open.
  const std::optional<Sources> sources = read(database ? *database : Program().m_dbDiagramScreen);
  // In diagram mode this false means failure; in a query it cannot be told from "not among the
  // sources".
  if (!sources) return false;
  // Sources that name nothing stay in the list with their number, so queried must be a real
  // ControlID: a query for 0 would match an unused input.
  if (database)
    return std::any_of(sources->begin(), sources->end(),
                       [queried](const Source& s) { return s.queried && s.number == queried; });
  bool any = false;
  for (const Source& s : *sources) {
    if (!s.present) continue;
    // Set even when template mode makes AddBox and AddConnection refuse a channel, so an
    // instrument fed by channels alone still gets its own box there.
    any = true;
    // The source's box is added before the instrument's own. AddBox keeps the kind of the very
    // first box in front, so this order helps decide whether channels or instruments lead the
    // list.
    AddBox(s.number, s.channel ? 1 : 0, s.description);
    AddConnection(controlId, s.number, s.channel ? 1 : 0, s.label);
  }
  // An instrument without a present source gets no box, which keeps unconnected instruments out of
  // the diagram. The reader still answers true.
  if (any) AddBox(controlId, 0, CString());
  return true;
}

template <class Record>
Sources CounterSources(const Record& r) {
  // When only one of the two inputs is set, both go into the list and the unset one is kept out of
  // the diagram by its present flag.
  if (r.InputInstrumentID < 1 && r.ResetInstrumentID < 1) return {};
  return {Input(r.InputInstrumentID), Input(r.ResetInstrumentID, 32808)};
}

template <class Record>
Sources AnimationSources(const Record& r) {
  if (r.InhibitByControlID <= 0 && r.FromCounter == 0) return {};
  // FromCounter tells what ChannelNumber means: 3 a channel, 1 or 2 an instrument that a query can
  // match, and any other non-zero value an instrument that is drawn but not compared.
  return {Inhibit(r), Source{r.ChannelNumber, r.FromCounter != 0, r.FromCounter == 3, r.ChannelDescription, LoadLangString(1110),
                             r.FromCounter == 1 || r.FromCounter == 2}};
}

template <class Record>
Sources InhibitOnly(const Record& r) {
  // The source is returned even when it names nothing; its present flag then keeps it out of the
  // diagram.
  return {Inhibit(r)};
}

template <class Record, size_t N>
Sources NumberedInputs(const Record&, const short (&ids)[N]) {
  Sources sources;
  // Unused columns keep their place, so the label always shows the column's own number: ids 0 and
  // 7 in the first two columns give a single link, labelled 2.
  for (size_t i = 0; i < N; ++i) sources.push_back(NumberedInput(ids[i], static_cast<int>(i) + 1));
  return sources;
}

}  // namespace

bool ReadCounterInputs(short controlId, int type, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    switch (type) {
      case 3: return ReadInputRow<CRecCounter>(db, _T("Counter"), controlId, false, CounterSources<CRecCounter>);
      case 19: return ReadInputRow<CRecTargetCounter>(db, _T("TargetCounter"), controlId, false, CounterSources<CRecTargetCounter>);
    }
    // Every type other than 3 and 19 ends here, so the caller must pass a counter type;
    // ReadInstrument sends 23.
    return ReadInputRow<CRecTimeAboveCounter>(db, _T("TimeAboveCounter"), controlId, false, CounterSources<CRecTimeAboveCounter>);
  });
}

bool ReadGraphInputs(short controlId, int type, short queried, CADODatabase* database) {
  // The return type is written out because the plain nullopt at the end has another type than the
  // other returns, and the compiler could not deduce a common one.
  return Finish(controlId, queried, database, [&](CADODatabase& db) -> std::optional<Sources> {
    switch (type) {
      case 4: return ReadInputRow<CRecLinegraph>(db, _T("Linegraph"), controlId, false, InhibitOnly<CRecLinegraph>);
      case 5: return ReadInputRow<CRecBargraph>(db, _T("Bargraph"), controlId, false, InhibitOnly<CRecBargraph>);
      case 15: return ReadInputRow<CRecGrowingShape>(db, _T("GrowingShape"), controlId, false, InhibitOnly<CRecGrowingShape>);
      case 17: return ReadInputRow<CRecScale>(db, _T("Scale"), controlId, false, InhibitOnly<CRecScale>);
      case 24: return ReadInputRow<CRecPercentage>(db, _T("PercentageInstrument"), controlId, false, InhibitOnly<CRecPercentage>);
      case 25: return ReadInputRow<CRecFilledGraph>(db, _T("FilledGraph"), controlId, false, InhibitOnly<CRecFilledGraph>);
      case 34:
        return ReadInputRow<CRecTemplatedLinegraph>(db, _T("TemplatedLinegraph"), controlId, false, InhibitOnly<CRecTemplatedLinegraph>);
    }
    // A type this reader does not serve names no table to read.
    return std::nullopt;
  });
}

bool ReadAnimationInputs(short controlId, int type, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    // ReadInstrument sends types 7, 8 and 42 here; the last two share the AVIAnimation table.
    if (type == 7)
      return ReadInputRow<CRecPaletteAnimation>(db, _T("PaletteAnimation"), controlId, false, AnimationSources<CRecPaletteAnimation>);
    return ReadInputRow<CRecAVIAnimation>(db, _T("AVIAnimation"), controlId, false, AnimationSources<CRecAVIAnimation>);
  });
}

bool ReadLinkInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecLinkInfo>(db, _T("Link"), controlId, false, [](const CRecLinkInfo& r) {
      // The position in this array becomes the number on the link, so the columns must stay in
      // order.
      const short ids[] = {r.InstrumentIDCh1, r.InstrumentIDCh2, r.InstrumentIDCh3, r.InstrumentIDCh4, r.InstrumentIDCh5};
      return NumberedInputs(r, ids);
    });
  });
}

bool ReadBandInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecBand>(db, _T("Band"), controlId, false, [](const CRecBand& r) {
      const short ids[] = {r.InstrumentIDCh1, r.InstrumentIDCh2, r.InstrumentIDCh3, r.InstrumentIDCh4, r.InstrumentIDCh5,
                           r.InstrumentIDCh6, r.InstrumentIDCh7, r.InstrumentIDCh8, r.InstrumentIDCh9, r.InstrumentIDCh10};
      return NumberedInputs(r, ids);
    });
  });
}

bool ReadSwitchInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecSwitch>(db, _T("Switch"), controlId, false, [](const CRecSwitch& r) {
      // One column serves both kinds of source. FromChannel decides which kind is drawn, and
      // InstrumentName is used as a caption only for a channel.
      return Sources{{r.InstrumentID, r.InstrumentID > 0, r.FromChannel != 0, r.InstrumentName, LoadLangString(1110), true}};
    });
  });
}

bool ReadMovieInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecMovie>(db, _T("Movie"), controlId, false, [](const CRecMovie& r) {
      Sources sources;
      // These label texts run parallel to the record's arrays: index 0 of each belongs to the same
      // action. A further action needs an entry here and a higher loop bound.
      const int texts[] = {1173, 1174, 1175, 1176};
      for (int n = 0; n < 4; ++n) sources.push_back(Action(r.ChannelNumber[n], r.ActionSource[n], r.ChannelDescription[n], texts[n]));
      sources.push_back(Inhibit(r));
      return sources;
    });
  });
}

bool ReadChildInputs(short controlId, int type, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    // Each child has a single input, held in InstrumentID for a bar and in ParentID for the other
    // two. Types other than 21 and 33 fall through to PacerChild; ReadInstrument sends 36.
    switch (type) {
      case 21:
        return ReadInputRow<CRecBarChild>(db, _T("BarChild"), controlId, false, [](const CRecBarChild& r) { return Sources{Input(r.InstrumentID)}; });
      case 33:
        return ReadInputRow<CRecNumericChild>(db, _T("NumericChild"), controlId, false,
                                         [](const CRecNumericChild& r) { return Sources{Input(r.ParentID)}; });
    }
    return ReadInputRow<CRecPacerChild>(db, _T("PacerChild"), controlId, false, [](const CRecPacerChild& r) { return Sources{Input(r.ParentID)}; });
  });
}

bool ReadDVDInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecDVDInstrument>(db, _T("DVD"), controlId, false, [](const CRecDVDInstrument& r) {
      // Each action must be given its own number, action source and description columns, as
      // nothing ties them together but this list. Unused actions are listed too and drop out by
      // their zero action source.
      return Sources{Action(r.ChannelSizeNumber, r.SizeActionSource, r.ChannelSizeDescription, 1069),
                     Action(r.ChannelZoomNumber, r.ZoomActionSource, r.ChannelZoomDescription, 1070),
                     Action(r.ChannelVolumeNumber, r.VolumeActionSource, r.ChannelVolumeDescription, 1071),
                     Action(r.ChannelPlayNumber, r.PlayActionSource, r.ChannelPlayDescription, 1072),
                     Action(r.ChannelBrightnessNumber, r.BrightnessActionSource, r.ChannelBrightnessDescription, 1175),
                     Action(r.ChannelSaturationNumber, r.SaturationActionSource, r.ChannelSaturationDescription, 6278),
                     Inhibit(r)};
    });
  });
}

bool ReadVideoInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    return ReadInputRow<CRecVideoInstrument>(db, _T("Video"), controlId, false, [](const CRecVideoInstrument& r) {
      // Built like the DVD list, with the same label texts for size, volume and play; tunnel
      // vision, blur and pixelation take the place of zoom, brightness and saturation.
      return Sources{Action(r.ChannelSizeNumber, r.SizeActionSource, r.ChannelSizeDescription, 1069),
                     Action(r.ChannelTunnelVisionNumber, r.TunnelVisionActionSource, r.ChannelTunnelVisionDescription, 6292),
                     Action(r.ChannelVolumeNumber, r.VolumeActionSource, r.ChannelVolumeDescription, 1071),
                     Action(r.ChannelPlayNumber, r.PlayActionSource, r.ChannelPlayDescription, 1072),
                     Action(r.ChannelBlurNumber, r.BlurActionSource, r.ChannelBlurDescription, 1174),
                     Action(r.ChannelPixelationNumber, r.PixelationActionSource, r.ChannelPixelationDescription, 6291),
                     Inhibit(r)};
    });
  });
}

bool ReadConnectionInputs(short controlId, short queried, CADODatabase* database) {
  return Finish(controlId, queried, database, [&](CADODatabase& db) {
    // This is the one reader that passes true for anyCount: an instrument without a row here
    // simply has no inputs and does not make the whole screen fail.
    return ReadInputRow<CRecConnection>(db, _T("ConnectionInstrument"), controlId, true, [](const CRecConnection& r) {
      Sources sources;
      // The main program's own reading of the text, so that the diagram
      // shows the targets a session would feed.
      CConnectionInstrument::Entries entries{};
      CConnectionInstrument::ParseInputInstruments(r.InputInstruments, entries);
      for (int slot = 0; slot < CConnectionInstrument::kEntryCount; ++slot) {
        const CConnectionInstrument::Entry& entry = entries[slot];
        // A ControlID of 0 marks a free slot. Skipping it does not renumber the others, since the
        // label uses slot itself, counted from 0.
        if (entry.controlId == 0) continue;
        // Kinds 1 to 3 take texts 6036 to 6038, so kind 2 gives 6035 + 2 = 6037. Another kind
        // gives 0 and leaves the brackets of the label empty.
        const int modeText = entry.kind >= 1 && entry.kind <= 3 ? 6035 + entry.kind : 0;
        CString label;
        label.Format(_T("%s%d (%s)"), static_cast<LPCTSTR>(LoadLangString(6035)), slot,
                     static_cast<LPCTSTR>(modeText ? LoadLangString(modeText) : CString()));
        sources.push_back(Source{entry.controlId, true, false, CString(), label, true});
      }
      return sources;
    });
  });
}

namespace {

// The reader of an instrument type in diagram mode; nullopt for a type
// without one.
std::optional<bool> ReadInstrument(short controlId, int type) {
  // These numbers must agree with the readers' own switches. A type sent to ReadGraphInputs that
  // it does not serve fails the reading, while the counter, animation and child readers would read
  // their last table for it. The queried argument is 0 because a null database leaves it unused.
  switch (type) {
    case 3: case 19: case 23: return ReadCounterInputs(controlId, type, 0, nullptr);
    case 4: case 5: case 15: case 17: case 24: case 25: case 34: return ReadGraphInputs(controlId, type, 0, nullptr);
    case 7: case 8: case 42: return ReadAnimationInputs(controlId, type, 0, nullptr);
    case 11: return ReadLinkInputs(controlId, 0, nullptr);
    case 12: return ReadSwitchInputs(controlId, 0, nullptr);
    case 13: return ReadBandInputs(controlId, 0, nullptr);
    case 14: return ReadMovieInputs(controlId, 0, nullptr);
    case 21: case 33: case 36: return ReadChildInputs(controlId, type, 0, nullptr);
    case 28: return ReadDVDInputs(controlId, 0, nullptr);
    case 30: return ReadConnectionInputs(controlId, 0, nullptr);
    case 41: return ReadVideoInputs(controlId, 0, nullptr);
  }
  return std::nullopt;
}

// Every instrument of the open screen, in table order; false at the first
// that cannot be read.
bool ReadAllInstruments(CADODatabase& screen) {
  try {
    // This table stays open while the readers run their own queries. They take the database from
    // Program().m_dbDiagramScreen and not from the parameter, so screen must be that same object.
    CRecControlInfo controls(&screen);
    controls.OpenTable(CADORecordset::openTable, true);
    for (; !controls.IsEOF(); controls.MoveNext()) {
      // A type without a reader counts as read and is passed over; only a reader's own false ends
      // the loop.
      if (ReadInstrument(controls.ControlID, controls.Type).value_or(true)) continue;
      controls.Close();
      return false;
    }
    controls.Close();
    return true;
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
}

}  // namespace

bool ReadScreenConnections(HWND owner, const CString& screenFile) {
  CADODatabase& screen = Program().m_dbDiagramScreen;
  if (!OpenDataFile(screen, screenFile)) {
    ShowAppMessage(owner, LoadLangString(1044) + screenFile, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The lists are not emptied here, before or after. Records of an earlier screen, and those made
  // before a reading broke off, stay until FreeDiagramLists is called.
  const bool read = ReadAllInstruments(screen);
  // Closed on success and failure alike, so the shared database object is free for the next screen
  // and no longer holds the file when ReportOutdatedDataFile is called for it.
  screen.Close();
  if (!read) ReportOutdatedDataFile(owner, screenFile);
  return read;
}
