// The 50 tables of a screen file (".scr"): the screen, its instruments, the files it uses and one table per kind of instrument.
#pragma once

#include "db/CRecordBase.h"

// Describes the row layout of each table in a screen file as one macro list of columns, and turns
// that list into a record class. A list calls C, or in one table also A, with a column's kind, its
// name and a number; for numeric and flag columns the number is the value a new row starts with.
// The class gives its database connection to CRecordBase and passes the list by name to
// AURELON_RECORD_DECLARE, so a column is spelled out in one place here. Rows of different tables
// belong together through ControlID, which all but three of the lists carry.
#define REC_3D_SPECTRUM_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Double, ZMax, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Byte, Option, 0) \
  C(Double, YMaxVisible, 0) \
  C(Double, YMinVisible, 0) \
  C(Int, Elevation, 0) \
  C(Int, Rotation, 0) \
  C(Int, Zoom, 0) \
  C(Int, HorizOffset, 0) \
  C(Int, VertOffset, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, HideTimeMarker, 0) \
  C(Bool, LargeFont, 0)

// Each column line but the last ends in a backslash, because the preprocessor joins them into one
// macro. Leave one out and the columns after it fall outside the list. Put a // comment on one and
// it swallows the columns below it, since lines are joined before comments are removed. Remarks on
// columns therefore belong above the #define.
class CRec3DSpectrum : public CRecordBase {
 public:
  // There is no way to make the record without naming a connection, and explicit keeps a bare
  // CADODatabase pointer from turning into a record by conversion. ProgramObjects shows the order
  // this needs: the connection is a member declared ahead of the records made on it, so it is
  // constructed before them and destroyed after them.
  explicit CRec3DSpectrum(CADODatabase* database) : CRecordBase(database) {}
  // The list's name stands here without parentheses, so the preprocessor does not expand it yet;
  // AURELON_RECORD_DECLARE supplies the C, Q and A that the columns are run through. The list must
  // be defined above this line and must take three parameters, although none of the lists here
  // uses Q.
  AURELON_RECORD_DECLARE(REC_3D_SPECTRUM_COLUMNS)
};

// A new row is not all zeros: OutputAbove starts set and ArrayItem starts at -1, which keeps a row
// that names no item apart from one that names item 0. Threshold is a flag, while the limits
// themselves are ThresholdValue and, beside the DualThreshold flag, Threshold2Value. Take care not
// to store a limit in the flag because of its shorter name.
#define REC_AVI_ANIMATION_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Byte, FromCounter, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 50) \
  C(Double, ThresholdValue, 0) \
  C(Text, FileName, 0) \
  C(Short, NumberOfFrames, 0) \
  C(Bool, Stretch, 0) \
  C(Bool, Threshold, 0) \
  C(Bool, ToSpeed, 0) \
  C(Bool, Direction, 0) \
  C(Double, ScaleMin, 0) \
  C(Double, ScaleMax, 0) \
  C(Byte, FrameRate, 0) \
  C(Bool, Cycle, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Byte, Mode, 0) \
  C(Short, StartFrame, 0) \
  C(Bool, ShowScale, 0) \
  C(Text, Name, 50) \
  C(Bool, OutputAbove, 1) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Short, PlayType, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, ResetOnInhibit, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Short, Category, 0) \
  C(Byte, ColorChange, 0) \
  C(Int, ColorFeedback, 0) \
  C(Bool, EnableSound, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecAVIAnimation : public CRecordBase {
 public:
  explicit CRecAVIAnimation(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_AVI_ANIMATION_COLUMNS)
};

// Ten instrument slots are written out as separate columns, each with an ID and a name, and exist
// in a row whatever NumberOfTracks holds. The name repeats what the ID already points at, so
// changing an instrument has to write both: for slot 3 that is InstrumentIDCh3 and
// InstrumentNameCh3. Writing only one leaves the row contradicting itself.
#define REC_BAND_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Text, FileName, 0) \
  C(Byte, NumberOfTracks, 0) \
  C(Bool, Loop, 0) \
  C(Short, InstrumentIDCh1, 0) \
  C(Short, InstrumentIDCh2, 0) \
  C(Short, InstrumentIDCh3, 0) \
  C(Short, InstrumentIDCh4, 0) \
  C(Short, InstrumentIDCh5, 0) \
  C(Short, InstrumentIDCh6, 0) \
  C(Short, InstrumentIDCh7, 0) \
  C(Short, InstrumentIDCh8, 0) \
  C(Short, InstrumentIDCh9, 0) \
  C(Short, InstrumentIDCh10, 0) \
  C(Text, InstrumentNameCh1, 50) \
  C(Text, InstrumentNameCh2, 50) \
  C(Text, InstrumentNameCh3, 50) \
  C(Text, InstrumentNameCh4, 50) \
  C(Text, InstrumentNameCh5, 50) \
  C(Text, InstrumentNameCh6, 50) \
  C(Text, InstrumentNameCh7, 50) \
  C(Text, InstrumentNameCh8, 50) \
  C(Text, InstrumentNameCh9, 50) \
  C(Text, InstrumentNameCh10, 50) \
  C(Bool, MuteSound, 0)

class CRecBand : public CRecordBase {
 public:
  explicit CRecBand(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_BAND_COLUMNS)
};

// The link to another instrument is called InstrumentID here, while REC_NUMERIC_CHILD_COLUMNS and
// REC_PACER_CHILD_COLUMNS call theirs ParentID. The row holds colours and display flags but no
// channel, threshold or scale limits, so those cannot be read from this table.
#define REC_BAR_CHILD_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Int, ColorAbove, 0) \
  C(Bool, Horizontal, 0) \
  C(Bool, ShowScale, 0) \
  C(Short, InstrumentID, 0) \
  C(Bool, LargeFont, 0)

class CRecBarChild : public CRecordBase {
 public:
  explicit CRecBarChild(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_BAR_CHILD_COLUMNS)
};

// OutputAbove is a Short here and a Bool in the other lists that have it, so code shared between
// instrument kinds must convert it instead of assuming one type. ShowScale also starts set, unlike
// in the other lists that have that column. DefaultZone2 starts at -1, which keeps an unset zone
// distinct from zone 0.
#define REC_BARGRAPH_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ColorAbove, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Short, OutputAbove, 1) \
  C(Short, ThresholdType, 0) \
  C(Double, LagValue, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Text, Name, 50) \
  C(Byte, ColorChange, 0) \
  C(Double, Period, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, Horizontal, 0) \
  C(Bool, ShowScale, 1) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InvertSignal, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0) \
  C(Bool, ThreeZones, 0) \
  C(Int, Color2, 0) \
  C(Short, DefaultZone2, -1)

class CRecBargraph : public CRecordBase {
 public:
  explicit CRecBargraph(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_BARGRAPH_COLUMNS)
};

// Several columns start with working values instead of zeros, for example BaseFrequency 300,
// TargetFreq 10, SyncPeriod 10 and SymbolSize 5. LowerVolume starts off but LowerVolumeDuration
// already holds 30, so switching the flag on finds a duration in place. AllPhasesData is a Memo,
// which keeps the phases inside this row instead of in a table of their own.
#define REC_BB_PACER_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Int, LineColor, 0) \
  C(Int, SymbolColor, 0) \
  C(Byte, LineWidth, 1) \
  C(Bool, ChannelConnection, 0) \
  C(Byte, SymbolSize, 5) \
  C(Bool, ShowRateValues, 1) \
  C(Double, BaseFrequency, 300) \
  C(Bool, LowerVolume, 0) \
  C(Int, LowerVolumeDuration, 30) \
  C(Int, SyncPeriod, 10) \
  C(Double, TargetFreq, 10) \
  C(Double, SpeedOfChange, 1) \
  C(Memo, AllPhasesData, 0) \
  C(Bool, MuteSound, 0)

class CRecBBPacer : public CRecordBase {
 public:
  explicit CRecBBPacer(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_BB_PACER_COLUMNS)
};

// A row is a file name and nothing more. Without a ControlID it cannot be traced back to the
// instrument that uses the file, so removing an instrument does not tell which of these rows has
// become unnecessary.
#define REC_COMPONENTS_COLUMNS(C, Q, A) \
  C(Text, FileName, 0)

class CRecComponents : public CRecordBase {
 public:
  explicit CRecComponents(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_COMPONENTS_COLUMNS)
};

// InputInstruments is one Text column with no ID columns beside it, unlike the numbered slots of
// REC_BAND_COLUMNS. A change of an instrument's ID or name elsewhere therefore has no separate
// field to update here; the text itself has to be rewritten.
#define REC_CONNECTION_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ConnectionType, 0) \
  C(Text, TargetApplication, 0) \
  C(Text, InputInstruments, 0)

