// The screen designer's editing canvas: one screen's frame (a CScreen in
// design mode) on the working copy "Temp.scr" of the data root, with the
// screen's channel set beside it. It loads the instruments of the screen,
// keeps the screen-wide settings of [ScreenInfo] and, when it closes,
// writes the screen's picture and hands the screen's file name back to the
// program that started the designer through "Trans.tmp".
//
// Created, it loads the screen and starts its one-shot start-up timer; when
// that fires, the canvas closes itself: the designer's open-and-save run.
#pragma once

#include <map>
#include <memory>

#include "designer/CEditorStatusBar.h"
#include "instruments/CScreen.h"
#include "mfc/CBitmap.h"
#include "mfc/CToolBar.h"
#include "mfc/CToolTipCtrl.h"

class CComboBox;
class CMenu;
class CPanelsmithDlg;
struct InstrumentCommand;
struct TScreenFileInfo;

class CEditor : public CScreen {
 public:
  static constexpr UINT_PTR kStartupTimer = 1;
  static constexpr UINT kStartupDelay = 10;
  static constexpr int kMinimumWidth = 800;
  static constexpr int kMinimumHeight = 240;
  static constexpr int kHighestType = 41;
  // The canvas's own commands.
  static constexpr UINT kCloseCommand = 32819;
  static constexpr UINT kCloseEditorCommand = 32909;
  static constexpr UINT kContentsCommand = 33020;
  static constexpr UINT kAboutCommand = 33021;
  static constexpr UINT kCanvasMenu = 140;
  // Menu 140's screen, edit, tools and option commands.
  static constexpr UINT kNewCommand = 32822;
  static constexpr UINT kSaveCommand = 32818;
  static constexpr UINT kSaveAsCommand = 32817;
  static constexpr UINT kDefaultBackgroundCommand = 32883;
  static constexpr UINT kEditBackgroundMenuCommand = 32982;
  static constexpr UINT kEditBackgroundCommand = 32790;
  static constexpr UINT kSelectAllMenuCommand = 32981;
  static constexpr UINT kSelectAllCommand = 33022;
  static constexpr UINT kScreenAttributesCommand = 33058;
  static constexpr UINT kFitToScreenCommand = 32949;
  static constexpr UINT kSoundManagerCommand = 8500;
  static constexpr UINT kConnectionsCommand = 8535;
  static constexpr UINT kMovingPaperCommand = 32914;
  static constexpr UINT kMovingTraceCommand = 32915;
  static constexpr UINT kGeneralScreenCommand = 32959;
  static constexpr UINT kScriptOnlyScreenCommand = 32960;
  static constexpr UINT kFirstTimeFrameCommand = 32990;
  static constexpr UINT kFirstReviewFrameCommand = 33024;
  static constexpr int kMaxMidiToneChannels = 15;

  // "PanelsmithHelp.chm" in the program folder, which every help request
  // of the designer opens.
  static CString HelpFilePath();

  CEditor(CPanelsmithDlg* mainDialog, bool newScreen);
  ~CEditor() override;

  // The frame window: the screen's file name as text, the main window as
  // parent and owner.
  bool CreateCanvas(const CRect& rect);

