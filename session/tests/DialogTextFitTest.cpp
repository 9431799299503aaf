// Every dialog's texts fit their controls: each row's dialog is opened and
// its labels, buttons and column headers measured as they draw.
#include <gtest/gtest.h>

#include <string>

#include "DialogTextFit.h"
#include "EveryDialogRows.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/CInputString.h"
#include "dialogs/CMAPercentageSettings.h"
#include "dialogs/CMultiBandSettings.h"
#include "dialogs/CNeuroGuideProcessingSettings.h"
#include "dialogs/CNonEditableSettings.h"
#include "dialogs/CPreScript.h"
#include "dialogs/CScaleSettings.h"
#include "dialogs/CSelectArrayItem.h"
#include "dialogs/CSelectPicture.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/CSetConfiguration.h"
#include "dialogs/CSetCriterions.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "dialogs/CThreshIndependantAnimation.h"
#include "dialogs/CVCSettings.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "dialogs/CVisualStimSet.h"
#include "dialogs/CWarningDlg.h"
#include "dialogs/CZeroCheck.h"
#include "export/CExportData.h"
#include "export/CExportSEAData.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CAudioCdDriveSelect.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CDVDSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CScaleIndependent.h"
#include "instruments/CSoundManager.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/CToneScaleSelect.h"
#include "instruments/CVideoStreamSettings.h"
#include "library/CCategoryEditor.h"
#include "library/CFavouriteEditorWelcome.h"
#include "media/CEditVideo.h"
#include "media/CStorageEditor.h"
#include "media/CVideoStreamBookmark.h"
#include "media/CVideoStreamPreview.h"
#include "media/CVideoStreamSelectSettings.h"
#include "media/CYTPlayerDlg.h"
#include "reports/CAboutDialog.h"
#include "reports/CPrintSession.h"
#include "reports/CScreenReport.h"
#include "reports/CSelectTrendReport.h"
#include "reports/CTrendAcrossSessions.h"
#include "reports/CTrendInsideSession.h"
#include "review/CEventTypeSettings.h"
#include "review/CReplayJumpTo.h"
#include "review/CReviewSet.h"
#include "review/CScreenOrder.h"
#include "review/CSelectChannelSet.h"
#include "review/CSelectExportType.h"
#include "review/CSelectProtocol.h"
#include "review/CSelectRejectionChannels.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectScreens.h"
#include "review/CSetODStatistics.h"
#include "review/CTemporaryMarkers.h"
#include "review/CTrendGraphColor.h"
#include "scripts/CRepeatActivity.h"
#include "session/CClientDataDlg.h"
#include "session/CClientHistory.h"
#include "session/CHideShowInstruments.h"
#include "session/CManageEventLabels.h"
#include "session/CPauseMode.h"
#include "session/CQuickStart.h"
#include "session/CSaveFavourite.h"
#include "session/CSelectClient.h"
#include "session/CSelectIdenticalSession.h"
#include "session/CSelectOption.h"
#include "session/CSelectSessionToDownload.h"
#include "session/CSelectSessions.h"
#include "session/CStartSession.h"
#include "session/CTessalyDownloading.h"
#include "session/CVivuVezizudoCalibration.h"
#include "win32/DialogState.h"