class CRecConnection : public CRecordBase {
 public:
  explicit CRecConnection(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_CONNECTION_COLUMNS)
};

// The place of an instrument is kept as a corner and a size, whereas REC_SCREEN_INFO_COLUMNS keeps
// four edges. Left 10 with Width 200 puts the right edge at 210, so copying a rectangle from one
// form to the other needs that addition or subtraction. Type is a Byte and so has room for values
// 0 to 255.
#define REC_CONTROL_INFO_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Byte, Type, 0) \
  C(Int, Left, 0) \
  C(Int, Top, 0) \
  C(Int, Width, 0) \
  C(Int, Height, 0) \
  C(Text, Name, 50) \
  C(Bool, FromFlashToAVI, 0)

// Holds what instruments of different kinds have in common, while the details are in the table of
// the kind under the same ControlID. An instrument with ControlID 7 thus has a row here and, if it
// is a line graph, one in CRecLinegraph. ProgramObjects makes this record on the same connection
// as six instrument records, so that both halves come from one screen file.
class CRecControlInfo : public CRecordBase {
 public:
  explicit CRecControlInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_CONTROL_INFO_COLUMNS)
};

// The vertical scale has both limits but the horizontal one has only XMax, so its other end is not
// stored. Both vertical limits start at 0, and placing a value as (value - YMin) / (YMax - YMin)
// divides by zero until they are set. With limits 0 and 50, a value of 20 lies at 0.4 of the
// height.
#define REC_CORRELATION_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Double, XMax, 0) \
  C(Bool, LargeFont, 0)

class CRecCorrelation : public CRecordBase {
 public:
  explicit CRecCorrelation(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_CORRELATION_COLUMNS)
};

// Two other instruments are referred to, the input and the one that resets the count, each by ID
// and by name. The columns from ControlID to InversedReset are the same, in the same order, in
// REC_TARGET_COUNTER_COLUMNS and REC_TIME_ABOVE_COUNTER_COLUMNS. A change to this common part
// usually concerns the three lists together.
#define REC_COUNTER_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, InputInstrumentID, 0) \
  C(Text, InputInstrumentName, 50) \
  C(Short, ResetInstrumentID, 0) \
  C(Text, ResetInstrumentName, 50) \
  C(Bool, InversedReset, 0) \
  C(Text, Name, 50) \
  C(Bool, AudioFeedback, 0)

class CRecCounter : public CRecordBase {
 public:
  explicit CRecCounter(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_COUNTER_COLUMNS)
};

// Six properties can be driven: size, zoom, volume, play, brightness and saturation. Each has a
// channel number, a channel description, an action source and a direction flag, but the flags do
// not follow one naming pattern: ShrinkSize, ZoomOut, LowVolume and PausePlay stand beside
// BrightnessAction and SaturationAction. Volume has a high and a low value where four others have
// a step value, and play has neither, so code cannot treat the six alike.
#define REC_DVD_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelSizeNumber, 0) \
  C(Text, ChannelSizeDescription, 50) \
  C(Short, ChannelZoomNumber, 0) \
  C(Text, ChannelZoomDescription, 50) \
  C(Short, ChannelVolumeNumber, 0) \
  C(Text, ChannelVolumeDescription, 50) \
  C(Short, ChannelPlayNumber, 0) \
  C(Text, ChannelPlayDescription, 50) \
  C(Byte, SizeActionSource, 0) \
  C(Byte, ZoomActionSource, 0) \
  C(Byte, VolumeActionSource, 0) \
  C(Byte, PlayActionSource, 0) \
  C(Bool, ShrinkSize, 0) \
  C(Bool, ZoomOut, 0) \
  C(Bool, LowVolume, 0) \
  C(Bool, PausePlay, 0) \
  C(Short, SizeStepValue, 0) \
  C(Short, ZoomStepValue, 0) \
  C(Short, HighVolumeValue, 0) \
  C(Short, LowVolumeValue, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Short, ChannelBrightnessNumber, 0) \
  C(Text, ChannelBrightnessDescription, 50) \
  C(Short, ChannelSaturationNumber, 0) \
  C(Text, ChannelSaturationDescription, 50) \
  C(Byte, BrightnessActionSource, 0) \
  C(Byte, SaturationActionSource, 0) \
  C(Bool, BrightnessAction, 0) \
  C(Bool, SaturationAction, 0) \
  C(Short, BrightnessStepValue, 0) \
  C(Short, SaturationStepValue, 0)

class CRecDVDInstrument : public CRecordBase {
 public:
  explicit CRecDVDInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_DVD_INSTRUMENT_COLUMNS)
};

// The pictures are rows instead of columns, so a stimulus can have as many as needed, with Stim
// and Sequence giving the place of each. ID is a plain Int and not of the Auto kind used by
// REC_INPUT_CONNECTIONS_COLUMNS. A new row therefore starts with ID 0, and a second one stored
// without setting it would carry the same number.
#define REC_EP_GROUP_IMAGES_COLUMNS(C, Q, A) \
  C(Int, ID, 0) \
  C(Short, ControlID, 0) \
  C(Short, Stim, 0) \
  C(Short, Sequence, 0) \
  C(Text, FileName, 0)

class CRecEPGroupImages : public CRecordBase {
 public:
  explicit CRecEPGroupImages(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_EP_GROUP_IMAGES_COLUMNS)
};

// Most columns come in fours with the endings A1, A2, B1 and B2, one for each stimulus, and a
// change to one normally has to be made to its three fellows. Bitmaps put the ending in the middle
// and add a number, as in VisualB1Bitmap2, because each stimulus has two. FocusBitmap,
// DelayPeriod, StimProtocolType and StartWithFullScreen apply to the row as a whole.
#define REC_EP_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Bool, ASame, 0) \
  C(Bool, BSame, 0) \
  C(Byte, StimProtocolType, 0) \
  C(Short, StimTypeA1, 0) \
  C(Short, StimTypeA2, 0) \
  C(Short, StimTypeB1, 0) \
  C(Short, StimTypeB2, 0) \
  C(Byte, VisualStimOptionA1, 0) \
  C(Byte, VisualStimOptionA2, 0) \
  C(Byte, VisualStimOptionB1, 0) \
  C(Byte, VisualStimOptionB2, 0) \
  C(Single, StimDurationA1, 0) \
  C(Single, StimDurationA2, 0) \
  C(Single, StimDurationB1, 0) \
  C(Single, StimDurationB2, 0) \
  C(Single, FrequencyA1, 0) \
  C(Single, FrequencyA2, 0) \
  C(Single, FrequencyB1, 0) \
  C(Single, FrequencyB2, 0) \
  C(Short, NumberOfCyclesA1, 0) \
  C(Short, NumberOfCyclesA2, 0) \
  C(Short, NumberOfCyclesB1, 0) \
  C(Short, NumberOfCyclesB2, 0) \
  C(Text, AudioA1, 50) \
  C(Text, AudioA2, 50) \
  C(Text, AudioB1, 50) \
  C(Text, AudioB2, 50) \
  C(Text, FocusBitmap, 0) \
  C(Text, VisualA1Bitmap1, 0) \
  C(Text, VisualA1Bitmap2, 0) \
  C(Text, VisualA2Bitmap1, 0) \
  C(Text, VisualA2Bitmap2, 0) \
  C(Text, VisualB1Bitmap1, 0) \
  C(Text, VisualB1Bitmap2, 0) \
  C(Text, VisualB2Bitmap1, 0) \
  C(Text, VisualB2Bitmap2, 0) \
  C(Bool, StartWithFullScreen, 0) \
  C(Short, AudioTypeA1, 0) \
  C(Short, AudioTypeA2, 0) \
  C(Short, AudioTypeB1, 0) \
  C(Short, AudioTypeB2, 0) \
  C(Single, ToneFrequencyA1, 0) \
  C(Single, ToneFrequencyA2, 0) \
  C(Single, ToneFrequencyB1, 0) \
  C(Single, ToneFrequencyB2, 0) \
  C(Single, AudioDurationA1, 0) \
  C(Single, AudioDurationA2, 0) \
  C(Single, AudioDurationB1, 0) \
  C(Single, AudioDurationB2, 0) \
  C(Single, AudioFrequencyA1, 0) \
  C(Single, AudioFrequencyA2, 0) \
  C(Single, AudioFrequencyB1, 0) \
  C(Single, AudioFrequencyB2, 0) \
  C(Single, DelayPeriod, 0) \
  C(Byte, VisualStimSelectionA1, 0) \
  C(Byte, VisualStimSelectionA2, 0) \
  C(Byte, VisualStimSelectionB1, 0) \
  C(Byte, VisualStimSelectionB2, 0)