  // Host operations of the screen.
  CWnd* GetStatusBar() override { return &m_statusBar; }
  bool CreateSessionBars() override;
  CInstrument* CreateInstrument(int type) override;
  // The keyboard rules of the design-time instruments, then the screen's.
  bool HandleKey(UINT key, UINT repeat, UINT flags) override;
  // The keyboard rules of the current instrument (the keyboard hook and the
  // instruments' own key messages both come here); true when the key was
  // taken.
  bool HandleDesignKey(UINT key);
  void ReportInstrumentNotCreated(CInstrument* instrument) override;
  const CString& GetChannelSetName() override;
  const CString& GetScreenName() override { return m_fileName; }
  bool CanEditWithoutWarning() override { return m_isNewScreen; }
  void OnInstrumentModified() override { MarkModified(); }
  void MarkScreenModified() override { MarkModified(); }
  void OnInstrumentSelected(CInstrument* previous) override;
  void OnInstrumentSetCursor(int x, int y, int show) override;
  void ShowInstrumentSize(int width, int height) override { m_statusBar.ShowInstrumentSize(width, height); }
  void ShowInstrumentPosition(int x, int y) override { m_statusBar.ShowInstrumentPosition(x, y); }
  void ShowInstrumentId(int controlId) override { m_statusBar.ShowInstrumentId(controlId); }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0.0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return 1.0 / 256.0; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 0; }

  // What the design-time operations of the instruments ask of the canvas.
  bool ConfirmInstrumentDeletion(CInstrument* instrument) override;
  bool CanRemoveInstrument(CInstrument* instrument) override;
  bool DeleteInstrumentRecord(CInstrument* instrument) override;
  // The instrument the next paste copies; refused (text 722) while several
  // instruments are selected.
  void SetCopiedInstrument(CInstrument* instrument) override;
  // A duplicate of the instrument at (left, top) goes 12 pixels right of
  // and below it.
  void SetCopyOffset(int left, int top) override;
  // The point (client window pixels) where the next paste puts the copy.
  void SetPastePoint(CPoint point) { m_pastePoint = point; }
  // A left press anywhere on the canvas (its own pixels) is where a paste
  // puts the copy, on the 4-pixel grid of the client window.
  void TakePastePoint(CPoint pressed);
  // A copy of the copied instrument with all its settings rows under the
  // next control id, at the paste point; false (after text 721 or 905)
  // when nothing was pasted.
  bool PasteInstrument() override;
  bool IsPastingCopy() const override { return m_pasting; }
  int GetTemplateState() override { return m_templateState; }
  bool ShowComputations(int kind, int controlId, int group, bool sensors, bool required, bool header,
                        int subKind) override;
  int GetSensorTypeOfChannel(int channel) override;
  bool ResolveInputConnections(int controlId, int group, int& channel, CString& description) override;
  void BroadcastSourceRenamed(int controlId, const CString& name) override;
  void OnInstrumentModeChanged(int controlId) override;
  // The channel dialog of the choice's kind, one channel, preset with the
  // instrument's input and its array item.
  bool ChooseInputChannel(CInstrument& instrument, InputChannelChoice& choice) override;
  // A computation's settings and value, or a general constant's value, as
  // the channel-set file stores them.
  bool GetVirtChannelSettings(int channel, void* block, int& algorithm, bool withValue, float& value) override;
  // "<data root>\Channels\<the screen's set>".
  CString ChannelSetPath();

  // Screen options (menu 140); true for one of their commands.
  bool OnOptionCommand(UINT command);
  // The seconds of a time-frame command, 0 for another command; the review
  // frames add -1 (size to activity) and -2 (size to session).
  static short TimeFrameOf(UINT command);
  static short ReviewTimeFrameOf(UINT command);
  short TimeFrameSeconds() const { return m_timeFrameSeconds; }
  short ReviewTimeFrameSeconds() const { return m_reviewTimeFrameSeconds; }
  // The time-based graphs lay out their time axis for the new time frame.
  void ApplyTimeFrameToInstruments();

  // Every instrument's position and size scaled from the canvas's size at
  // the last fit to its size now.
  void OnFitToScreen();
  // The background dialog; its choice stored in [ScreenInfo].
  void OnEditScreenBackground();
  // Before a MIDI splitter is placed: every sound of the screen removed,
  // when the user agrees; false when the splitter may not be placed.
  bool RemoveAllSoundFeedback();

  // Saving and new screens; true for one of their commands.
  bool OnFileCommand(UINT command);
  void OnSave();
  void OnSaveAs();
  void OnNewScreen();
  void OnInstrumentConnections();
  // Writes the working copy to the screens folder of the channel set under
  // the file name; unless forced only a modified screen. False when
  // nothing was written.
  bool SaveScreen(bool forced, const CString& fileName);
  // False (after text 347, the instrument selected) when an instrument
  // that needs an input has none; in template editing always true.
  bool CheckAllInstrumentsConnected();

  // Services for the instruments' settings dialogs.
  bool IsInstrumentNameUnique(int controlId, const CString& name);
  void FillCounterCombo(CComboBox& combo, int controlIdLimit);
  void FillParentCombo(CComboBox& combo, int controlIdLimit);
  void FillSourceCombo(CComboBox& combo, int controlIdLimit, bool includeVirtualChannels, bool addNoneEntry);
  bool CanRemoveInstrumentById(int controlId);
  bool IsSwitchEncoderFree(CInstrument* switchInstrument, int encoder);
  bool IsSoundScaleIndependent(int controlId);
  void DeleteInstrumentSound(int controlId);

  // The title takes " *" at the first change.
  void MarkModified();
  // Stores the [ScreenInfo] row and fills the screen's file information
  // from it; false when [ScreenInfo] cannot be opened.
  bool StoreScreenInfo(const CString& fileName, TScreenFileInfo& info);
  // The canvas's only way out: the picture of a changed screen, the
  // databases closed, "Trans.tmp", the main window told to close, the frame
  // gone. Runs once.
  void CloseCanvas();

  // While the designer works on a screen template: 1 while a screen becomes
  // one, 2 while one is applied to a channel set. Tests set it.
  void SetTemplateState(int state) { m_templateState = state; }

  bool IsModified() const { return m_isModified; }
  bool IsNewScreen() const { return m_isNewScreen; }
  const CString& Description() const { return m_description; }
  const CString& Category() const { return m_category; }
  const CString& FileName() const { return m_fileName; }
  bool HasFileName() const { return m_hasFileName; }
  CInstrument* CopiedInstrument() const { return m_copiedInstrument; }
  // The picture of the screen: the screen's path without its extension;
  // empty when the screen has no file name yet.
  CString PictureBaseName() const;
  CEditorStatusBar& StatusBar() { return m_statusBar; }
  CToolBar& InstrumentToolBar() { return m_toolBar; }
  CToolTipCtrl& ToolTips() { return m_toolTip; }

  // Placement: the type the next click places (-1 none) and the pressed
  // tool bar button (-1 none).
  int PendingInstrumentType() const { return m_pendingInstrumentType; }
  int PendingToolCommand() const { return m_pendingToolCommand; }
  // Arms the placement of the command's instrument; false for another
  // command.
  bool OnInstrumentCommand(UINT command);
  // Deselects every instrument and places the armed one, if any, with its
  // top left at the point of the client window (a click, or where the
  // context menu opened), and pops the pressed button up.
  void PlacePendingInstrument(CPoint point);
  // A new instrument under the next control id: its defaults and window
  // made, snapped at the point and selected; false (the instrument
  // deleted, the id given back) when it could not be made.
  bool PlaceNewInstrument(CInstrument* instrument, CPoint point);
  // A button of the instrument tool bar whose instrument a screen holds a
  // limited number of.
  void EnableInstrumentButton(UINT command, bool enable);
  // The pressed button pops up; the placement is dropped.
  void ReleaseToolButton();
  void CancelPlacement();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // A left press on the client window deselects every instrument and
  // completes an armed placement.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The canvas's context menu at a screen point ((-1, -1): from the
  // keyboard, at the client window's origin); its instrument items place
  // their instrument where the menu opened.
  void OpenContextMenu(CPoint point);
  CPoint ContextMenuPoint() const { return m_contextMenuPoint; }
  // The menu picture made for a tool bar command's image, null before any
  // menu asked for it.
  HBITMAP HeldMenuBitmap(UINT imageCommand) const;
  // The menu of a drop-down button below the button: its items arm their
  // placement as the tool bar's buttons do.
  void OpenDropDownMenu(UINT button);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  // The creation steps; -1 when creation fails.
  int OnCreateCanvas();
  // Close, About and help; false for a command the canvas leaves to the
  // screen.
  bool OnCanvasCommand(UINT command);
  static bool IsCanvasCommand(UINT command) {
    return command == kCloseCommand || command == kCloseEditorCommand || command == kContentsCommand ||
           command == kAboutCommand;
  }
  static void RegisterCanvasMenu();
  // ChooseInputChannel of up to four channels of one axis.
  bool ChooseInputChannels(CInstrument& instrument, InputChannelChoice& choice);
  // The commands of menu 140 beside the canvas's own.
  static bool IsEditingCommand(UINT command);
  void ApplyMenuTexts();
  void CheckOptionItems();
  void SetGraphModeOption(int mode);
  void SetTimeFrameOption(short seconds);
  void ChooseDefaultInstrumentBackground();
  void EditScreenAttributes();
  // Text 448 and false at more MIDI tone channels than the screen has.
  bool CheckMidiToneChannels();
  // The screens folder of the channel set and the one above it; false
  // (after text 263) when one cannot be made.
  bool EnsureScreensFolder();
  // Copies the working copy over the destination through a file beside
  // it, so that a failed copy leaves the old screen whole.
  bool ReplaceScreenFile(const CString& workingCopy, const CString& destination);
  bool ReopenWorkingCopy();
  // Every instrument's part of a save; false when one of them could not
  // be saved whole (the others are saved all the same).
  bool SaveAllInstruments();
  // One instrument's part: its own rows (SaveToDatabase), then where it
  // stands, its [ControlInfo] row, added when the file has none; the
  // instrument has its record once that row is written.
  bool SaveInstrument(CInstrument& instrument);
  bool SaveInstrument(CInstrument& instrument, CRecControlInfo& placements);
  void ApplyNewScreenDefaults();
  bool IsPasteRefused(CInstrument& copied);
  bool CopyInstrumentRows(CInstrument& copied, int newId);
  bool CopyTableRow(CInstrument& copied, const CString& table, int newId);
  bool PlacePastedInstrument(CInstrument& copied, int newId);
  void TakeFitReference();
  bool AddNewScreenInfoRow();
  CString ScreensFolder() const;
  void AddToolTips();
  bool IsInstrumentItemOffered(const InstrumentCommand& entry);
  // The items of a drop-down button's menu: their context-menu commands
  // (placing at once) or their drop-down commands (arming).
  void FillDropDownMenu(CMenu& menu, UINT dropDown, bool placing);
  // Gives a menu item the image of a tool bar button and the text of a
  // number; the picture is made the first time and kept with the canvas.
  void SetMenuItemImage(HMENU menu, UINT item, BOOL byPosition, CToolBar& bar, UINT imageCommand, int text);
  HBITMAP MenuBitmap(CToolBar& bar, UINT imageCommand);
  int CreateSteps();
  // Steps 3 and 4: the working copy and the channel set; false (after the
  // message and the close) when either cannot be used.
  bool OpenScreenFiles();
  bool CheckChannelSet();
  void TakeScreenNames();
  void StartNewScreen();
  // False when the screen's [Sound] cannot be read.
  bool LoadExistingScreen();
  // The designer-wide CD flag set when a [Sound] row of the screen plays
  // the CD; false when [Sound] cannot be read.
  bool TakeAudioCdInUse();
  void WriteOpeningScreenInfo();
  void WritePicture(const CString& baseName);
  void ShowWarning(const CString& text);
  void SetModifiedTitle();

  CPanelsmithDlg* m_mainDialog;
  int m_pendingInstrumentType = -1;
  int m_pendingToolCommand = -1;
  bool m_isNewScreen;
  bool m_hasFileName = false;
  bool m_isModified = false;
  bool m_closed = false;
  bool m_creating = false;
  CEditorStatusBar m_statusBar;
  CToolBar m_toolBar;
  CToolBar m_imageBar;  // only the source of the menus' images
  CToolTipCtrl m_toolTip;
  std::map<UINT, std::unique_ptr<CBitmap>> m_menuBitmaps;  // by image command
  CString m_fileName;
  CString m_description;
  CString m_category;
  CString m_channelSetName;
  UINT_PTR m_startupTimerId = 0;
  short m_timeFrameSeconds = 5;
  short m_reviewTimeFrameSeconds = 5;
  bool m_windowMovedOrSized = false;
  CRect m_sizeMoveStart;
  CRect m_clientWindowRect;
  CPoint m_contextMenuPoint;
  int m_templateState = 0;
  CInstrument* m_copiedInstrument = nullptr;
  CPoint m_pastePoint{-1, -1};
  bool m_pasting = false;
  // The canvas's rectangle at the last fit, in its client coordinates.
  CRect m_fitReference;
};
