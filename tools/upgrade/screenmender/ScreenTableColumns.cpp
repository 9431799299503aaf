// The columns of the tables the screen upgrade makes and updates, and the
// entry points of the creators and of the standard table updates.
#include "CScreenMenderDlg.h"

namespace {

// Holds the columns of the screen tables as constant arrays, and the methods that hand them to the
// shared steps. Each creator wraps a kCreated array and a key in a ScreenTableDef for
// CreateScreenTable; each update wraps a kUpdated array, a log line and sometimes a rule in a
// ScreenTableUpdate for UpdateScreenTable. Lists whose tables need further steps are given out as
// spans instead. The arrays live for the whole program, so spans over them stay valid. A table
// that is both created and updated has its newer columns in both arrays, so a change to one
// concerns the other.
const ScreenColumn kCreatedMultiBandSubsets[] = {
    {_T("ControlID"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("SubsetNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SubsetTopBand"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SubsetColor"), _T("INTEGER"), _T("0"), false, nullptr},
};

// The key RecordID is not listed, as the creator states it. ControlID is an ordinary NOT NULL
// column here, so several rows may belong to one instrument. ChannelDescription has an empty
// default text, which ScreenColumn takes as no default.
const ScreenColumn kCreatedSignalAsThreshold[] = {
    {_T("ControlID"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
};

// Both channel numbers are NOT NULL, unlike in kCreatedMultiBandInstrument, where the second may
// be null. The last four columns are those kUpdatedLissajous adds to an older table. A column
// appended here needs an entry there as well: a creator acts only when the table is missing, so
// existing screens would not get it otherwise.
const ScreenColumn kCreatedLissajous[] = {
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ShadowColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Channel1Number"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("Channel2Number"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("Channel1Description"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Channel2Description"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ScaleMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Period"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ShadowMode"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("ScaleMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConnectionType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// From AutoScaling on, the list has the columns of kUpdatedPercentageInstrument in the same order.
// The one difference is OriginalCalculationType: a table made here has no rows yet, so its row
// value is nullptr, while the update has to compute it. The defaults other than zero, False or
// empty are True for OutputAbove and ShowScale, -1 for ArrayItem and 2 for Align.
const ScreenColumn kCreatedPercentageInstrument[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ThresholdValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ColorAbove"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("OutputAbove"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("CalculationType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ColorChange"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowScale"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("TargetValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BaseThresholdValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("DeltaThresholdValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Period"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("NumberOfLevels"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ThresholdMovement"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SlidingWindow"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("OriginalCalculationType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Horizontal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InvertSignal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Align"), _T("SMALLINT"), _T("2"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// TemplateWidth defaults to 1 here and to 0 in kUpdatedFilledGraph, so a row inserted without a
// width gets 1 in a created table and 0 in an upgraded one. The Template columns also stand in
// another order than in the update, which does not matter there because none of them is computed
// from another.
const ScreenColumn kCreatedFilledGraph[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Threshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ThresholdValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConditionColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("OutputAbove"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Template"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TemplateName"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("TemplateWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("TemplateColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("CycleTemplate"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Relativity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowAsTwoLines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AmplitudeRelative"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ConstantRange"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Range"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeIncrement"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Channel1Number is NOT NULL while Channel2Number may be null, in line with TwoChannels, which
// defaults to False. The row holds only the number of subsets; the top band and colour of each
// subset are in rows of MultiBandSubsets, which carry the ControlID.
const ScreenColumn kCreatedMultiBandInstrument[] = {
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("TwoChannels"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Orientation"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowOutlines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Channel1Number"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("Channel2Number"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Channel1Description"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Channel2Description"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("NumberOfBands"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("NumberOfSubsets"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("XMaxVisible"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("XMinVisible"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("HideVerticalScaleNumbers"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// No listed column is NOT NULL, so a row can be inserted with its ControlID alone and take the
// defaults for the rest. ShowScale is the one that then comes out as True.
const ScreenColumn kCreatedBarChild[] = {
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ColorAbove"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Horizontal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowScale"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("InstrumentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// BackgroundColor and Color are NOT NULL here together with ChannelNumber, where
// kCreatedLissajous, for one, lets its colours be null. All three default to 0, so an insert that
// leaves them out succeeds, while one that writes null into them is refused.
const ScreenColumn kCreatedPeriodicInstrument[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), true, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), true, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("GraphType"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("XMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ShowOutlines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowAs3D"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// ParentDescription is 50 wide, ten more than the channel descriptions of the other lists.
// kDescriptionsAndParentNames in ScreenCrossTableRepairs.cpp widens the same column to 50, so the
// two widths belong together.
const ScreenColumn kCreatedNumericChild[] = {
    {_T("ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ParentDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
};

// There are twelve band colours but eleven band tops, so BandColor12 has no top of its own.
// Everything from Option on is also in kUpdatedZScore in the same order; another band means a
// colour and a top in both lists. The font columns before Option are only here, so the update
// takes them to be in the table already.
const ScreenColumn kCreatedZScore[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("FeedbackColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ThresholdMinValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ThresholdMaxValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("LogfonHeight"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonWidth"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonWeight"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonItalic"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("LogfonCharSet"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("LogfonFaceName"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("Option"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("NumberOfBands"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("BandColor1"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor3"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor4"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor5"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor6"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor7"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor8"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor9"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor10"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor11"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor12"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandTop1"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop2"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop3"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop4"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop5"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop6"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop7"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop8"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop9"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop10"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop11"), _T("DOUBLE"), _T("0"), false, nullptr},
};

// AmplitudeMin and LargeFont may be null in a table made from this list, while
// kUpdatedSTFTInstrument adds them as NOT NULL, so code that reads the table has to cope with both
// forms. The two line widths are SMALLINT here, where the LineWidth columns of the other created
// tables are TINYINT.
const ScreenColumn kCreatedSTFTInstrument[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("SignalColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("FrequencyColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("AmplitudeMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("AmplitudeMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("FrequencyMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("FrequencyMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("VisibleFrequencyMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("VisibleFrequencyMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("SignalMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("SignalMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("FrequencyLineWidth"), _T("SMALLINT"), _T("1"), false, nullptr},
    {_T("SignalLineWidth"), _T("SMALLINT"), _T("1"), false, nullptr},
    {_T("Option"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// The font columns have the same names and types as in kCreatedZScore. Height, width and weight
// are INTEGER and can take negative numbers; LogfonItalic and LogfonCharSet are TINYINT, which
// holds 0 to 255 in Access. HideDescription at the end is the column kUpdatedSettingsInstr adds to
// older tables.
const ScreenColumn kCreatedSettingsInstr[] = {
    {_T("SettingsType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonHeight"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonWidth"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonWeight"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LogfonItalic"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("LogfonFaceName"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("LogfonCharSet"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("HideDescription"), _T("YESNO"), _T("False"), false, nullptr},
};

// One row holds up to eight signals. The first uses the plain names ForeColor, LineWidth,
// ChannelNumber and ChannelDescription, the others the same names with the numbers 2 to 8, so a
// reader has to treat the first apart from the rest. Only the first ChannelNumber is NOT NULL.
// From AutoScaling on, the list equals kUpdatedSEAInstr; before it stands what a table with a
// single signal has.
const ScreenColumn kCreatedSEAInstr[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ShadowColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShadowMode"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TwoPolarity2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y2Max"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Y2Min"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ForeColor2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor3"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor4"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor5"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor6"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor7"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor8"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth2"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth3"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth4"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth5"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth6"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth7"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth8"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("ChannelNumber2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber3"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber4"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber5"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber6"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber7"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber8"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription2"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription3"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription4"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription5"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription6"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription7"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription8"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// The last seven columns, from DualThreshold on, are those kUpdatedTemplatedLinegraph adds.
// ArrayItem has to be a signed type for its default: -1 fits SMALLINT but not the unsigned TINYINT
// of AlgorithmID beside it. The same pair of types recurs in the other lists that have both
// columns.
const ScreenColumn kCreatedTemplatedLinegraph[] = {
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Threshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ThresholdValue"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("OutputAbove"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("ConditionColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("YMax"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ColorChange"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Template"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TemplateName"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("TemplateWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("TemplateColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("CycleTemplate"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Relativity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AmplitudeRelative"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConstantRange"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Range"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeIncrement"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// The two instrument names are made 20 wide, although Name is 50; kInstrumentReferenceNames in
// ScreenCrossTableRepairs.cpp lists both for widening, and until then a longer name does not fit.
// TargetValue is SMALLINT and takes whole numbers up to 32767, while the column of that name in
// kCreatedPercentageInstrument is DOUBLE.
const ScreenColumn kCreatedTargetCounter[] = {
    {_T("InputInstrumentID"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("InputInstrumentName"), _T("VARCHAR(20)"), _T(""), false, nullptr},
    {_T("ResetInstrumentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ResetInstrumentName"), _T("VARCHAR(20)"), _T(""), false, nullptr},
    {_T("InversedReset"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ShowTarget"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("TargetValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("FeedbackColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// The input and reset columns are the same as in kCreatedTargetCounter, with the same types. There
// is no Name column, and accordingly the table is neither in kInstrumentNames nor in
// kNamedInstruments; adding a Name here would call for entries in both.
const ScreenColumn kCreatedTimeAboveCounter[] = {
    {_T("InputInstrumentID"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("InputInstrumentName"), _T("VARCHAR(20)"), _T(""), false, nullptr},
    {_T("ResetInstrumentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ResetInstrumentName"), _T("VARCHAR(20)"), _T(""), false, nullptr},
    {_T("InversedReset"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Besides the key, a row holds only its link to the parent. ParentID is neither NOT NULL nor tied
// to another table by this list, so code that follows it has to allow for 0, null and an ID that
// no longer exists.
const ScreenColumn kCreatedPacerChild[] = {
    {_T("ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
};

// The key is auto-numbered and stated by the creator, so ControlID can repeat: an instrument with
// three images can have three rows with the same ControlID, told apart by Stim and Sequence.
const ScreenColumn kCreatedEPGroupImages[] = {
    {_T("ControlID"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("Stim"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Sequence"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("FileName"), _T("VARCHAR(255)"), _T(""), false, nullptr},
};

// Most settings come in fours with the endings A1, A2, B1 and B2, and the Visual bitmaps in
// eights, as each of the four has a Bitmap1 and a Bitmap2. A new setting of this kind needs all
// four columns with one type and one default. The last five columns, DelayPeriod and the four
// VisualStimSelection ones, are also in kUpdatedEPInstrument. StartWithFullScreen is the one
// column that defaults to True.
const ScreenColumn kCreatedEPInstrument[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ASame"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("BSame"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("StimProtocolType"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("StimTypeA1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("StimTypeA2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("StimTypeB1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("StimTypeB2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("VisualStimOptionA1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimOptionA2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimOptionB1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimOptionB2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("StimDurationA1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StimDurationA2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StimDurationB1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StimDurationB2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("FrequencyA1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("FrequencyA2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("FrequencyB1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("FrequencyB2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("NumberOfCyclesA1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("NumberOfCyclesA2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("NumberOfCyclesB1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("NumberOfCyclesB2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioA1"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("AudioA2"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("AudioB1"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("AudioB2"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("FocusBitmap"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualA1Bitmap1"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualA1Bitmap2"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualA2Bitmap1"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualA2Bitmap2"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualB1Bitmap1"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualB1Bitmap2"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualB2Bitmap1"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("VisualB2Bitmap2"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("StartWithFullScreen"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("AudioTypeA1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioTypeA2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioTypeB1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("AudioTypeB2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ToneFrequencyA1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("ToneFrequencyA2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("ToneFrequencyB1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("ToneFrequencyB2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioDurationA1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioDurationA2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioDurationB1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioDurationB2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioFrequencyA1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioFrequencyA2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioFrequencyB1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AudioFrequencyB2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("DelayPeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionA1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionA2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionB1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionB2"), _T("TINYINT"), _T("0"), false, nullptr},
};

// InputInstruments is TEXT without a length, which in Access is not bound by the 255 characters of
// a VARCHAR, so a long list of instruments fits. TargetApplication is limited to 100.
const ScreenColumn kCreatedConnectionInstrument[] = {
    {_T("ConnectionType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("TargetApplication"), _T("VARCHAR(100)"), _T(""), false, nullptr},
    {_T("InputInstruments"), _T("TEXT"), _T(""), false, nullptr},
};

// A row inserted with only its key gets a picture that is neither stretched nor kept in ratio, and
// background 0. The file name is limited to 255 characters, as in EPGroupImages and the bitmaps of
// EPInstrument.
const ScreenColumn kCreatedPictureInstrument[] = {
    {_T("Picture"), _T("VARCHAR(255)"), _T(""), false, nullptr},
    {_T("Stretch"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("KeepRatio"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), true, nullptr},
};

// Size, Zoom, Volume, Play, Brightness and Saturation each have a channel number, a description,
// an action source and a YESNO switch, though the switches are named differently (ShrinkSize,
// ZoomOut, LowVolume, PausePlay). Volume has a high and a low value where the others have a step,
// and Play has neither. The part from InhibitByChannel on equals kUpdatedDVD. No channel number is
// NOT NULL, so a row may use any of them.
const ScreenColumn kCreatedDVD[] = {
    {_T("ChannelSizeNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelZoomNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelVolumeNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelPlayNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelSizeDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelZoomDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelVolumeDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelPlayDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("SizeActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ZoomActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VolumeActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("PlayActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ShrinkSize"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ZoomOut"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LowVolume"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("PausePlay"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SizeStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ZoomStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("HighVolumeValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("LowVolumeValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ChannelBrightnessNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelSaturationNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelBrightnessDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelSaturationDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("BrightnessActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("SaturationActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("BrightnessAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SaturationAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("BrightnessStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SaturationStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
};

// ChannelNumber may be null and ChannelConnection defaults to False, so a pacer row needs no
// channel. StableBreathing and ShowRateValues default to True and SymbolSize to 5. The last four
// columns are also in kUpdatedPacer, there with Name first; the order makes no difference, as none
// of them is computed from another.
const ScreenColumn kCreatedPacer[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("SymbolColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("StartRate"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("TargetRate"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("StepRate"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("StepDuration"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ChannelConnection"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("StableBreathing"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("HoldInDuration"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("HoldOutDuration"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("InDuration"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("SymbolSize"), _T("TINYINT"), _T("5"), false, nullptr},
    {_T("ShowRateValues"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// The columns from BaseFrequency to SpeedOfChange carry working defaults instead of zeros: 300,
// False, 30, 10, 20 and 1. LowerVolumeDuration and SyncPeriod are INTEGER and keep no fraction,
// while the frequencies and the speed are DOUBLE. AllPhasesData is TEXT, so its length is not
// bound to 255.
const ScreenColumn kCreatedBBPacer[] = {
    {_T("ChannelNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("SymbolColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("ChannelConnection"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SymbolSize"), _T("TINYINT"), _T("5"), false, nullptr},
    {_T("ShowRateValues"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("BaseFrequency"), _T("DOUBLE"), _T("300"), false, nullptr},
    {_T("LowerVolume"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LowerVolumeDuration"), _T("INTEGER"), _T("30"), false, nullptr},
    {_T("SyncPeriod"), _T("INTEGER"), _T("10"), false, nullptr},
    {_T("TargetFreq"), _T("DOUBLE"), _T("20"), false, nullptr},
    {_T("SpeedOfChange"), _T("DOUBLE"), _T("1"), false, nullptr},
    {_T("AllPhasesData"), _T("TEXT"), _T(""), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Built like kCreatedDVD, with Pixelation, TunnelVision and Blur in place of Zoom, Brightness and
// Saturation. These three and Size have a transition time instead of a step value; Volume has a
// high and a low value, Play neither. The table has no update list, so a column appended here
// reaches only screens where Video is still missing. Reaching the others takes a new kUpdated
// array and an update method.
const ScreenColumn kCreatedVideo[] = {
    {_T("FileName"), _T("TEXT"), _T(""), false, nullptr},
    {_T("ChannelPixelationNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelTunnelVisionNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelBlurNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelSizeNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelVolumeNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelPlayNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelPixelationDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelTunnelVisionDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelBlurDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelSizeDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelVolumeDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelPlayDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("PixelationActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("TunnelVisionActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("BlurActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("SizeActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VolumeActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("PlayActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("PixelationAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TunnelVisionAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("BlurAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SizeAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LowVolume"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("PausePlay"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("PixelationTransitionTime"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("TunnelVisionTransitionTime"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("BlurTransitionTime"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SizeTransitionTime"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("HighVolumeValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("LowVolumeValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
};

// ScreenID is NOT NULL with default 1 and is the column AddPrimaryKeys puts the key on.
// DateModified has no default, so only its kComputed mark gets a value into rows already there.
// ReviewTimeFrame defaults to 5 for new rows, yet is computed for old ones. There is no creator
// for ScreenInfo: the table has to exist.
const ScreenColumn kUpdatedScreenInfo[] = {
    {_T("ScreenID"), _T("INTEGER"), _T("1"), true, nullptr},
    {_T("DefaultTimeFrame"), _T("SMALLINT"), _T("5"), false, nullptr},
    {_T("DefaultGraphMode"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("DateModified"), _T("DATETIME"), _T(""), false, kComputed},
    {_T("ScreenType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ReviewTimeFrame"), _T("SMALLINT"), _T("5"), false, kComputed},
    {_T("Monitors"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("DualMonitor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SuiteName"), _T("VARCHAR(50)"), _T(""), false, nullptr},
};

// AVIAnimation has no creator, so only columns an older table may lack are listed.
// kUpdatedPaletteAnimation is the same list without Category and EnableSound; a column meant for
// both kinds of animation has to be entered in both.
const ScreenColumn kUpdatedAVIAnimation[] = {
    {_T("ResetOnInhibit"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Category"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ColorChange"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ColorFeedback"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("EnableSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Same order, types and defaults as the matching AVIAnimation columns. None is computed and none
// has a literal, so rows already there simply get the default texts: False, 0, or -1 for
// ArrayItem.
const ScreenColumn kUpdatedPaletteAnimation[] = {
    {_T("ResetOnInhibit"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ColorChange"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ColorFeedback"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// OriginalCalculationType is marked kComputed, so rows already there take it from their
// CalculationType through CalculationTypeRule: a row with CalculationType 3 gets 3, not the
// default 0. CalculationType itself is not listed and has to be in the table. The mark is an
// address, so the entry must use kComputed itself and not a literal with the same text.
const ScreenColumn kUpdatedPercentageInstrument[] = {
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("OriginalCalculationType"), _T("SMALLINT"), _T("0"), false, kComputed},
    {_T("Horizontal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InvertSignal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Align"), _T("SMALLINT"), _T("2"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// TemplateWidth shows how the default and the row value part: the literal 1 goes into rows that
// were there when the column was added, while a row inserted later without a width takes the
// default 0. Template itself is added here and is False in old rows, so there is nothing to derive
// width or colour from.
const ScreenColumn kUpdatedFilledGraph[] = {
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Template"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TemplateWidth"), _T("TINYINT"), _T("0"), false, _T("1")},
    {_T("TemplateColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("TemplateName"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("CycleTemplate"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Relativity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowAsTwoLines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AmplitudeRelative"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ConstantRange"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Range"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeIncrement"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// A BarChild table made from kCreatedBarChild has this column already, so only older tables gain
// it.
const ScreenColumn kUpdatedBarChild[] = {
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// ShowScale defaults to True, so bar graphs from before the column come out with their scale
// shown. DefaultZone2 starts at -1 and, like ArrayItem, needs the signed SMALLINT. ThreeZones is
// False and Color2 is 0 in old rows, which leaves the third zone off until someone sets it.
const ScreenColumn kUpdatedBargraph[] = {
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Horizontal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowScale"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InvertSignal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ThreeZones"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Color2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("DefaultZone2"), _T("SMALLINT"), _T("-1"), false, nullptr},
};

// TemplateWidth and TemplateColor are both kComputed and get their values from TemplateRule, which
// reads the row's Template. Template is not in this list and has to be in the table already;
// without it the rule would have nothing to read. Their defaults 1 and 0 apply only to rows
// inserted later.
const ScreenColumn kUpdatedLinegraph[] = {
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TemplateWidth"), _T("TINYINT"), _T("1"), false, kComputed},
    {_T("TemplateColor"), _T("INTEGER"), _T("0"), false, kComputed},
    {_T("CycleTemplate"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Relativity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowAsTwoLines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AmplitudeRelative"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConstantRange"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Range"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeIncrement"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("HideNonSystemEvents"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// HighFrequencySignal and ArrayItem are numbered 1 to 8, while TimePeriod and AlgorithmID are
// numbered 1 and 2 only. The guide columns are repeated for Y1Guide1, Y1Guide2, Y2Guide1 and
// Y2Guide2, with the guide's name sometimes before and sometimes after the setting's; a new guide
// setting needs all four. Y1Offset and Y2Offset are 50 in old rows as well, since a row value of
// nullptr means the default. The ParentName columns start at 40 and are widened to 50 by
// WidenDescriptionsAndParentNames.
const ScreenColumn kUpdatedMultiLine[] = {
    {_T("TwoPolarityY1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TwoPolarityY2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal3"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal4"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal5"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal6"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal7"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HighFrequencySignal8"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("TimePeriod2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("AlgorithmID2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem1"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem2"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem3"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem4"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem5"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem6"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem7"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem8"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("HideNonSystemEvents"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY1Color"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY2Color"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomXColor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY1Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY1Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY2Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("CustomY2Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowInReviewY1Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowInReviewY1Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowInReviewY2Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ShowInReviewY2Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SecondaryThY1Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SecondaryThY1Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SecondaryThY2Guide1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SecondaryThY2Guide2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y1Guide1CustomColor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y1Guide2CustomColor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y2Guide1CustomColor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y2Guide2CustomColor"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y1AxisColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y2AxisColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("XAxisColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y1Guide1Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y1Guide2Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y2Guide1Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y2Guide2Color"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Y1Guide1Type"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y1Guide2Type"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y2Guide1Type"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y2Guide2Type"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y1Guide1ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y1Guide2ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y2Guide1ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y2Guide2ParentID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("Y1Guide1ParentName"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Y1Guide2ParentName"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Y2Guide1ParentName"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("Y2Guide2ParentName"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ScalesToGuideLines"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("EqualScales"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y1Offset"), _T("DOUBLE"), _T("50"), false, nullptr},
    {_T("Y2Offset"), _T("DOUBLE"), _T("50"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Apart from Direction, these are the columns of kUpdatedScale in the same order, with the same
// types and defaults, so a setting meant for both instruments has to be entered twice.
const ScreenColumn kUpdatedGrowingShape[] = {
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("Direction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// DualThreshold is False and Threshold2Value 0 in rows already there, so an upgraded scale starts
// with its second threshold off. MuteSound is False as well, which leaves sound as it was.
const ScreenColumn kUpdatedScale[] = {
    {_T("TwoPolarity"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ShowInFL"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// ScaleMin is added but ScaleMax is not, as an older table is taken to have it. Rows already there
// get ScaleMin 0 next to whatever ScaleMax they hold.
const ScreenColumn kUpdatedLissajous[] = {
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("ScaleMin"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConnectionType"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Both switches start off, so an upgraded instrument still shows the numbers of its vertical scale
// and does not turn to the large font.
const ScreenColumn kUpdatedMultiBandInstrument[] = {
    {_T("HideVerticalScaleNumbers"), _T("YESNO"), _T("FALSE"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// For the five columns from Elevation to VertOffset the default and the row value differ: rows
// inserted later start at 0, while rows already there get 334, 327, 70, 4 and -10. Changing how
// upgraded graphs look therefore means changing the last member, not the default. YMaxVisible and
// YMinVisible are computed for old rows, so their default 0 serves later inserts only.
const ScreenColumn kUpdatedHistory[] = {
    {_T("YMaxVisible"), _T("DOUBLE"), _T("0"), false, kComputed},
    {_T("YMinVisible"), _T("DOUBLE"), _T("0"), false, kComputed},
    {_T("Elevation"), _T("INTEGER"), _T("0"), false, _T("334")},
    {_T("Rotation"), _T("INTEGER"), _T("0"), false, _T("327")},
    {_T("Zoom"), _T("INTEGER"), _T("0"), false, _T("70")},
    {_T("HorizOffset"), _T("INTEGER"), _T("0"), false, _T("4")},
    {_T("VertOffset"), _T("INTEGER"), _T("0"), false, _T("-10")},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("HideTimeMarker"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// XMaxVisible, XMinVisible and TemplateColor are computed for old rows, while TemplateWidth takes
// its default 1; in kUpdatedLinegraph the width is computed too. A list carries only the mark, not
// the rule, so whoever takes it from SpectrumColumns has to supply the three values.
const ScreenColumn kUpdatedSpectrum[] = {
    {_T("XMaxVisible"), _T("DOUBLE"), _T("0"), false, kComputed},
    {_T("XMinVisible"), _T("DOUBLE"), _T("0"), false, kComputed},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TemplateWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("TemplateColor"), _T("INTEGER"), _T("0"), false, kComputed},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Colour, signal channel number and description are added for channels 2 to 8, as the first
// channel's columns have no number and are older; the line widths and array items are added for
// all eight. Two literals differ from their defaults: YMax2 is 20 and TwoPolarityY1 True in rows
// already there, but 0 and False in rows inserted later. TwoPolarityY2 is computed and stands
// after TwoPolarityY1; keep that order, as columns are set in the order of the list.
const ScreenColumn kUpdatedHistogram[] = {
    {_T("ShowAs3D"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Color2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color3"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color4"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color5"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color6"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color7"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Color8"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber3"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber4"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber5"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber6"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber7"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelNumber8"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SignalChannelDescription2"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription3"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription4"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription5"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription6"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription7"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("SignalChannelDescription8"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("LineGraphType"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("YMin2"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("YMax2"), _T("DOUBLE"), _T("0"), false, _T("20")},
    {_T("Grid"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("GridColor"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("Channel1LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel2LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel3LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel4LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel5LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel6LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel7LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("Channel8LineWidth"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("TwoPolarityY1"), _T("YESNO"), _T("False"), false, _T("True")},
    {_T("TwoPolarityY2"), _T("YESNO"), _T("False"), false, kComputed},
    {_T("AlgorithmID1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("AlgorithmID2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem1"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem2"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem3"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem4"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem5"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem6"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem7"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("ArrayItem8"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Rows already there get NumberOfBands 0 and zeros in all colours and tops, so an upgraded ZScore
// starts without bands. The numbers have to run as in kCreatedZScore, since both kinds of table
// are read under the same names.
const ScreenColumn kUpdatedZScore[] = {
    {_T("Option"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("NumberOfBands"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("BandColor1"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor3"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor4"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor5"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor6"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor7"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor8"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor9"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor10"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor11"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandColor12"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("BandTop1"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop2"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop3"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop4"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop5"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop6"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop7"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop8"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop9"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop10"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BandTop11"), _T("DOUBLE"), _T("0"), false, nullptr},
};

// Both columns are NOT NULL, so no old row may be left without a value; the nullptr at the end
// gives them the defaults 0 and False. AmplitudeMax is not listed, as an older table is taken to
// have it.
const ScreenColumn kUpdatedSTFTInstrument[] = {
    {_T("AmplitudeMin"), _T("DOUBLE"), _T("0"), true, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), true, nullptr},
};

// Takes a table with one signal to eight. The numbers start at 2 because the first signal keeps
// its columns without a number. Each added ChannelNumber is 0 and each added LineWidth 1 in rows
// already there. The second scale, Y2Min to Y2Max, starts as 0 to 0.
const ScreenColumn kUpdatedSEAInstr[] = {
    {_T("AutoScaling"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("TwoPolarity2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Y2Max"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("Y2Min"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ForeColor2"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor3"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor4"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor5"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor6"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor7"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("ForeColor8"), _T("INTEGER"), _T("0"), false, nullptr},
    {_T("LineWidth2"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth3"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth4"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth5"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth6"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth7"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("LineWidth8"), _T("TINYINT"), _T("1"), false, nullptr},
    {_T("ChannelNumber2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber3"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber4"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber5"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber6"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber7"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber8"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription2"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription3"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription4"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription5"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription6"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription7"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription8"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// The additions form two groups besides MuteSound and LargeFont: a second threshold, off through
// DualThreshold False, and a constant range, off through ConstantRange False. The values that go
// with them, such as Range and RangeIncrement, start at 0 and have to be set when a group is
// turned on.
const ScreenColumn kUpdatedTemplatedLinegraph[] = {
    {_T("DualThreshold"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Threshold2Value"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("ConstantRange"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("Range"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeIncrement"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Precision is 2 in rows inserted later but kComputed for rows already there, so the step that
// takes this list from NumericColumns has to work out their value; the other three columns take
// their defaults.
const ScreenColumn kUpdatedNumeric[] = {
    {_T("TimePeriod"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("AlgorithmID"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ArrayItem"), _T("SMALLINT"), _T("-1"), false, nullptr},
    {_T("Precision"), _T("TINYINT"), _T("2"), false, kComputed},
};

// DelayPeriod is NOT NULL here but not in kCreatedEPInstrument, so a null delay can occur only in
// a table made by the creator. With the default 0, rows already there start without a delay.
const ScreenColumn kUpdatedEPInstrument[] = {
    {_T("DelayPeriod"), _T("SINGLE"), _T("0"), true, nullptr},
    {_T("VisualStimSelectionA1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionA2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionB1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("VisualStimSelectionB2"), _T("TINYINT"), _T("0"), false, nullptr},
};

// Brings Brightness and Saturation to a table that has Size, Zoom, Volume and Play. Their switches
// are False and their steps 0 in old rows, so nothing changes for an existing screen. The two
// descriptions are VARCHAR(50) at once and need no widening afterwards.
const ScreenColumn kUpdatedDVD[] = {
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ChannelBrightnessNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelSaturationNumber"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelBrightnessDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("ChannelSaturationDescription"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("BrightnessActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("SaturationActionSource"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("BrightnessAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("SaturationAction"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("BrightnessStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SaturationStepValue"), _T("SMALLINT"), _T("0"), false, nullptr},
};

// Name is here because kNamedInstruments has Pacer in it: CopyInstrumentNamesToControlInfo reads
// this column, so an older table has to be given it before that step runs. ShowRateValues is True
// and SymbolSize 5 in rows already there, the same as the creator's defaults.
const ScreenColumn kUpdatedPacer[] = {
    {_T("Name"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("SymbolSize"), _T("TINYINT"), _T("5"), false, nullptr},
    {_T("ShowRateValues"), _T("YESNO"), _T("True"), false, nullptr},
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Most settings come in pairs ending in Above and Below; a new one needs both, with one type and
// one default. SpeakerOptionAbove and SpeakerOptionBelow start at 2 and PlayDuration at 1, the
// others at 0 or False, in old and new rows alike. The volumes are SMALLINT, the frequencies and
// ranges DOUBLE.
const ScreenColumn kUpdatedSound[] = {
    {_T("AlarmModeAbove"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("AlarmModeBelow"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("VolumeMode"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("VolumeAbove"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("VolumeBelow"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("TonalityIndexAbove"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("TonalityIndexBelow"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("SpeakerOptionAbove"), _T("SMALLINT"), _T("2"), false, nullptr},
    {_T("SpeakerOptionBelow"), _T("SMALLINT"), _T("2"), false, nullptr},
    {_T("BaseFrequencyAbove"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("BaseFrequencyBelow"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("OffsetFrequencyAbove"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("OffsetFrequencyBelow"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeFromThreshAbove"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("RangeFromThreshBelow"), _T("DOUBLE"), _T("0"), false, nullptr},
    {_T("VolumeAtRangeAbove"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("VolumeAtRangeBelow"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("VolumeAtThreshAbove"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("VolumeAtThreshBelow"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ScaleIndependentAbove"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("ScaleIndependentBelow"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("PlayToEOF"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("PlayDuration"), _T("SINGLE"), _T("1"), false, nullptr},
};

// Four numbered channels each get a number, a description, an action source, an inversion and a
// step. A fifth would need all five columns here and its description in
// kDescriptionsAndParentNames, which takes these from 40 to 50. StepValue is SINGLE and allows
// fractions, unlike the SMALLINT steps of DVD.
const ScreenColumn kUpdatedMovie[] = {
    {_T("ChannelNumber1"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber2"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber3"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelNumber4"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("ChannelDescription1"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription2"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription3"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ChannelDescription4"), _T("VARCHAR(40)"), _T(""), false, nullptr},
    {_T("ActionSource1"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ActionSource2"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ActionSource3"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("ActionSource4"), _T("TINYINT"), _T("0"), false, nullptr},
    {_T("InversionSource1"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InversionSource2"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InversionSource3"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("InversionSource4"), _T("YESNO"), _T("False"), false, nullptr},
    {_T("StepValue1"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StepValue2"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StepValue3"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("StepValue4"), _T("SINGLE"), _T("0"), false, nullptr},
    {_T("InhibitBy"), _T("VARCHAR(50)"), _T(""), false, nullptr},
    {_T("InhibitByControlID"), _T("SMALLINT"), _T("0"), false, nullptr},
    {_T("InhibitByChannel"), _T("YESNO"), _T("False"), false, nullptr},
};

// A list of one column is a span of length 1, so UpdateScreenTable handles it like the long ones,
// and a later column only needs another line.
const ScreenColumn kUpdatedPeriodicInstrument[] = {
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// Correlation is updated but not created here, so the column can be added only where the screen
// has the table.
const ScreenColumn kUpdatedCorrelation[] = {
    {_T("LargeFont"), _T("YESNO"), _T("False"), false, nullptr},
};

// False keeps the description visible on settings instruments from before this column.
const ScreenColumn kUpdatedSettingsInstr[] = {
    {_T("HideDescription"), _T("YESNO"), _T("False"), false, nullptr},
};

// The two instrument names of this table change as well, but in type and not by addition, so they
// are left to WidenInstrumentReferenceNames.
const ScreenColumn kUpdatedTargetCounter[] = {
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

const ScreenColumn kUpdatedTimeAboveCounter[] = {
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Band's InstrumentNameCh1 to InstrumentNameCh10 are not repeated here, as an older table has
// them; they are only widened, through kInstrumentReferenceNames.
const ScreenColumn kUpdatedBand[] = {
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Same type and default as LogfonCharSet in kCreatedSettingsInstr and kCreatedZScore, so the three
// tables can be read alike.
const ScreenColumn kUpdatedTextInstr[] = {
    {_T("LogfonCharSet"), _T("TINYINT"), _T("0"), false, nullptr},
};

// TargetCounter and TimeAboveCounter have AudioFeedback from their creation; this gives the plain
// Counter the same column, off by default.
const ScreenColumn kUpdatedCounter[] = {
    {_T("AudioFeedback"), _T("YESNO"), _T("False"), false, nullptr},
};

const ScreenColumn kUpdatedSwitch[] = {
    {_T("FromChannel"), _T("YESNO"), _T("False"), false, nullptr},
};

// The table may hold rows when the column is added, so the NOT NULL mark relies on the default 0
// to give them a value.
const ScreenColumn kUpdatedPictureInstrument[] = {
    {_T("BackgroundColor"), _T("INTEGER"), _T("0"), true, nullptr},
};

const ScreenColumn kUpdatedBBPacer[] = {
    {_T("MuteSound"), _T("YESNO"), _T("False"), false, nullptr},
};

// Has one entry for each array above: first the created tables, then the updated ones. A table
// with both kinds stands twice, PercentageInstrument for one, so a search by name has to look at
// created too. Nothing ties the methods below to this list; a new kCreated or kUpdated array has
// to be entered by hand, or ScreenUpgradeColumns does not report it. The keys of created tables
// are missing here, as they are stated in the ScreenTableDefs and not in the column lists.
const ScreenTableColumns kUpgradeColumns[] = {
    {_T("MultiBandSubsets"), true, kCreatedMultiBandSubsets},
    {_T("SignalAsThreshold"), true, kCreatedSignalAsThreshold},
    {_T("Lissajous"), true, kCreatedLissajous},
    {_T("PercentageInstrument"), true, kCreatedPercentageInstrument},
    {_T("FilledGraph"), true, kCreatedFilledGraph},
    {_T("MultiBandInstrument"), true, kCreatedMultiBandInstrument},
    {_T("BarChild"), true, kCreatedBarChild},
    {_T("PeriodicInstrument"), true, kCreatedPeriodicInstrument},
    {_T("NumericChild"), true, kCreatedNumericChild},
    {_T("ZScore"), true, kCreatedZScore},
    {_T("STFTInstrument"), true, kCreatedSTFTInstrument},
    {_T("SettingsInstr"), true, kCreatedSettingsInstr},
    {_T("SEAInstr"), true, kCreatedSEAInstr},
    {_T("TemplatedLinegraph"), true, kCreatedTemplatedLinegraph},
    {_T("TargetCounter"), true, kCreatedTargetCounter},
    {_T("TimeAboveCounter"), true, kCreatedTimeAboveCounter},
    {_T("PacerChild"), true, kCreatedPacerChild},
    {_T("EPGroupImages"), true, kCreatedEPGroupImages},
    {_T("EPInstrument"), true, kCreatedEPInstrument},
    {_T("ConnectionInstrument"), true, kCreatedConnectionInstrument},
    {_T("PictureInstrument"), true, kCreatedPictureInstrument},
    {_T("DVD"), true, kCreatedDVD},
    {_T("Pacer"), true, kCreatedPacer},
    {_T("BBPacer"), true, kCreatedBBPacer},
    {_T("Video"), true, kCreatedVideo},
    {_T("ScreenInfo"), false, kUpdatedScreenInfo},
    {_T("AVIAnimation"), false, kUpdatedAVIAnimation},
    {_T("PaletteAnimation"), false, kUpdatedPaletteAnimation},
    {_T("PercentageInstrument"), false, kUpdatedPercentageInstrument},
    {_T("FilledGraph"), false, kUpdatedFilledGraph},
    {_T("BarChild"), false, kUpdatedBarChild},
    {_T("Bargraph"), false, kUpdatedBargraph},
    {_T("Linegraph"), false, kUpdatedLinegraph},
    {_T("MultiLine"), false, kUpdatedMultiLine},
    {_T("GrowingShape"), false, kUpdatedGrowingShape},
    {_T("Scale"), false, kUpdatedScale},
    {_T("Lissajous"), false, kUpdatedLissajous},
    {_T("MultiBandInstrument"), false, kUpdatedMultiBandInstrument},
    {_T("History"), false, kUpdatedHistory},
    {_T("Spectrum"), false, kUpdatedSpectrum},
    {_T("Histogram"), false, kUpdatedHistogram},
    {_T("ZScore"), false, kUpdatedZScore},
    {_T("STFTInstrument"), false, kUpdatedSTFTInstrument},
    {_T("SEAInstr"), false, kUpdatedSEAInstr},
    {_T("TemplatedLinegraph"), false, kUpdatedTemplatedLinegraph},
    {_T("Numeric"), false, kUpdatedNumeric},
    {_T("EPInstrument"), false, kUpdatedEPInstrument},
    {_T("DVD"), false, kUpdatedDVD},
    {_T("Pacer"), false, kUpdatedPacer},
    {_T("Sound"), false, kUpdatedSound},
    {_T("Movie"), false, kUpdatedMovie},
    {_T("PeriodicInstrument"), false, kUpdatedPeriodicInstrument},
    {_T("Correlation"), false, kUpdatedCorrelation},
    {_T("SettingsInstr"), false, kUpdatedSettingsInstr},
    {_T("TargetCounter"), false, kUpdatedTargetCounter},
    {_T("TimeAboveCounter"), false, kUpdatedTimeAboveCounter},
    {_T("Band"), false, kUpdatedBand},
    {_T("TextInstr"), false, kUpdatedTextInstr},
    {_T("Counter"), false, kUpdatedCounter},
    {_T("Switch"), false, kUpdatedSwitch},
    {_T("PictureInstrument"), false, kUpdatedPictureInstrument},
    {_T("BBPacer"), false, kUpdatedBBPacer},
};

}  // namespace

// The definition is static, so it is built on the first call and kept. Its span takes address and
// length from the array, so a longer array needs no change here. The true makes SubsetID an
// auto-numbered key, which lets several subsets share a ControlID. The result of CreateScreenTable
// is passed on unchanged, as in the creators below.
bool CScreenMenderDlg::CreateMultiBandSubsetsTable() {
  static const ScreenTableDef table = {_T("MultiBandSubsets"), _T("SubsetID"), true, kCreatedMultiBandSubsets};
  return CreateScreenTable(table);
}

// RecordID is auto-numbered too. The table is in none of the key lists of
// ScreenCrossTableRepairs.cpp, so the key made here is left alone by those steps.
bool CScreenMenderDlg::CreateSignalAsThresholdTable() {
  static const ScreenTableDef table = {_T("SignalAsThreshold"), _T("RecordID"), true, kCreatedSignalAsThreshold};
  return CreateScreenTable(table);
}

// With false the key is a plain SMALLINT ControlID: the value comes from the instrument and not
// from the database, and a table holds at most one row per instrument.
bool CScreenMenderDlg::CreateLissajousTable() {
  static const ScreenTableDef table = {_T("Lissajous"), _T("ControlID"), false, kCreatedLissajous};
  return CreateScreenTable(table);
}

// The table is in the lists of all three key steps: its ControlID constraint is dropped, the
// column is set NOT NULL, and PrimaryKey is added. The key's name here has to match those lists.
bool CScreenMenderDlg::CreatePercentageInstrumentTable() {
  static const ScreenTableDef table = {_T("PercentageInstrument"), _T("ControlID"), false, kCreatedPercentageInstrument};
  return CreateScreenTable(table);
}

// Name and InhibitBy are made 50 wide, the same width WidenInstrumentNames and WidenInhibitByNames
// give them in older tables, so both kinds of table take the same names.
bool CScreenMenderDlg::CreateFilledGraphTable() {
  static const ScreenTableDef table = {_T("FilledGraph"), _T("ControlID"), false, kCreatedFilledGraph};
  return CreateScreenTable(table);
}

// Makes only half of what the instrument stores; its subsets go into the table
// CreateMultiBandSubsetsTable makes, so a screen needs both.
bool CScreenMenderDlg::CreateMultiBandInstrumentTable() {
  static const ScreenTableDef table = {_T("MultiBandInstrument"), _T("ControlID"), false, kCreatedMultiBandInstrument};
  return CreateScreenTable(table);
}

// Like PercentageInstrument, BarChild is in the lists of all three key steps. Its span has no Name
// column, so the naming steps do not read it.
bool CScreenMenderDlg::CreateBarChildTable() {
  static const ScreenTableDef table = {_T("BarChild"), _T("ControlID"), false, kCreatedBarChild};
  return CreateScreenTable(table);
}

// Acts only on screens without the table. Where it exists, UpdatePeriodicInstrumentTable adds
// LargeFont and nothing else, so any other difference in an older table stays.
bool CScreenMenderDlg::CreatePeriodicInstrumentTable() {
  static const ScreenTableDef table = {_T("PeriodicInstrument"), _T("ControlID"), false, kCreatedPeriodicInstrument};
  return CreateScreenTable(table);
}

// NumericChild is created but has no update, so a change to its list does not reach screens that
// have the table already.
bool CScreenMenderDlg::CreateNumericChildTable() {
  static const ScreenTableDef table = {_T("NumericChild"), _T("ControlID"), false, kCreatedNumericChild};
  return CreateScreenTable(table);
}

// CopyInstrumentNamesToControlInfo opens this table, so it has to exist by then. If it could not
// be opened, the copying would end there and Link, the entry after it, would be left out.
bool CScreenMenderDlg::CreateZScoreTable() {
  static const ScreenTableDef table = {_T("ZScore"), _T("ControlID"), false, kCreatedZScore};
  return CreateScreenTable(table);
}

// ControlID of this table is also named by kControlIdKeysLast and kNotNullKeys; another key name
// here would have to be carried over to both.
bool CScreenMenderDlg::CreateSTFTInstrumentTable() {
  static const ScreenTableDef table = {_T("STFTInstrument"), _T("ControlID"), false, kCreatedSTFTInstrument};
  return CreateScreenTable(table);
}

// SettingsInstr is in kPrimaryKeys but not in kNotNullKeys; a primary key refuses null by itself,
// so the added key covers that.
bool CScreenMenderDlg::CreateSettingsInstrTable() {
  static const ScreenTableDef table = {_T("SettingsInstr"), _T("ControlID"), false, kCreatedSettingsInstr};
  return CreateScreenTable(table);
}

// Gets the same key treatment as SettingsInstr: the constraint is dropped and PrimaryKey added,
// with no entry in kNotNullKeys.
bool CScreenMenderDlg::CreateSEAInstrTable() {
  static const ScreenTableDef table = {_T("SEAInstr"), _T("ControlID"), false, kCreatedSEAInstr};
  return CreateScreenTable(table);
}

// The Template columns are only in the created list of this table, not in its update, so they are
// taken to be present in a table of any age.
bool CScreenMenderDlg::CreateTemplatedLinegraphTable() {
  static const ScreenTableDef table = {_T("TemplatedLinegraph"), _T("ControlID"), false, kCreatedTemplatedLinegraph};
  return CreateScreenTable(table);
}

// Has to run before WidenInstrumentReferenceNames, which takes the two VARCHAR(20) name columns
// made here to 50. Run the other way round, a new table would keep the narrow columns.
bool CScreenMenderDlg::CreateTargetCounterTable() {
  static const ScreenTableDef table = {_T("TargetCounter"), _T("ControlID"), false, kCreatedTargetCounter};
  return CreateScreenTable(table);
}

// The same order holds as for TargetCounter, since the input and reset names are made 20 wide here
// as well.
bool CScreenMenderDlg::CreateTimeAboveCounterTable() {
  static const ScreenTableDef table = {_T("TimeAboveCounter"), _T("ControlID"), false, kCreatedTimeAboveCounter};
  return CreateScreenTable(table);
}

// PacerChild has no update either. A new child setting would need an update method besides a line
// in the array.
bool CScreenMenderDlg::CreatePacerChildTable() {
  static const ScreenTableDef table = {_T("PacerChild"), _T("ControlID"), false, kCreatedPacerChild};
  return CreateScreenTable(table);
}

// The third table with an auto-numbered key, besides MultiBandSubsets and SignalAsThreshold.
// ControlID is not its key, so a step that expects one row per ControlID does not fit this table.
bool CScreenMenderDlg::CreateEPGroupImagesTable() {
  static const ScreenTableDef table = {_T("EPGroupImages"), _T("ID"), true, kCreatedEPGroupImages};
  return CreateScreenTable(table);
}

// The longest of the created lists, with 61 columns besides the key. Access allows 255 columns in
// a table, so there is room for further settings per stimulus.
bool CScreenMenderDlg::CreateEPInstrumentTable() {
  static const ScreenTableDef table = {_T("EPInstrument"), _T("ControlID"), false, kCreatedEPInstrument};
  return CreateScreenTable(table);
}

// Created only, without an update. Its ControlID is also set NOT NULL with default 0 by
// SetKeyColumnsNotNull, which names it as SMALLINT; that type has to stay the same as the one the
// key gets here.
bool CScreenMenderDlg::CreateConnectionInstrumentTable() {
  static const ScreenTableDef table = {_T("ConnectionInstrument"), _T("ControlID"), false, kCreatedConnectionInstrument};
  return CreateScreenTable(table);
}

// The false marks ControlID as not auto-numbered, so the instrument's own ID has to be written
// into a new row.
bool CScreenMenderDlg::CreatePictureInstrumentTable() {
  static const ScreenTableDef table = {_T("PictureInstrument"), _T("ControlID"), false, kCreatedPictureInstrument};
  return CreateScreenTable(table);
}

// A table made here has brightness and saturation from the start, so UpdateDVDTable finds nothing
// to add to it.
bool CScreenMenderDlg::CreateDVDTable() {
  static const ScreenTableDef table = {_T("DVD"), _T("ControlID"), false, kCreatedDVD};
  return CreateScreenTable(table);
}

// kNamedInstruments has Pacer after Linegraph and before PaletteAnimation. The table therefore has
// to be made before the names are copied, or the copying would end at this point of the list.
bool CScreenMenderDlg::CreatePacerTable() {
  static const ScreenTableDef table = {_T("Pacer"), _T("ControlID"), false, kCreatedPacer};
  return CreateScreenTable(table);
}

// BBPacer is a table of its own, not a variant of Pacer rows. Having no Name, it is not in
// kNamedInstruments, and it is in none of the key lists either.
bool CScreenMenderDlg::CreateBBPacerTable() {
  static const ScreenTableDef table = {_T("BBPacer"), _T("ControlID"), false, kCreatedBBPacer};
  return CreateScreenTable(table);
}

// The widening lists name Video's InhibitBy and descriptions as well, at the 50 they are made with
// here, so widths have to be changed in both places.
bool CScreenMenderDlg::CreateVideoTable() {
  static const ScreenTableDef table = {_T("Video"), _T("ControlID"), false, kCreatedVideo};
  return CreateScreenTable(table);
}

// CalculationTypeRule has to be given because the list has a kComputed column; a ScreenTableUpdate
// without a rule holds nullptr. The log line says Percentage and not the table's full name, which
// matters when searching a log for this table.
void CScreenMenderDlg::UpdatePercentageInstrumentTable() {
  static const ScreenTableUpdate update = {_T("PercentageInstrument"), kUpdatedPercentageInstrument, _T("Cannot open Percentage recordset in database %s\n"), CalculationTypeRule};
  UpdateScreenTable(update);
}

// No rule is given, which is allowed because each column here has a default or a literal for old
// rows. Marking one of them kComputed later means adding a rule as the fourth member.
void CScreenMenderDlg::UpdateFilledGraphTable() {
  static const ScreenTableUpdate update = {_T("FilledGraph"), kUpdatedFilledGraph, _T("Cannot open FilledGraph recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The log line is only for a table that cannot be opened for the row pass. It spells out the
// table, and its single %s takes the database.
void CScreenMenderDlg::UpdateBarChildTable() {
  static const ScreenTableUpdate update = {_T("BarChild"), kUpdatedBarChild, _T("Cannot open BarChild recordset in database %s\n")};
  UpdateScreenTable(update);
}

// TemplateRule is called for each computed column that was added: twice per row when both
// TemplateWidth and TemplateColor were missing, once when the screen already had one of them, and
// not at all when it had both.
void CScreenMenderDlg::UpdateLinegraphTable() {
  static const ScreenTableUpdate update = {_T("Linegraph"), kUpdatedLinegraph, _T("Cannot open Linegraph recordset in database %s\n"), TemplateRule};
  UpdateScreenTable(update);
}

// The longest update, with up to 67 columns. It has to run before WidenDescriptionsAndParentNames,
// which expects the four ParentName columns. The key lists write the same table as Multiline, so a
// search for one spelling misses the other.
void CScreenMenderDlg::UpdateMultiLineTable() {
  static const ScreenTableUpdate update = {_T("MultiLine"), kUpdatedMultiLine, _T("Cannot open MultiLine recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Runs as a standard update, whereas Scale, with nearly the same columns, is handed out through
// ScaleColumns for steps of its own.
void CScreenMenderDlg::UpdateGrowingShapeTable() {
  static const ScreenTableUpdate update = {_T("GrowingShape"), kUpdatedGrowingShape, _T("Cannot open GrowingShape recordset in database %s\n")};
  UpdateScreenTable(update);
}

// On a table that CreateLissajousTable has just made, all four columns are present and none is
// added. The creator has to come first, since an update adds columns and does not make the table.
void CScreenMenderDlg::UpdateLissajousTable() {
  static const ScreenTableUpdate update = {_T("Lissajous"), kUpdatedLissajous, _T("Cannot open Lissajous recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Covers only the instrument's own row. MultiBandSubsets has no update, so a new setting per
// subset would need one.
void CScreenMenderDlg::UpdateMultiBandInstrumentTable() {
  static const ScreenTableUpdate update = {_T("MultiBandInstrument"), kUpdatedMultiBandInstrument, _T("Cannot open MultiBandInstrument recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Adds up to 25 columns: Option, NumberOfBands, twelve colours and eleven tops. No rule is needed,
// as zeros are given to all old rows.
void CScreenMenderDlg::UpdateZScoreTable() {
  static const ScreenTableUpdate update = {_T("ZScore"), kUpdatedZScore, _T("Cannot open ZScore recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The NOT NULL marks come from the list, so the two columns end up stricter here than in a table
// made by CreateSTFTInstrumentTable.
void CScreenMenderDlg::UpdateSTFTInstrumentTable() {
  static const ScreenTableUpdate update = {_T("STFTInstrument"), kUpdatedSTFTInstrument, _T("Cannot open STFTInstrument recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The log line says SEAInstrument while the table is SEAInstr; look for the longer word in a log.
void CScreenMenderDlg::UpdateSEAInstrTable() {
  static const ScreenTableUpdate update = {_T("SEAInstr"), kUpdatedSEAInstr, _T("Cannot open SEAInstrument recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Unlike Linegraph, this update needs no TemplateRule, because TemplateWidth and TemplateColor are
// not among the columns it adds.
void CScreenMenderDlg::UpdateTemplatedLinegraphTable() {
  static const ScreenTableUpdate update = {_T("TemplatedLinegraph"), kUpdatedTemplatedLinegraph, _T("Cannot open TemplatedLinegraph recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Adds columns only and leaves the widths of the older descriptions alone;
// WidenDescriptionsAndParentNames takes care of those.
void CScreenMenderDlg::UpdateDVDTable() {
  static const ScreenTableUpdate update = {_T("DVD"), kUpdatedDVD, _T("Cannot open DVD recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Has to run before WidenInhibitByNames and WidenDescriptionsAndParentNames, because Movie's
// InhibitBy and ChannelDescription1 to 4, which those steps widen, are first added here.
void CScreenMenderDlg::UpdateMovieTable() {
  static const ScreenTableUpdate update = {_T("Movie"), kUpdatedMovie, _T("Cannot open Movie recordset in database %s\n")};
  UpdateScreenTable(update);
}

// LargeFont is the only difference between the created and the updated form of this table that the
// upgrade evens out.
void CScreenMenderDlg::UpdatePeriodicInstrumentTable() {
  static const ScreenTableUpdate update = {_T("PeriodicInstrument"), kUpdatedPeriodicInstrument, _T("Cannot open PeriodicInstrument recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Without a creator for Correlation, this method relies on the screen having the table.
void CScreenMenderDlg::UpdateCorrelationTable() {
  static const ScreenTableUpdate update = {_T("Correlation"), kUpdatedCorrelation, _T("Cannot open Correlation recordset in database %s\n")};
  UpdateScreenTable(update);
}

void CScreenMenderDlg::UpdateSettingsInstrTable() {
  static const ScreenTableUpdate update = {_T("SettingsInstr"), kUpdatedSettingsInstr, _T("Cannot open SettingsInstr recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Adds MuteSound alone, so the order of this update and the widening of the instrument names does
// not matter.
void CScreenMenderDlg::UpdateTargetCounterTable() {
  static const ScreenTableUpdate update = {_T("TargetCounter"), kUpdatedTargetCounter, _T("Cannot open TargetCounter recordset in database %s\n")};
  UpdateScreenTable(update);
}

void CScreenMenderDlg::UpdateTimeAboveCounterTable() {
  static const ScreenTableUpdate update = {_T("TimeAboveCounter"), kUpdatedTimeAboveCounter, _T("Cannot open TimeAboveCounter recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Only MuteSound comes from here; the ten instrument names of a band are handled by
// WidenInstrumentReferenceNames.
void CScreenMenderDlg::UpdateBandTable() {
  static const ScreenTableUpdate update = {_T("Band"), kUpdatedBand, _T("Cannot open Band recordset in database %s\n")};
  UpdateScreenTable(update);
}

void CScreenMenderDlg::UpdateTextInstrTable() {
  static const ScreenTableUpdate update = {_T("TextInstr"), kUpdatedTextInstr, _T("Cannot open TextInstr recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Counter is also read by CopyInstrumentNamesToControlInfo, but its Name is not among the added
// columns, so an older table has to have it.
void CScreenMenderDlg::UpdateCounterTable() {
  static const ScreenTableUpdate update = {_T("Counter"), kUpdatedCounter, _T("Cannot open Counter recordset in database %s\n")};
  UpdateScreenTable(update);
}

// Rows already there get FromChannel False. Switch has no creator and is expected in the screen.
void CScreenMenderDlg::UpdateSwitchTable() {
  static const ScreenTableUpdate update = {_T("Switch"), kUpdatedSwitch, _T("Cannot open Switch recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The NOT NULL column is the same in the creator's list, so BackgroundColor is never null,
// whichever way the table came about.
void CScreenMenderDlg::UpdatePictureInstrumentTable() {
  static const ScreenTableUpdate update = {_T("PictureInstrument"), kUpdatedPictureInstrument, _T("Cannot open PictureInstrument recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The last of the standard updates. A further one follows the same pattern: an array above, its
// line in kUpgradeColumns, and a static ScreenTableUpdate that is handed to UpdateScreenTable.
void CScreenMenderDlg::UpdateBBPacerTable() {
  static const ScreenTableUpdate update = {_T("BBPacer"), kUpdatedBBPacer, _T("Cannot open BBPacer recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The column lists of the steps that do more, for ScreenTableSteps.cpp.
std::span<const ScreenColumn> ScreenInfoColumns() { return kUpdatedScreenInfo; }
// The arrays are in the unnamed namespace and cannot be named from another file, so these
// functions are the way to them. Each returns address and length of the whole array without
// copying, and the result can be kept.
std::span<const ScreenColumn> AVIAnimationColumns() { return kUpdatedAVIAnimation; }
std::span<const ScreenColumn> PaletteAnimationColumns() { return kUpdatedPaletteAnimation; }
std::span<const ScreenColumn> BargraphColumns() { return kUpdatedBargraph; }
// Scale has neither computed columns nor literals, so the defaults are all its rows need from this
// list.
std::span<const ScreenColumn> ScaleColumns() { return kUpdatedScale; }
// The caller has to supply YMaxVisible and YMinVisible for old rows; the five literals come with
// the list and can go through SetColumnValue.
std::span<const ScreenColumn> HistoryColumns() { return kUpdatedHistory; }
std::span<const ScreenColumn> SpectrumColumns() { return kUpdatedSpectrum; }
// Of this long list only TwoPolarityY2 is left for the caller to compute.
std::span<const ScreenColumn> HistogramColumns() { return kUpdatedHistogram; }
std::span<const ScreenColumn> NumericColumns() { return kUpdatedNumeric; }
// No column is computed here, but DelayPeriod is NOT NULL, so the caller has to keep that mark
// when it adds the column.
std::span<const ScreenColumn> EPInstrumentColumns() { return kUpdatedEPInstrument; }
// The table's creator has the same four columns, so the span matters for older Pacer tables.
std::span<const ScreenColumn> PacerColumns() { return kUpdatedPacer; }
std::span<const ScreenColumn> SoundColumns() { return kUpdatedSound; }

// The entries refer in turn to the arrays above, so the whole set of tables and columns can be
// walked without opening a database. Entries come in the order of the list, created tables first.
std::span<const ScreenTableColumns> ScreenUpgradeColumns() { return kUpgradeColumns; }