// The stimuli here have two bitmap columns each. Longer picture series belong to
// CRecEPGroupImages, which repeats the ControlID and adds a stimulus number and a sequence.
// Copying or deleting such an instrument therefore has to cover both tables.
class CRecEPInstrument : public CRecordBase {
 public:
  explicit CRecEPInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_EP_INSTRUMENT_COLUMNS)
};

// Nearly every setting exists twice, once ending in Above and once in Below, so that the two sides
// of a threshold can sound different; files add a slot number, as in FileNameAbove3. VolumeMode,
// PlayToEOF and PlayDuration are single and serve both sides. SpeakerOptionAbove and
// SpeakerOptionBelow start at -1, and PlayDuration at 1.
#define REC_FEEDBACK_COLUMNS(C, Q, A) \
  C(Int, ControlID, 0) \
  C(Byte, AudioAbove, 0) \
  C(Byte, AudioBelow, 0) \
  C(Text, FileNameAbove1, 0) \
  C(Text, FileNameAbove2, 0) \
  C(Text, FileNameAbove3, 0) \
  C(Text, FileNameAbove4, 0) \
  C(Text, FileNameAbove5, 0) \
  C(Text, FileNameBelow1, 0) \
  C(Text, FileNameBelow2, 0) \
  C(Text, FileNameBelow3, 0) \
  C(Text, FileNameBelow4, 0) \
  C(Text, FileNameBelow5, 0) \
  C(Byte, PatchAbove, 0) \
  C(Byte, FeedbackModeAbove, 0) \
  C(Byte, LowestToneAbove, 0) \
  C(Byte, HighestToneAbove, 0) \
  C(Byte, PatchBelow, 0) \
  C(Byte, FeedbackModeBelow, 0) \
  C(Byte, LowestToneBelow, 0) \
  C(Byte, HighestToneBelow, 0) \
  C(Bool, LoopAbove, 0) \
  C(Double, LoopIntervalAbove, 0) \
  C(Bool, DependencyAbove, 0) \
  C(Bool, LoopBelow, 0) \
  C(Double, LoopIntervalBelow, 0) \
  C(Bool, DependencyBelow, 0) \
  C(Bool, AlarmModeAbove, 0) \
  C(Bool, AlarmModeBelow, 0) \
  C(Bool, VolumeMode, 0) \
  C(Short, VolumeAbove, 0) \
  C(Short, VolumeBelow, 0) \
  C(Short, TonalityIndexAbove, 0) \
  C(Short, TonalityIndexBelow, 0) \
  C(Short, SpeakerOptionAbove, -1) \
  C(Short, SpeakerOptionBelow, -1) \
  C(Double, BaseFrequencyAbove, 0) \
  C(Double, BaseFrequencyBelow, 0) \
  C(Double, OffsetFrequencyAbove, 0) \
  C(Double, OffsetFrequencyBelow, 0) \
  C(Double, RangeFromThreshAbove, 0) \
  C(Double, RangeFromThreshBelow, 0) \
  C(Short, VolumeAtThreshAbove, 0) \
  C(Short, VolumeAtThreshBelow, 0) \
  C(Short, VolumeAtRangeAbove, 0) \
  C(Short, VolumeAtRangeBelow, 0) \
  C(Bool, ScaleIndependentAbove, 0) \
  C(Bool, ScaleIndependentBelow, 0) \
  C(Bool, PlayToEOF, 0) \
  C(Single, PlayDuration, 1)

// ControlID is an Int in this table and a Short in the others, so comparing it with the ID of an
// instrument mixes two integer types. The instrument's own row has just the AudioFeedback flag;
// the sound settings themselves are here.
class CRecFeedback : public CRecordBase {
 public:
  explicit CRecFeedback(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_FEEDBACK_COLUMNS)
};