namespace dialogtextfit {

using everydialog::DialogRow;
using everydialog::ForInstrument;
using everydialog::kDialogs;
using everydialog::Parented;

// Opens dialogs one at a time as modeless windows and fails when a control cuts off its text. A
// table row supplies a name, a function that builds the dialog and the template to create it from;
// the test body builds it over the fixture's frame, instrument and channel set, measures the live
// window, destroys it and then reports. The same body runs over two tables, kDialogs from
// EveryDialogRows.h and kUntopicalDialogs below. The class adds nothing to the fixture and serves
// to give these runs a suite of their own. A new dialog needs a row, not a new test.
class DialogTextFit : public everydialog::DialogFixture {};

// The physical channel lists keep the encoder input's column as narrow as
// its cells ("1A"), lined up with the general constants' column under it
// in the configuration view.
std::vector<textfit::ListColumn> NarrowColumns(UINT templateId) {
  // Both templates are matched because the exception is given by control id: it reaches the
  // configuration view's list only as long as that template uses CShowPhysicalChannels::kListId
  // too. The pair names the list and its column 0, the encoder input's.
  if (templateId == CShowPhysicalChannels::IDD || templateId == CSetConfiguration::IDD)
    return {{CShowPhysicalChannels::kListId, 0}};
  // For another template, such as that of the "about" row, the result is empty and no column is
  // named as deliberately narrow.
  return {};
}

// Runs once per row, with a fixture newly set up for that row, so one dialog's window and changes
// to the fixture's members do not carry over to the next. The dialog is a local of the body and is
// therefore gone before the fixture's TearDown takes away the frame it was built over.
TEST_P(DialogTextFit, EveryTextShowsWhole) {
  // The parameter is held by googletest for the length of the test, so a reference is enough and
  // the row's function is not copied.
  const DialogRow& row = GetParam();
  // The row decides which of the three fixture objects it uses; most need just the frame. The
  // pointer owns the dialog to the end of the body. Unlike the record and session tests, this one
  // does not release it for rows marked deletesItself, so a dialog that deletes itself with its
  // window needs a row in one of those tests, or it would be deleted twice.
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  // Create leaves the dialog modeless: control comes back with the window up and its
  // initialisation done, where DoModal would wait for someone to close it. A failure returns from
  // the body at once, which keeps the lines below from working on a window that does not exist. A
  // row's own opening function is not called here; a dialog that needs one belongs with the tests
  // that go through OpenRow.
  ASSERT_TRUE(dialog->Create(row.templateId, frame)) << "the dialog did not open";
  // A dialog that ends as it opens (here, with nothing to choose from) may
  // not have set all its texts: only those it set are measured.
  const bool whole = !win32::DialogStateOf(dialog->m_hWnd)->ended;
  // The findings are copied into a string while the window still exists, so they can be reported
  // after it is destroyed. For the "physical channels" row the last argument holds one entry, list
  // kListId with column 0; for "about" it is empty.
  const std::string clipped = textfit::ClippedTexts(dialog->m_hWnd, row.name, whole, NarrowColumns(row.templateId));
  // The window goes while the dialog object is still whole, so the derived class's own handlers
  // see the destruction. Left to the destructor, they would already be out of reach.
  dialog->DestroyWindow();
  // An empty string means that nothing was found clipped. Otherwise the message carries the
  // findings, so one run shows what to widen in this dialog.
  EXPECT_TRUE(clipped.empty()) << "texts that do not fit their controls:" << clipped;
}

// Googletest takes names made of letters, digits and underscores, without duplicates inside an
// instantiation. Row names contain spaces and hyphens, so they pass through RowName and must still
// differ from one another afterwards.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogTextFit, ::testing::ValuesIn(kDialogs), everydialog::RowName);

// Dialogs the help table leaves out: those without a help topic of their
// own, and those whose topic another test checks.
const DialogRow kUntopicalDialogs[] = {
    {"client record",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CClientDataDlg>(true, 0, &frame); },
     CClientDataDlg::IDD, 0},
    Parented<CClientHistory>("client history", 0),
    Parented<CSelectIdenticalSession>("identical session choice", 0),
    {"session choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectSessions>(&frame, false); },
     CSelectSessions::IDD, 0},
    Parented<CQuickStart>("quick start", 0),
    Parented<CVivuVezizudoCalibration>("calibration", 0),
    {"client choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectClient>(0, &frame); },
     CSelectClient::IDD, 0},
    {"option choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectOption>(&frame, 0); },
     CSelectOption::IDD, 0},
    Parented<CTessalyDownloading>("recorder download", 0),
    Parented<CManageEventLabels>("event labels", 0),
    {"save favourite",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The constructor takes more than the frame, so the row is written out. The lambda runs
       // when its test calls make, not when the table is built before main, at which time there is
       // no frame yet. Its unique_ptr to the derived dialog converts to the unique_ptr to CDialog
       // that the test holds.
       return std::make_unique<CSaveFavourite>(&frame, true, CString());
     },
     CSaveFavourite::IDD, 0},
    Parented<CPauseMode>("pause mode", 0),
    {"start session",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CStartSession>(&frame, false, 0); },
     CStartSession::IDD, 0},
    {"start session of the open display",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CStartSession>(&frame, true, 0); },
     CStartSession::IDD, 0},
    {"hide and show instruments",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The bare 0 travels through make_unique as an int and can no longer become a null pointer.
       // Where a constructor expects a pointer, the row has to say nullptr.
       return std::make_unique<CHideShowInstruments>(&frame, 0, CString(u"Screen"));
     },
     CHideShowInstruments::IDD, 0},
    {"array item choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectArrayItem>(&frame, 0, 0); },
     CSelectArrayItem::IDD, 0},
    Parented<CThreshIndependantAnimation>("threshold-independent animation", 0),
    {"visible scale",
     [](CMainFrame& frame, CInstrument& instrument, CChannelSet&) {
       // The instrument is passed by its control id, not as an object. Reading the id from the
       // fixture's instrument as the test runs ties the dialog to one that exists, which a number
       // written here would not.
       return std::make_unique<CVisibleScaleSettings>(&frame, instrument.m_controlId, 0);
     },
     CVisibleScaleSettings::IDD, 0},
    {"text input",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CInputString>(&frame, 0, 20); },
     CInputString::IDD, 0},
    Parented<CShowPhysicalChannels>("physical channels", 0),
    {"before the script",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CPreScript>(&frame, 0); },
     CPreScript::IDD, 0},
    {"picture choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectPicture>(0, &frame); },
     CSelectPicture::IDD, 0},
    {"processing settings",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The argument order differs between dialogs: here the frame comes first, in the picture
       // choice above it comes last. Follow the constructor when copying a row.
       return std::make_unique<CNeuroGuideProcessingSettings>(&frame, 0);
     },
     CNeuroGuideProcessingSettings::IDD, 0},
    Parented<CMultiBandSettings>("multi-band settings", 0),
    {"configuration",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSetConfiguration>(0, &frame); },
     CSetConfiguration::IDD, 0},
    Parented<CSensorLocations>("sensor locations", 0),
    Parented<CScaleSettings>("scale settings", 0),
    {"moving average percentage",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CMAPercentageSettings>(&frame, 0); },
     CMAPercentageSettings::IDD, 0},
    Parented<CSetCriterions>("criteria", 0),
    Parented<CVisualStimSet>("visual stimulus set", 0),
    Parented<CZeroCheck>("zero check", 0),
    Parented<CNonEditableSettings>("fixed settings", 0),
    {"screen order",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CScreenOrder>(0, &frame); },
     CScreenOrder::IDD, 0},
    {"review set",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CReviewSet>(&frame, 0, false); },
     CReviewSet::IDD, 0},
    {"screen choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectScreens>(&frame, 0); },
     CSelectScreens::IDD, 0},
    Parented<CEventTypeSettings>("event types", 0),
    {"channel set choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectChannelSet>(0, &frame, 0); },
     CSelectChannelSet::IDD, 0},
    {"review screen choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The two flags and the number between them convert to one another without complaint, so a
       // swapped order would still compile and open another form of the dialog.
       return std::make_unique<CSelectReviewScreens>(&frame, false, 0, false);
     },
     CSelectReviewScreens::IDD, 0},
    {"protocol choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectProtocol>(&frame, 0, 0); },
     CSelectProtocol::IDD, 0},
    {"trend graph colours",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CTrendGraphColor>(&frame, false); },
     CTrendGraphColor::IDD, 0},
    {"export type",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSelectExportType>(false, &frame); },
     CSelectExportType::IDD, 0},
    {"statistics choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSetODStatistics>(&frame, 0, FALSE); },
     CSetODStatistics::IDD, 0},
    Parented<CTrendInsideSession>("trend inside a session", 0),
    Parented<CTrendAcrossSessions>("trend across sessions", 0),
    Parented<CAboutDialog>("about", 0),
    Parented<CScreenReport>("screen report", 0),
    {"print session",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       return std::make_unique<CPrintSession>(&frame, 0xFFFF, false);
     },
     CPrintSession::IDD, 0},
    Parented<CSelectTrendReport>("trend report choice", 0),
    {"category editor",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CCategoryEditor>(0, &frame); },
     CCategoryEditor::IDD, 0},
    Parented<CFavouriteEditorWelcome>("favourites welcome", 0),
    Parented<CScaleIndependent>("independent scale", 0),
    Parented<CToneScaleSelect>("tone scale", 0),
    Parented<CAudioCdDriveSelect>("CD drive", 0),
    {"sound manager",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSoundManager>(&frame, &frame); },
     CSoundManager::IDD, 0},
    ForInstrument<CDampingSettings>("damping", 0),
    ForInstrument<CConstantRangeSettings>("constant range", 0),
    ForInstrument<CAnimationSettings>("animation settings", 0),
    {"template test options",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CTemplateTestOptions>(&frame, 0); },
     CTemplateTestOptions::IDD, 0},
    Parented<CEditVideo>("video editing", 0),
    Parented<CStorageEditor>("storage editor", 0),
    Parented<CVideoStreamSelectSettings>("video stream choice", 0),
    Parented<CVideoStreamBookmark>("video bookmark", 0),
    Parented<CVideoStreamPreview>("video preview", 0),
    {"data export",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) {
       // With the script's copy at hand, as the session window hands it
       // over: the dialog then sets the texts of its time range too.
       return std::make_unique<CExportData>(false, 0, true, &static_cast<CDBChannelSet&>(set), &frame);
     },
     CExportData::IDD, 0},
    {"SEA data export",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) {
       // The row receives a plain CChannelSet, while the dialog wants the database-backed type.
       // The static_cast is not checked at run time, so it holds only while the fixture's set
       // really is a CDBChannelSet. The dialog gets the address of the fixture's own set, which
       // outlives it.
       return std::make_unique<CExportSEAData>(false, false, &static_cast<CDBChannelSet&>(set), &frame);
     },
     CExportSEAData::IDD, 0},
    {"file names",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CShowFileNamesPopup>(&frame, 0); },
     CShowFileNamesPopup::IDD, 0},
    {"warning",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CWarningDlg>(2760, &frame); },
     CWarningDlg::IDD, 0},
    {"progress",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The text is fetched inside the lambda, so it is read from the language library once the
       // fixture is set up. Fetched while the table is built, it would be asked for before main.
       return std::make_unique<CProgressDialog>(100, LoadLangString(785), &frame);
     },
     CProgressDialog::IDD, 0},
    {"replay jump",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CReplayJumpTo>(0, &frame, &frame); },
     CReplayJumpTo::IDD, 0},
    {"rejection channels",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The frame fills two parameters, so CMainFrame has to convert to both of their types.
       return std::make_unique<CSelectRejectionChannels>(&frame, 0, &frame);
     },
     CSelectRejectionChannels::IDD, 0},
    {"temporary markers",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CTemporaryMarkers>(&frame, &frame); },
     CTemporaryMarkers::IDD, 0},
    {"repeat activity",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CRepeatActivity>(&frame, &frame); },
     CRepeatActivity::IDD, 0},
    {"virtual channels",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) {
       // The same unchecked cast as in the SEA export row, with the same condition on the
       // fixture's set.
       return std::make_unique<CVCSettings>(&frame, 0, 0, &static_cast<CDBChannelSet&>(set), false);
     },
     CVCSettings::IDD, 0},
    {"video stream settings",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The empty braces give the settings their default or zero values instead of undetermined
       // ones, so the dialog starts from the same state on each run.
       return std::make_unique<CVideoStreamSettings>(&frame, VideoStreamSettingsValues{});
     },
     CVideoStreamSettings::IDD, 0},
    {"DVD settings",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // Default settings again, for the same repeatable start.
       return std::make_unique<CDVDSettings>(&frame, ActionSettingsValues{});
     },
     CDVDSettings::IDD, 0},
    {"session to download from a card",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // One template gets three rows because the source is fixed at construction: a single row
       // would measure the dialog for one source and leave the other two untried. A further source
       // would need a row of its own.
       return std::make_unique<CSelectSessionToDownload>(&frame, CSelectSessionToDownload::kCardSource);
     },
     CSelectSessionToDownload::IDD, 0},
    {"session to download from a folder",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The row shares its template with its neighbours, so the name is what tells a failure for
       // the folder source from one for the card.
       return std::make_unique<CSelectSessionToDownload>(&frame, CSelectSessionToDownload::kFolderSource);
     },
     CSelectSessionToDownload::IDD, 0},
    {"session to download from a recorder",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // The source is given before the window is created, so it is already known when the dialog
       // sets its texts.
       return std::make_unique<CSelectSessionToDownload>(&frame, CSelectSessionToDownload::kWearableSource);
     },
     CSelectSessionToDownload::IDD, 0},
    {"web video player",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) {
       // A default media item is enough here, since the test measures the window's texts and does
       // not ask for playback.
       return std::make_unique<CYTPlayerDlg>(&frame, TMediaItem{}, false);
     },
     CYTPlayerDlg::IDD, 0},
};

INSTANTIATE_TEST_SUITE_P(EveryDialogMore, DialogTextFit, ::testing::ValuesIn(kUntopicalDialogs), everydialog::RowName);

}  // namespace dialogtextfit