// This list resembles REC_LINEGRAPH_COLUMNS but has no LineWidth, no second threshold and no
// TwoPolarity, and some shared columns start differently. OutputAbove is 0 here and 1 there, and
// TemplateWidth is 1 here and 2 there. Code that makes both kinds of row has to set such values
// itself if it wants them equal.
#define REC_FILLED_GRAPH_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ConditionColor, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, OutputAbove, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Text, Name, 50) \
  C(Bool, AutoScaling, 0) \
  C(Bool, Template, 0) \
  C(Text, TemplateName, 50) \
  C(Byte, TemplateWidth, 1) \
  C(Int, TemplateColor, 0) \
  C(Bool, CycleTemplate, 0) \
  C(Bool, Relativity, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, ShowAsTwoLines, 0) \
  C(Bool, AmplitudeRelative, 0) \
  C(Bool, ConstantRange, 0) \
  C(Double, Range, 0) \
  C(Double, RangeIncrement, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecFilledGraph : public CRecordBase {
 public:
  explicit CRecFilledGraph(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_FILLED_GRAPH_COLUMNS)
};

// The threshold has a flag and one or two values, and ThresholdType, LagValue and Period stand
// beside them for a threshold that is not simply fixed. Shape and Direction are Bool, so each of
// them offers exactly two choices; a third would need another column kind. A new row has
// BorderWidth 0 and OutputAbove 0.
#define REC_GROWING_SHAPE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ColorFeedback, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, OutputAbove, 0) \
  C(Short, ThresholdType, 0) \
  C(Double, LagValue, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Text, Name, 50) \
  C(Byte, ColorChange, 0) \
  C(Bool, Shape, 0) \
  C(Int, BorderColor, 0) \
  C(Byte, BorderWidth, 0) \
  C(Bool, ShowScale, 0) \
  C(Double, Period, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Bool, Direction, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecGrowingShape : public CRecordBase {
 public:
  explicit CRecGrowingShape(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_GROWING_SHAPE_COLUMNS)
};

// Eight channels share one row, but the first is numbered differently from the rest. Its columns
// are SignalChannelNumber, SignalChannelDescription and Color, while channel 3 uses
// SignalChannelNumber3, SignalChannelDescription3 and Color3. Line widths and array items do
// number the first one, as Channel1LineWidth and ArrayItem1. A loop over the channels must treat
// channel 1 as a special case for the first three names only.
#define REC_HISTOGRAM_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Short, SignalChannelNumber, 0) \
  C(Text, SignalChannelDescription, 40) \
  C(Short, ControlChannelNumber, 0) \
  C(Text, ControlChannelDescription, 40) \
  C(Double, YMin, 0) \
  C(Double, YMax, 0) \
  C(Double, XMax, 0) \
  C(Bool, ShowOutlines, 0) \
  C(Bool, ShowAs3D, 0) \
  C(Bool, AutoScaling, 0) \
  C(Int, Color2, 0) \
  C(Int, Color3, 0) \
  C(Int, Color4, 0) \
  C(Int, Color5, 0) \
  C(Int, Color6, 0) \
  C(Int, Color7, 0) \
  C(Int, Color8, 0) \
  C(Short, SignalChannelNumber2, 0) \
  C(Short, SignalChannelNumber3, 0) \
  C(Short, SignalChannelNumber4, 0) \
  C(Short, SignalChannelNumber5, 0) \
  C(Short, SignalChannelNumber6, 0) \
  C(Short, SignalChannelNumber7, 0) \
  C(Short, SignalChannelNumber8, 0) \
  C(Text, SignalChannelDescription2, 40) \
  C(Text, SignalChannelDescription3, 40) \
  C(Text, SignalChannelDescription4, 40) \
  C(Text, SignalChannelDescription5, 40) \
  C(Text, SignalChannelDescription6, 40) \
  C(Text, SignalChannelDescription7, 40) \
  C(Text, SignalChannelDescription8, 40) \
  C(Byte, LineGraphType, 0) \
  C(Double, YMin2, 0) \
  C(Double, YMax2, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Byte, Channel1LineWidth, 0) \
  C(Byte, Channel2LineWidth, 0) \
  C(Byte, Channel3LineWidth, 0) \
  C(Byte, Channel4LineWidth, 0) \
  C(Byte, Channel5LineWidth, 0) \
  C(Byte, Channel6LineWidth, 0) \
  C(Byte, Channel7LineWidth, 0) \
  C(Byte, Channel8LineWidth, 0) \
  C(Bool, TwoPolarityY1, 0) \
  C(Bool, TwoPolarityY2, 0) \
  C(Byte, AlgorithmID1, 0) \
  C(Byte, AlgorithmID2, 0) \
  C(Short, ArrayItem1, -1) \
  C(Short, ArrayItem2, -1) \
  C(Short, ArrayItem3, -1) \
  C(Short, ArrayItem4, -1) \
  C(Short, ArrayItem5, -1) \
  C(Short, ArrayItem6, -1) \
  C(Short, ArrayItem7, -1) \
  C(Short, ArrayItem8, -1) \
  C(Bool, LargeFont, 0)

// AlgorithmID1 and AlgorithmID2 are counted per vertical axis and not per channel, as are YMin
// with YMin2 and TwoPolarityY1 with TwoPolarityY2. The ending 2 therefore means the second axis in
// these columns and the second channel in others such as Color2.
class CRecHistogram : public CRecordBase {
 public:
  explicit CRecHistogram(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_HISTOGRAM_COLUMNS)
};

// One accepted source of one input of an instrument in a screen template:
// the instrument (ControlID), its input (GroupNumber 1 or 2), what binds it
// (ConnectionOption 0 any sensor type, 1 one computation, 2 every
// computation of the instrument's kind, 3 the general constants, 4 one
// sensor type) and the algorithm, sensor type or kind it names. A new row
// binds one computation.
#define REC_INPUT_CONNECTIONS_COLUMNS(C, Q, A) \
  C(Auto, RecordID, 0) \
  C(Short, ControlID, 0) \
  C(Short, GroupNumber, 0) \
  C(Short, AlgorithmID, 0) \
  C(Short, ConnectionOption, 1)

// Several rows can belong to one input, since a row names a single accepted source and RecordID
// tells the rows apart. AlgorithmID cannot be read alone: its meaning follows from
// ConnectionOption. With option 1 the number names a computation, with option 4 a sensor type.
// Code that changes the option has to rewrite the number with it.
class CRecInputConnections : public CRecordBase {
 public:
  explicit CRecInputConnections(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_INPUT_CONNECTIONS_COLUMNS)
};

// The second column is itself named Text, the word other lists use for a column kind. That works
// because position decides: the first argument is the kind, here Memo, and the second is the name.
// Swapping them would declare something quite different without looking wrong at a glance.
#define REC_LABEL_INFO_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Memo, Text, 0)

class CRecLabelInfo : public CRecordBase {
 public:
  explicit CRecLabelInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_LABEL_INFO_COLUMNS)
};

// The drawing defaults are visible ones: LineWidth starts at 1, TemplateWidth at 2, and
// TemplateColor is not zero. Range and RangeIncrement start at 0, so setting ConstantRange on a
// new row also needs a Range, as 0 spans nothing. ThickTemplate is a flag kept beside the numeric
// TemplateWidth, and writing one does not alter the other.
#define REC_LINEGRAPH_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ConditionColor, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, OutputAbove, 1) \
  C(Byte, LineWidth, 1) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Bool, Template, 0) \
  C(Text, TemplateName, 0) \
  C(Text, Name, 50) \
  C(Byte, ColorChange, 0) \
  C(Bool, ThickTemplate, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, HighFrequencySignal, 0) \
  C(Bool, AutoScaling, 0) \
  C(Byte, TemplateWidth, 2) \
  C(Int, TemplateColor, 0xFF0080) \
  C(Bool, CycleTemplate, 0) \
  C(Bool, Relativity, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, ShowAsTwoLines, 0) \
  C(Bool, AmplitudeRelative, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Bool, ConstantRange, 0) \
  C(Double, Range, 0) \
  C(Double, RangeIncrement, 0) \
  C(Bool, HideNonSystemEvents, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

// REC_TEMPLATED_LINEGRAPH_COLUMNS uses a subset of these column names for a separate table. A
// column added here does not appear there, so an option meant for both kinds of graph has to be
// added to both lists.
class CRecLinegraph : public CRecordBase {
 public:
  explicit CRecLinegraph(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_LINEGRAPH_COLUMNS)
};

// Five inputs are stored side by side, each with an instrument ID, an instrument name and a flag
// that negates it. The three share a number but not a pattern: input 4 is InstrumentIDCh4,
// InstrumentNameCh4 and InputNot4. Operand is one flag for the whole row, so it offers one way of
// combining the inputs and not a different one for each pair.
#define REC_LINK_INFO_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Text, LinkName, 50) \
  C(Double, Duration, 0) \
  C(Double, StartDelay, 0) \
  C(Double, StopDelay, 0) \
  C(Bool, Operand, 0) \
  C(Short, InstrumentIDCh1, 0) \
  C(Short, InstrumentIDCh2, 0) \
  C(Short, InstrumentIDCh3, 0) \
  C(Short, InstrumentIDCh4, 0) \
  C(Short, InstrumentIDCh5, 0) \
  C(Text, InstrumentNameCh1, 50) \
  C(Text, InstrumentNameCh2, 50) \
  C(Text, InstrumentNameCh3, 50) \
  C(Text, InstrumentNameCh4, 50) \
  C(Text, InstrumentNameCh5, 50) \
  C(Byte, Mode, 0) \
  C(Double, NotResponsive, 0) \
  C(Bool, InputNot1, 0) \
  C(Bool, InputNot2, 0) \
  C(Bool, InputNot3, 0) \
  C(Bool, InputNot4, 0) \
  C(Bool, InputNot5, 0)

class CRecLinkInfo : public CRecordBase {
 public:
  explicit CRecLinkInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_LINK_INFO_COLUMNS)
};

// Two channels are plotted against each other but there is a single ScaleMin and ScaleMax, so both
// directions use the same limits. The limits are far apart in the list and are easily missed when
// one is changed. LineWidth starts at 0 here, unlike the 1 in REC_LINEGRAPH_COLUMNS.
#define REC_LISSAJOUS_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Int, ForeColor, 0) \
  C(Int, ShadowColor, 0) \
  C(Short, Channel1Number, 0) \
  C(Short, Channel2Number, 0) \
  C(Text, Channel1Description, 40) \
  C(Text, Channel2Description, 40) \
  C(Double, ScaleMax, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Byte, LineWidth, 0) \
  C(Double, Period, 0) \
  C(Short, ShadowMode, 0) \
  C(Bool, AutoScaling, 0) \
  C(Single, TimePeriod, 0) \
  C(Double, ScaleMin, 0) \
  C(Short, ConnectionType, 0) \
  C(Bool, LargeFont, 0)

class CRecLissajous : public CRecordBase {
 public:
  explicit CRecLissajous(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_LISSAJOUS_COLUMNS)
};

// The five columns declared with A are parallel arrays of four: position 2 of ChannelNumber,
// ChannelDescription, ActionSource, InversionSource and StepValue describes one and the same
// action. The lengths must stay equal, so a fifth action means changing five lines. For these
// columns the last argument is the number of elements and not a starting value, even where the
// kind is Short or Bool.
#define REC_MOVIE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Bool, CameraFlag, 0) \
  C(Byte, FrameRate, 0) \
  C(Byte, FileSize, 0) \
  C(Text, VideoCompressionFilter, 0) \
  A(Short, ChannelNumber, 4) \
  A(Text, ChannelDescription, 4) \
  A(Byte, ActionSource, 4) \
  A(Bool, InversionSource, 4) \
  A(Single, StepValue, 4) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, InhibitByChannel, 0)

class CRecMovie : public CRecordBase {
 public:
  explicit CRecMovie(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_MOVIE_COLUMNS)
};

// NumberOfSubsets is only a count; the subsets themselves are rows of
// REC_MULTI_BAND_SUBSETS_COLUMNS with the same ControlID. Adding or removing a subset has to
// change the count here and the rows there. The second channel's columns exist whether or not
// TwoChannels is set, so their content is meaningful only together with that flag.
#define REC_MULTI_BAND_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Bool, TwoChannels, 0) \
  C(Bool, Orientation, 0) \
  C(Bool, ShowOutlines, 0) \
  C(Bool, AutoScaling, 0) \
  C(Short, Channel1Number, 0) \
  C(Short, Channel2Number, 0) \
  C(Text, Channel1Description, 40) \
  C(Text, Channel2Description, 40) \
  C(Short, NumberOfBands, 0) \
  C(Short, NumberOfSubsets, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Short, XMaxVisible, 0) \
  C(Short, XMinVisible, 0) \
  C(Bool, HideVerticalScaleNumbers, 0) \
  C(Bool, LargeFont, 0)

class CRecMultiBand : public CRecordBase {
 public:
  explicit CRecMultiBand(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_MULTI_BAND_COLUMNS)
};

// A subset is stored by its top band alone, with no column for the lowest one. Where a subset
// begins therefore has to follow from the one below it, which makes the order by SubsetNumber
// matter: moving the top of subset 1 also moves the start of subset 2. SubsetID is of the Auto
// kind, while SubsetNumber is the place within the instrument.
#define REC_MULTI_BAND_SUBSETS_COLUMNS(C, Q, A) \
  C(Auto, SubsetID, 0) \
  C(Short, ControlID, 0) \
  C(Short, SubsetNumber, 0) \
  C(Short, SubsetTopBand, 0) \
  C(Int, SubsetColor, 0)

class CRecMultiBandSubsets : public CRecordBase {
 public:
  explicit CRecMultiBandSubsets(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_MULTI_BAND_SUBSETS_COLUMNS)
};

// The row has room for eight channels, whatever Y1NumberOfChannels and Y2NumberOfChannels say.
// Numbered columns count different things: ArrayItem1 to ArrayItem8 and HighFrequencySignal1 to
// HighFrequencySignal8 go by channel, while AlgorithmID1, AlgorithmID2, TimePeriod1 and
// TimePeriod2 stop at two because there are two vertical axes. Y1Offset and Y2Offset start at 50,
// not 0.
#define REC_MULTI_LINE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Byte, Y1NumberOfChannels, 0) \
  C(Byte, Y2NumberOfChannels, 0) \
  C(Short, Channel1Number, 0) \
  C(Text, Channel1Description, 40) \
  C(Int, Channel1Color, 0) \
  C(Byte, Channel1LineWidth, 0) \
  C(Short, Channel2Number, 0) \
  C(Text, Channel2Description, 40) \
  C(Int, Channel2Color, 0) \
  C(Byte, Channel2LineWidth, 0) \
  C(Short, Channel3Number, 0) \
  C(Text, Channel3Description, 40) \
  C(Int, Channel3Color, 0) \
  C(Byte, Channel3LineWidth, 0) \
  C(Short, Channel4Number, 0) \
  C(Text, Channel4Description, 40) \
  C(Int, Channel4Color, 0) \
  C(Byte, Channel4LineWidth, 0) \
  C(Short, Channel5Number, 0) \
  C(Text, Channel5Description, 40) \
  C(Int, Channel5Color, 0) \
  C(Byte, Channel5LineWidth, 0) \
  C(Short, Channel6Number, 0) \
  C(Text, Channel6Description, 40) \
  C(Int, Channel6Color, 0) \
  C(Byte, Channel6LineWidth, 0) \
  C(Short, Channel7Number, 0) \
  C(Text, Channel7Description, 40) \
  C(Int, Channel7Color, 0) \
  C(Byte, Channel7LineWidth, 0) \
  C(Short, Channel8Number, 0) \
  C(Text, Channel8Description, 40) \
  C(Int, Channel8Color, 0) \
  C(Byte, Channel8LineWidth, 0) \
  C(Bool, Y2Axis, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Bool, Y1Threshold1, 0) \
  C(Bool, Y1Threshold2, 0) \
  C(Bool, Y2Threshold1, 0) \
  C(Bool, Y2Threshold2, 0) \
  C(Double, Y1Threshold1Value, 0) \
  C(Double, Y1Threshold2Value, 0) \
  C(Double, Y2Threshold1Value, 0) \
  C(Double, Y2Threshold2Value, 0) \
  C(Double, Y1Max, 0) \
  C(Double, Y1Min, 0) \
  C(Double, Y2Max, 0) \
  C(Double, Y2Min, 0) \
  C(Bool, TwoPolarityY1, 0) \
  C(Bool, TwoPolarityY2, 0) \
  C(Bool, HighFrequencySignal1, 0) \
  C(Bool, HighFrequencySignal2, 0) \
  C(Bool, HighFrequencySignal3, 0) \
  C(Bool, HighFrequencySignal4, 0) \
  C(Bool, HighFrequencySignal5, 0) \
  C(Bool, HighFrequencySignal6, 0) \
  C(Bool, HighFrequencySignal7, 0) \
  C(Bool, HighFrequencySignal8, 0) \
  C(Bool, AutoScaling, 0) \
  C(Single, TimePeriod1, 0) \
  C(Single, TimePeriod2, 0) \
  C(Byte, AlgorithmID1, 0) \
  C(Byte, AlgorithmID2, 0) \
  C(Short, ArrayItem1, -1) \
  C(Short, ArrayItem2, -1) \
  C(Short, ArrayItem3, -1) \
  C(Short, ArrayItem4, -1) \
  C(Short, ArrayItem5, -1) \
  C(Short, ArrayItem6, -1) \
  C(Short, ArrayItem7, -1) \
  C(Short, ArrayItem8, -1) \
  C(Bool, HideNonSystemEvents, 0) \
  C(Bool, CustomY1Color, 0) \
  C(Bool, CustomY2Color, 0) \
  C(Bool, CustomXColor, 0) \
  C(Bool, CustomY1Guide1, 0) \
  C(Bool, CustomY1Guide2, 0) \
  C(Bool, CustomY2Guide1, 0) \
  C(Bool, CustomY2Guide2, 0) \
  C(Bool, ShowInReviewY1Guide1, 0) \
  C(Bool, ShowInReviewY1Guide2, 0) \
  C(Bool, ShowInReviewY2Guide1, 0) \
  C(Bool, ShowInReviewY2Guide2, 0) \
  C(Bool, SecondaryThY1Guide1, 0) \
  C(Bool, SecondaryThY1Guide2, 0) \
  C(Bool, SecondaryThY2Guide1, 0) \
  C(Bool, SecondaryThY2Guide2, 0) \
  C(Bool, Y1Guide1CustomColor, 0) \
  C(Bool, Y1Guide2CustomColor, 0) \
  C(Bool, Y2Guide1CustomColor, 0) \
  C(Bool, Y2Guide2CustomColor, 0) \
  C(Int, Y1AxisColor, 0) \
  C(Int, Y2AxisColor, 0) \
  C(Int, XAxisColor, 0) \
  C(Int, Y1Guide1Color, 0) \
  C(Int, Y1Guide2Color, 0) \
  C(Int, Y2Guide1Color, 0) \
  C(Int, Y2Guide2Color, 0) \
  C(Short, Y1Guide1Type, 0) \
  C(Short, Y1Guide2Type, 0) \
  C(Short, Y2Guide1Type, 0) \
  C(Short, Y2Guide2Type, 0) \
  C(Short, Y1Guide1ParentID, 0) \
  C(Short, Y1Guide2ParentID, 0) \
  C(Short, Y2Guide1ParentID, 0) \
  C(Short, Y2Guide2ParentID, 0) \
  C(Text, Y1Guide1ParentName, 50) \
  C(Text, Y1Guide2ParentName, 50) \
  C(Text, Y2Guide1ParentName, 50) \
  C(Text, Y2Guide2ParentName, 50) \
  C(Bool, ScalesToGuideLines, 0) \
  C(Bool, EqualScales, 0) \
  C(Double, Y1Offset, 50) \
  C(Double, Y2Offset, 50) \
  C(Bool, LargeFont, 0)

// The guide columns combine an axis and a guide number, giving four guides: Y1Guide1, Y1Guide2,
// Y2Guide1 and Y2Guide2. Similar names hold different things. For the first guide,
// Y1Guide1CustomColor is a flag and Y1Guide1Color is the colour, so both must be written to change
// it. The matching limits are still named after thresholds, such as Y1Threshold1 and
// Y1Threshold1Value.
class CRecMultiLine : public CRecordBase {
 public:
  explicit CRecMultiLine(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_MULTI_LINE_COLUMNS)
};

// The parent is stored by ID and by description, so the text can be shown without opening the
// parent's row. The price is that renaming the parent has to update ParentDescription here as
// well. There is no channel number, since the value comes by way of the parent.
#define REC_NUMERIC_CHILD_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ParentID, 0) \
  C(Text, ParentDescription, 50)

class CRecNumericChild : public CRecordBase {
 public:
  explicit CRecNumericChild(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_NUMERIC_CHILD_COLUMNS)
};

// Precision starts at 2 and is a Byte, so it cannot be negative and needs no test for that. The
// same holds for AlgorithmID. ArrayItem is a Short, which it has to be to hold its starting value
// of -1.
#define REC_NUMERIC_INFO_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Bool, Counter, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Byte, Precision, 2)

class CRecNumericInfo : public CRecordBase {
 public:
  explicit CRecNumericInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_NUMERIC_INFO_COLUMNS)
};

// StartRate, TargetRate, StepRate and StepDuration start at 0 in a new row, so code that turns a
// rate into the length of a breath must deal with 0 before dividing. There are columns for
// breathing in and for both holds but none for breathing out, so that part has to be worked out
// from the rest. StableBreathing and ShowRateValues start set.
#define REC_PACER_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 0) \
  C(Int, BackgroundColor, 0) \
  C(Int, LineColor, 0) \
  C(Int, SymbolColor, 0) \
  C(Byte, LineWidth, 1) \
  C(Double, StartRate, 0) \
  C(Double, TargetRate, 0) \
  C(Double, StepRate, 0) \
  C(Double, StepDuration, 0) \
  C(Bool, ChannelConnection, 0) \
  C(Bool, StableBreathing, 1) \
  C(Double, HoldInDuration, 0) \
  C(Double, HoldOutDuration, 0) \
  C(Double, InDuration, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, SymbolSize, 5) \
  C(Bool, ShowRateValues, 1) \
  C(Text, Name, 50) \
  C(Bool, MuteSound, 0)

class CRecPacer : public CRecordBase {
 public:
  explicit CRecPacer(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PACER_COLUMNS)
};

// Only the parent's ID is stored, unlike in REC_NUMERIC_CHILD_COLUMNS, which also keeps a
// description. To show which pacer a row belongs to, its name has to be looked up through
// ParentID.
#define REC_PACER_CHILD_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ParentID, 0)

class CRecPacerChild : public CRecordBase {
 public:
  explicit CRecPacerChild(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PACER_CHILD_COLUMNS)
};

// Most columns match REC_AVI_ANIMATION_COLUMNS by name, but the picture part does not. ColorRate
// and StartIndex take the place of FrameRate and StartFrame, KeepRatio is added, and there is no
// NumberOfFrames, Category or EnableSound. Code shared by the two animations has to keep to the
// common names.
#define REC_PALETTE_ANIMATION_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Byte, FromCounter, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 50) \
  C(Double, ThresholdValue, 0) \
  C(Text, FileName, 0) \
  C(Bool, Stretch, 0) \
  C(Bool, KeepRatio, 0) \
  C(Bool, Threshold, 0) \
  C(Bool, ToSpeed, 0) \
  C(Bool, Direction, 0) \
  C(Double, ScaleMin, 0) \
  C(Double, ScaleMax, 0) \
  C(Byte, ColorRate, 0) \
  C(Bool, Cycle, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Byte, Mode, 0) \
  C(Short, StartIndex, 0) \
  C(Bool, ShowScale, 0) \
  C(Text, Name, 50) \
  C(Bool, OutputAbove, 1) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Short, PlayType, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, ResetOnInhibit, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Byte, ColorChange, 0) \
  C(Int, ColorFeedback, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecPaletteAnimation : public CRecordBase {
 public:
  explicit CRecPaletteAnimation(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PALETTE_ANIMATION_COLUMNS)
};

// There is a ThresholdValue but neither a Threshold flag nor a second threshold, so code that
// first asks whether the threshold is on cannot be reused for this table. CalculationType and
// OriginalCalculationType are separate columns, and writing one leaves the other as it was. Align
// starts at 2, which makes it one of the few columns here whose new value is neither 0, 1 nor -1.
#define REC_PERCENTAGE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ColorAbove, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, OutputAbove, 0) \
  C(Short, CalculationType, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Text, Name, 50) \
  C(Byte, ColorChange, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, ShowScale, 0) \
  C(Double, TargetValue, 0) \
  C(Double, BaseThresholdValue, 0) \
  C(Double, DeltaThresholdValue, 0) \
  C(Double, Period, 0) \
  C(Short, NumberOfLevels, 0) \
  C(Short, ThresholdMovement, 0) \
  C(Double, SlidingWindow, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Short, OriginalCalculationType, 0) \
  C(Bool, Horizontal, 0) \
  C(Bool, InvertSignal, 0) \
  C(Short, Align, 2) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecPercentage : public CRecordBase {
 public:
  explicit CRecPercentage(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PERCENTAGE_COLUMNS)
};

// YMin, YMax and XMax start at 0, so a new row has an empty scale until limits are set. As in
// REC_CORRELATION_COLUMNS, no lower limit is stored for the horizontal axis. GraphType is a Byte
// and can grow to more forms, while ShowOutlines and ShowAs3D remain separate flags beside it.
#define REC_PERIODIC_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Int, GridColor, 0) \
  C(Byte, LineWidth, 1) \
  C(Byte, GraphType, 0) \
  C(Double, YMin, 0) \
  C(Double, YMax, 0) \
  C(Double, XMax, 0) \
  C(Bool, ShowOutlines, 0) \
  C(Bool, ShowAs3D, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, Grid, 0) \
  C(Bool, LargeFont, 0)

class CRecPeriodicInstrument : public CRecordBase {
 public:
  explicit CRecPeriodicInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PERIODIC_INSTRUMENT_COLUMNS)
};

// Stretch and KeepRatio are independent columns, so four combinations can be stored, including
// KeepRatio without Stretch. Picture is a Text and not the image data, so the row depends on the
// picture being found by what that text says.
#define REC_PICTURE_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Text, Picture, 0) \
  C(Bool, Stretch, 0) \
  C(Bool, KeepRatio, 0) \
  C(Int, BackgroundColor, 0)

class CRecPictureInstrument : public CRecordBase {
 public:
  explicit CRecPictureInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PICTURE_INSTRUMENT_COLUMNS)
};

// The ControlID is the whole row, so the table records just that such an instrument exists. Its
// place, size and name are in CRecControlInfo under the same ID.
#define REC_PROMPT_INFO_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0)

class CRecPromptInfo : public CRecordBase {
 public:
  explicit CRecPromptInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PROMPT_INFO_COLUMNS)
};

// The limits are called Max and Min here, not YMax and YMin, since the scale can also lie
// horizontally. The capitals matter: the Windows headers may define min and max as macros, and
// lower-case names in the list could be caught by them. Code written for the bar graph cannot be
// reused by column name alone.
#define REC_SCALE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Int, ColorAbove, 0) \
  C(Double, Max, 0) \
  C(Double, Min, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, OutputAbove, 0) \
  C(Short, ThresholdType, 0) \
  C(Double, LagValue, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Text, Name, 50) \
  C(Byte, ColorChange, 0) \
  C(Bool, Horizontal, 0) \
  C(Double, Period, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, -1) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecScale : public CRecordBase {
 public:
  explicit CRecScale(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SCALE_COLUMNS)
};

// The edges are listed as Left, Top, Bottom, Right, while a Windows RECT runs left, top, right,
// bottom. Filling a RECT by position from this order would swap the last two, so go by name.
// DefaultTimeFrame starts at 5 and DefaultGraphMode is set, which gives a new screen usable
// defaults for the instruments placed on it.
#define REC_SCREEN_INFO_COLUMNS(C, Q, A) \
  C(Key, ScreenID, 0) \
  C(Text, ChannelSet, 0) \
  C(Text, Description, 0) \
  C(Bool, BackgroundType, 0) \
  C(Int, BackgroundColor, 0) \
  C(Byte, DisplayMode, 0) \
  C(Text, Picture, 0) \
  C(Int, Left, 0) \
  C(Int, Top, 0) \
  C(Int, Bottom, 0) \
  C(Int, Right, 0) \
  C(Short, MaxControlID, 0) \
  C(Byte, MIDIToneChannels, 0) \
  C(Text, Category, 0) \
  C(Int, DefaultInstrumentBgrColor, 0) \
  C(Short, DefaultTimeFrame, 5) \
  C(Bool, DefaultGraphMode, 1) \
  C(Date, DateModified, 0) \
  C(Short, ScreenType, 0) \
  C(Short, ReviewTimeFrame, 0) \
  C(Short, Monitors, 0) \
  C(Bool, DualMonitor, 0) \
  C(Text, SuiteName, 50)

class CRecScreenInfo : public CRecordBase {
 public:
  // Unlike the other records here, this one makes its creator decide whether the key, ScreenID, is
  // left out when a row is stored. There is no default value, so the choice cannot be forgotten.
  // Passing true leaves the key to the database, as ProgramObjects does for its numbered records;
  // passing false stores the ScreenID that the record holds.
  CRecScreenInfo(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_SCREEN_INFO_COLUMNS)
};

// Eight channels are stored, and the first one has no number: ChannelNumber, ChannelDescription,
// ForeColor and LineWidth belong to channel 1, ChannelNumber2, ForeColor2 and so on to channel 2.
// The limits are numbered in another way, YMax against Y2Max, and there the 2 stands for the
// second scale. ShadowColor and ShadowMode exist once for the whole instrument.
#define REC_SEA_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Int, ForeColor, 0) \
  C(Int, ShadowColor, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Byte, LineWidth, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, HighFrequencySignal, 0) \
  C(Short, ShadowMode, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, TwoPolarity2, 0) \
  C(Double, Y2Max, 0) \
  C(Double, Y2Min, 0) \
  C(Int, ForeColor2, 0) \
  C(Int, ForeColor3, 0) \
  C(Int, ForeColor4, 0) \
  C(Int, ForeColor5, 0) \
  C(Int, ForeColor6, 0) \
  C(Int, ForeColor7, 0) \
  C(Int, ForeColor8, 0) \
  C(Byte, LineWidth2, 0) \
  C(Byte, LineWidth3, 0) \
  C(Byte, LineWidth4, 0) \
  C(Byte, LineWidth5, 0) \
  C(Byte, LineWidth6, 0) \
  C(Byte, LineWidth7, 0) \
  C(Byte, LineWidth8, 0) \
  C(Short, ChannelNumber2, 0) \
  C(Short, ChannelNumber3, 0) \
  C(Short, ChannelNumber4, 0) \
  C(Short, ChannelNumber5, 0) \
  C(Short, ChannelNumber6, 0) \
  C(Short, ChannelNumber7, 0) \
  C(Short, ChannelNumber8, 0) \
  C(Text, ChannelDescription2, 40) \
  C(Text, ChannelDescription3, 40) \
  C(Text, ChannelDescription4, 40) \
  C(Text, ChannelDescription5, 40) \
  C(Text, ChannelDescription6, 40) \
  C(Text, ChannelDescription7, 40) \
  C(Text, ChannelDescription8, 40) \
  C(Bool, LargeFont, 0)

class CRecSEAInstrument : public CRecordBase {
 public:
  explicit CRecSEAInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SEA_INSTRUMENT_COLUMNS)
};

// The columns beginning with Logfon correspond to fields of the Windows LOGFONT structure.
// LogfonHeight has to stay a signed Int because Windows uses a negative height to mean character
// height instead of cell height. Height, width and weight of 0, as in a new row, ask Windows for
// its defaults. A face name must fit in 32 characters with its terminator when it is put back into
// the structure.
#define REC_SETTINGS_INSTR_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, SettingsType, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Int, ForeColor, 0) \
  C(Int, LogfonHeight, 0) \
  C(Int, LogfonWidth, 0) \
  C(Int, LogfonWeight, 0) \
  C(Byte, LogfonItalic, 0) \
  C(Text, LogfonFaceName, 0) \
  C(Byte, LogfonCharSet, 0) \
  C(Bool, HideDescription, 0)

class CRecSettingsInstr : public CRecordBase {
 public:
  explicit CRecSettingsInstr(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SETTINGS_INSTR_COLUMNS)
};

// RecordID identifies the row, so ControlID need not be unique and one instrument can have more
// than one signal used as a threshold. The signal is given by channel number, algorithm and
// description together, and replacing it means writing the three of them.
#define REC_SIGNAL_AS_THRESHOLD_COLUMNS(C, Q, A) \
  C(Auto, RecordID, 0) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Short, AlgorithmID, 0) \
  C(Text, ChannelDescription, 40)

class CRecSignalAsThreshold : public CRecordBase {
 public:
  explicit CRecSignalAsThreshold(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SIGNAL_AS_THRESHOLD_COLUMNS)
};

// Twelve bands have a colour and a top each, and the columns exist whatever NumberOfBands says. No
// bottom is stored, so a band's lower edge has to be taken from its neighbour or from the scale.
// XMin and XMax are kept apart from XMinVisible and XMaxVisible, so the part in view can be
// narrowed without losing the full range.
#define REC_SPECTRUM_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Bool, TwoChannels, 0) \
  C(Bool, Orientation, 0) \
  C(Short, Channel1Number, 0) \
  C(Short, Channel2Number, 0) \
  C(Text, Channel1Description, 40) \
  C(Text, Channel2Description, 40) \
  C(Byte, NumberOfBands, 0) \
  C(Int, BandColor1, 0) \
  C(Int, BandColor2, 0) \
  C(Int, BandColor3, 0) \
  C(Int, BandColor4, 0) \
  C(Int, BandColor5, 0) \
  C(Int, BandColor6, 0) \
  C(Int, BandColor7, 0) \
  C(Int, BandColor8, 0) \
  C(Int, BandColor9, 0) \
  C(Int, BandColor10, 0) \
  C(Int, BandColor11, 0) \
  C(Int, BandColor12, 0) \
  C(Double, BandTop1, 0) \
  C(Double, BandTop2, 0) \
  C(Double, BandTop3, 0) \
  C(Double, BandTop4, 0) \
  C(Double, BandTop5, 0) \
  C(Double, BandTop6, 0) \
  C(Double, BandTop7, 0) \
  C(Double, BandTop8, 0) \
  C(Double, BandTop9, 0) \
  C(Double, BandTop10, 0) \
  C(Double, BandTop11, 0) \
  C(Double, BandTop12, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Double, XMax, 0) \
  C(Double, XMin, 0) \
  C(Bool, Template, 0) \
  C(Bool, Symmetrical, 0) \
  C(Text, PositiveTemplateName, 0) \
  C(Text, NegativeTemplateName, 0) \
  C(Int, PeakFrequencyColor, 0) \
  C(Int, MedianFrequencyColor, 0) \
  C(Byte, Mode, 0) \
  C(Byte, ColorChange, 0) \
  C(Byte, Option, 0) \
  C(Bool, ShowOutlines, 0) \
  C(Double, XMaxVisible, 0) \
  C(Double, XMinVisible, 0) \
  C(Bool, AutoScaling, 0) \
  C(Byte, TemplateWidth, 1) \
  C(Int, TemplateColor, 0) \
  C(Bool, LargeFont, 0)

class CRecSpectrum : public CRecordBase {
 public:
  explicit CRecSpectrum(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SPECTRUM_COLUMNS)
};

// This table has no ControlID; a row is told apart by InputNumber. Ten index columns are present
// whatever VoiceCount holds. With a count of 3 the columns Index4 to Index10 still exist and hold
// 0 unless set, so a reader must go by the count, because 0 alone does not show that a slot is
// unused.
#define REC_SPLITTED_VOICES_COLUMNS(C, Q, A) \
  C(Short, InputNumber, 0) \
  C(Short, VoiceCount, 0) \
  C(Short, Index1, 0) \
  C(Short, Index2, 0) \
  C(Short, Index3, 0) \
  C(Short, Index4, 0) \
  C(Short, Index5, 0) \
  C(Short, Index6, 0) \
  C(Short, Index7, 0) \
  C(Short, Index8, 0) \
  C(Short, Index9, 0) \
  C(Short, Index10, 0)

class CRecSplittedVoices : public CRecordBase {
 public:
  explicit CRecSplittedVoices(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SPLITTED_VOICES_COLUMNS)
};

// Three ranges are kept: amplitude, frequency and signal, and frequency has a second pair for the
// visible part. The visible pair has to be set along with the full one, since both start at 0. The
// two line widths are Short here, whereas the other lists use Byte for widths, so copying a width
// between tables changes its type.
#define REC_STFT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, BackgroundColor, 0) \
  C(Int, SignalColor, 0) \
  C(Int, FrequencyColor, 0) \
  C(Int, GridColor, 0) \
  C(Double, AmplitudeMax, 0) \
  C(Double, AmplitudeMin, 0) \
  C(Double, FrequencyMax, 0) \
  C(Double, FrequencyMin, 0) \
  C(Double, VisibleFrequencyMax, 0) \
  C(Double, VisibleFrequencyMin, 0) \
  C(Double, SignalMax, 0) \
  C(Double, SignalMin, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, Grid, 0) \
  C(Bool, AutoScaling, 0) \
  C(Short, FrequencyLineWidth, 0) \
  C(Short, SignalLineWidth, 0) \
  C(Byte, Option, 0) \
  C(Bool, LargeFont, 0)

class CRecSTFT : public CRecordBase {
 public:
  explicit CRecSTFT(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_STFT_COLUMNS)
};

// NormalPosition is a Bool, so a switch has exactly two positions. FromChannel sits beside
// InstrumentID and InstrumentName and tells which sort of source the row is about, so it should be
// read before the ID is looked up as an instrument.
#define REC_SWITCH_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Byte, SwitchNumber, 0) \
  C(Bool, NormalPosition, 0) \
  C(Short, InstrumentID, 0) \
  C(Text, InstrumentName, 50) \
  C(Bool, FromChannel, 0)

class CRecSwitch : public CRecordBase {
 public:
  explicit CRecSwitch(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SWITCH_COLUMNS)
};

// This adds a target to the common counter columns: TargetValue is the number, and ShowTarget only
// decides whether it is shown. TargetValue starts at 0, which a fresh count already equals, so a
// comparison with the target has to consider a row whose target has not been set.
#define REC_TARGET_COUNTER_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, InputInstrumentID, 0) \
  C(Text, InputInstrumentName, 50) \
  C(Short, ResetInstrumentID, 0) \
  C(Text, ResetInstrumentName, 50) \
  C(Bool, InversedReset, 0) \
  C(Text, Name, 50) \
  C(Bool, ShowTarget, 0) \
  C(Short, TargetValue, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Int, FeedbackColor, 0) \
  C(Bool, MuteSound, 0)

class CRecTargetCounter : public CRecordBase {
 public:
  explicit CRecTargetCounter(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_TARGET_COUNTER_COLUMNS)
};

// Several starting values differ from those of the plain line graph: LineWidth and TemplateWidth
// are 0, OutputAbove is 0 and ArrayItem is 0 instead of -1. A row converted from one kind to the
// other should carry its values over explicitly and not rely on the defaults. Columns such as
// HighFrequencySignal, ShowAsTwoLines and HideNonSystemEvents have no counterpart here and are
// lost in such a conversion.
#define REC_TEMPLATED_LINEGRAPH_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Int, Color, 0) \
  C(Bool, Threshold, 0) \
  C(Double, ThresholdValue, 0) \
  C(Bool, OutputAbove, 0) \
  C(Int, ConditionColor, 0) \
  C(Double, YMax, 0) \
  C(Double, YMin, 0) \
  C(Text, Name, 50) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Bool, InhibitByChannel, 0) \
  C(Byte, LineWidth, 0) \
  C(Bool, Grid, 0) \
  C(Int, GridColor, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Byte, ColorChange, 0) \
  C(Bool, TwoPolarity, 0) \
  C(Bool, AutoScaling, 0) \
  C(Bool, Template, 0) \
  C(Text, TemplateName, 50) \
  C(Byte, TemplateWidth, 0) \
  C(Int, TemplateColor, 0) \
  C(Bool, CycleTemplate, 0) \
  C(Bool, Relativity, 0) \
  C(Bool, AmplitudeRelative, 0) \
  C(Single, TimePeriod, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, ArrayItem, 0) \
  C(Bool, ShowInFL, 0) \
  C(Bool, DualThreshold, 0) \
  C(Double, Threshold2Value, 0) \
  C(Bool, ConstantRange, 0) \
  C(Double, Range, 0) \
  C(Double, RangeIncrement, 0) \
  C(Bool, MuteSound, 0) \
  C(Bool, LargeFont, 0)

class CRecTemplatedLinegraph : public CRecordBase {
 public:
  explicit CRecTemplatedLinegraph(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_TEMPLATED_LINEGRAPH_COLUMNS)
};

// Holds just the look of a text: font, colours and alignment. The wording is kept apart from it,
// in a Memo such as the one in REC_LABEL_INFO_COLUMNS. Align is an Int starting at 0, whereas the
// column of that name in REC_PERCENTAGE_COLUMNS is a Short starting at 2.
#define REC_TEXT_INSTR_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Int, ForeColor, 0) \
  C(Int, LogfonHeight, 0) \
  C(Int, LogfonWidth, 0) \
  C(Int, LogfonWeight, 0) \
  C(Byte, LogfonItalic, 0) \
  C(Text, LogfonFaceName, 0) \
  C(Bool, Transparent, 0) \
  C(Int, Align, 0) \
  C(Byte, LogfonCharSet, 0)

class CRecTextInstr : public CRecordBase {
 public:
  explicit CRecTextInstr(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_TEXT_INSTR_COLUMNS)
};

// The row has no Name column, unlike the other two counters, so code that lists counters by name
// has to take it from CRecControlInfo for this kind. No threshold is stored either; it belongs to
// the input instrument.
#define REC_TIME_ABOVE_COUNTER_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, InputInstrumentID, 0) \
  C(Text, InputInstrumentName, 50) \
  C(Short, ResetInstrumentID, 0) \
  C(Text, ResetInstrumentName, 50) \
  C(Bool, InversedReset, 0) \
  C(Bool, AudioFeedback, 0) \
  C(Bool, MuteSound, 0)

class CRecTimeAboveCounter : public CRecordBase {
 public:
  explicit CRecTimeAboveCounter(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_TIME_ABOVE_COUNTER_COLUMNS)
};

// Six effects have a channel, a description, an action source and a flag each. Pixelation, tunnel
// vision, blur and size also have a transition time, volume has a high and a low value, and play
// has only its PausePlay flag. The columns are grouped by property and not by effect, so adding an
// effect means an entry in several groups. REC_DVD_INSTRUMENT_COLUMNS is similar but has step
// values and other effects.
#define REC_VIDEO_INSTRUMENT_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Text, FileName, 0) \
  C(Short, ChannelPixelationNumber, 0) \
  C(Short, ChannelTunnelVisionNumber, 0) \
  C(Short, ChannelBlurNumber, 0) \
  C(Short, ChannelSizeNumber, 0) \
  C(Short, ChannelVolumeNumber, 0) \
  C(Short, ChannelPlayNumber, 0) \
  C(Text, ChannelPixelationDescription, 50) \
  C(Text, ChannelTunnelVisionDescription, 50) \
  C(Text, ChannelBlurDescription, 50) \
  C(Text, ChannelSizeDescription, 50) \
  C(Text, ChannelVolumeDescription, 50) \
  C(Text, ChannelPlayDescription, 50) \
  C(Byte, PixelationActionSource, 0) \
  C(Byte, TunnelVisionActionSource, 0) \
  C(Byte, BlurActionSource, 0) \
  C(Byte, SizeActionSource, 0) \
  C(Byte, VolumeActionSource, 0) \
  C(Byte, PlayActionSource, 0) \
  C(Bool, PixelationAction, 0) \
  C(Bool, TunnelVisionAction, 0) \
  C(Bool, BlurAction, 0) \
  C(Bool, SizeAction, 0) \
  C(Bool, LowVolume, 0) \
  C(Bool, PausePlay, 0) \
  C(Short, PixelationTransitionTime, 0) \
  C(Short, TunnelVisionTransitionTime, 0) \
  C(Short, BlurTransitionTime, 0) \
  C(Short, SizeTransitionTime, 0) \
  C(Short, HighVolumeValue, 0) \
  C(Short, LowVolumeValue, 0) \
  C(Text, InhibitBy, 50) \
  C(Short, InhibitByControlID, 0) \
  C(Int, BackgroundColor, 0) \
  C(Bool, InhibitByChannel, 0)

class CRecVideoInstrument : public CRecordBase {
 public:
  explicit CRecVideoInstrument(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_VIDEO_INSTRUMENT_COLUMNS)
};

// There are twelve band colours but eleven band tops. A twelfth band thus has a colour and no
// upper limit of its own, and a loop that reads a top for each colour would run past BandTop11.
// REC_SPECTRUM_COLUMNS does have a BandTop12, so code for the two cannot share that loop bound.
// The threshold is a pair, ThresholdMinValue and ThresholdMaxValue, and describes a range instead
// of one limit.
#define REC_Z_SCORE_COLUMNS(C, Q, A) \
  C(Short, ControlID, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Text, Name, 50) \
  C(Int, BackgroundColor, 0) \
  C(Int, Color, 0) \
  C(Int, FeedbackColor, 0) \
  C(Double, ThresholdMinValue, 0) \
  C(Double, ThresholdMaxValue, 0) \
  C(Int, LogfonHeight, 0) \
  C(Int, LogfonWidth, 0) \
  C(Int, LogfonWeight, 0) \
  C(Byte, LogfonItalic, 0) \
  C(Byte, LogfonCharSet, 0) \
  C(Text, LogfonFaceName, 0) \
  C(Byte, Option, 0) \
  C(Byte, NumberOfBands, 0) \
  C(Int, BandColor1, 0) \
  C(Int, BandColor2, 0) \
  C(Int, BandColor3, 0) \
  C(Int, BandColor4, 0) \
  C(Int, BandColor5, 0) \
  C(Int, BandColor6, 0) \
  C(Int, BandColor7, 0) \
  C(Int, BandColor8, 0) \
  C(Int, BandColor9, 0) \
  C(Int, BandColor10, 0) \
  C(Int, BandColor11, 0) \
  C(Int, BandColor12, 0) \
  C(Double, BandTop1, 0) \
  C(Double, BandTop2, 0) \
  C(Double, BandTop3, 0) \
  C(Double, BandTop4, 0) \
  C(Double, BandTop5, 0) \
  C(Double, BandTop6, 0) \
  C(Double, BandTop7, 0) \
  C(Double, BandTop8, 0) \
  C(Double, BandTop9, 0) \
  C(Double, BandTop10, 0) \
  C(Double, BandTop11, 0)

class CRecZScore : public CRecordBase {
 public:
  explicit CRecZScore(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_Z_SCORE_COLUMNS)
};
