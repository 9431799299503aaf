// ScreenMender's steps one at a time, in this process, on screens made from
// the template and taken back to an older layout: the values the rows get.
#include <sqlite3.h>
#include <unistd.h>

#include <optional>

#include "../screenmender/CScreenMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "datafiles/LanguageTexts.h"

namespace upgradetest {
namespace {

using Rows = std::vector<std::string>;

// The dialog with its run's log in reach.
struct ScreenProbe : CScreenMenderDlg {
  ScreenProbe() : CScreenMenderDlg(CString()) {}
  using CScreenMenderDlg::RunLog;
};

// A test makes its screen with Screen, passes one step or several to RunStep, then reads the file
// back with Column and the outcome with Log() and dialog_->FileFailed(). The steps run in the
// test's own process, so a lambda can call a single method of the dialog without the walk around
// it.
class ScreenMenderSteps : public DataRootTest {
 protected:
  // A screen with the statements run on it.
  fs::path Screen(std::initializer_list<const char16_t*> statements, const std::string& name = "Steps.scr") {
    // The same name gives the same path, so a loop over cases works on one file again and again.
    // The expected rows hold only as long as FromTemplate puts a new copy over the last case's
    // screen.
    const fs::path path = FromTemplate("Screens.emp", Root() / "Screens" / "Set" / name);
    // The statements run in the order given. Columns are dropped before the rows go in, so that
    // the rows are written in the older layout and the step finds them without the new values.
    Execute(path, statements);
    return path;
  }

  // Runs a step on the screen as the walk hands it over.
  template <typename Step>
  void RunStep(const fs::path& path, Step step, const std::string& name = "Steps.scr") {
    // A new dialog for each run, so that FileFailed() afterwards speaks of this run and not of an
    // earlier case in the same loop.
    dialog_ = std::make_unique<ScreenProbe>();
    // The tests compare the whole log text, so they count on Open starting the file empty. In
    // InstrumentNamesCopiedTableByTable a case that logs a line is followed by one that expects
    // none.
    dialog_->RunLog().Open(Windows(Root() / "screens.log"));
    // A failed ASSERT leaves RunStep only, not the test that called it, so the caller's checks
    // still run, on a screen no step has touched. It also requires this function to return void.
    ASSERT_TRUE(dialog_->OpenScreenDatabase(Windows(path)));
    const CString fileName(win32::FromUtf8(name).c_str());
    // The second name is the one the log shows, as in "database Set\Steps.scr"; the bare file name
    // is what the description is made from. Neither has to match the file on disk, so a test can
    // pass a name that no file bears.
    dialog_->SetCurrentFile(fileName, _T("Set\\") + fileName);
    step(*dialog_);
    // Screen and log are closed before the caller opens the screen with Column and reads the log
    // with Log(). The dialog itself stays alive, because its FileFailed() is asked for later.
    dialog_->CloseScreenDatabase();
    dialog_->RunLog().Close();
  }

  std::string Log() const { return ReadFile(Root() / "screens.log"); }

  // Runs SQLite's own statements on the screen: what the suite's SQL has no
  // words for, such as a trigger that refuses every change of a table.
  static void ExecuteNative(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // sqlite3_exec runs all statements of the text in order and stops at the first error, so one
    // call can rebuild a table. EXPECT rather than ASSERT lets the close below run after a failure
    // too.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }

  // Null until the first RunStep, then the dialog of the latest run; a further RunStep destroys
  // the one before.
  std::unique_ptr<ScreenProbe> dialog_;
};

// ScreenInfo: a row without a real key takes 1; added time frames are set,
// the review frame from the screen's own frame; narrow screens widen.
TEST_F(ScreenMenderSteps, ScreenInfoKeyTimeFramesAndWidth) {
  struct Case {
    const char* what;
    // The list only points at its strings. They live as long as the cases array because the list
    // is initialised in place there; a list assigned to a Case later would be left pointing at
    // strings that are gone.
    std::initializer_list<const char16_t*> older;
    Rows expected;  // ScreenID, DefaultTimeFrame, ReviewTimeFrame, Right
  };
  // The width rule, traced: 0 to 800 is narrower than 1024, so Right becomes 0 + 1024. 10 to 900
  // is 890 wide and gives 10 + 1024 = 1034, so Left counts. 100 to 1500 is 1400 wide and stays. A
  // DefaultTimeFrame that had to be added is 5, and the review frame follows it.
  const Case cases[] = {
      {"key 0 replaced, review frame from the screen's",
       {u"ALTER TABLE ScreenInfo DROP COLUMN ReviewTimeFrame",
        u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame, [Left], [Right]) VALUES (0, 7, 0, 800)"},
       {"1|7|7|1024"}},
      {"both frames added",
       {u"ALTER TABLE ScreenInfo DROP COLUMN ReviewTimeFrame", u"ALTER TABLE ScreenInfo DROP COLUMN DefaultTimeFrame",
        u"INSERT INTO ScreenInfo (ScreenID, [Left], [Right]) VALUES (4, 100, 1500)"},
       {"4|5|5|1500"}},
      {"current row left alone", {u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame, ReviewTimeFrame, [Left], [Right]) VALUES (3, 9, 2, 10, 900)"},
       {"3|9|2|1034"}},
      {"empty table stays empty", {u"ALTER TABLE ScreenInfo DROP COLUMN ScreenID"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Screen(c.older);
    // Both steps run while the screen is open once, the added columns first, so the one query
    // below can check the outcome of the two together.
    RunStep(path, [](CScreenMenderDlg& d) {
      d.UpdateScreenInfoTable();
      d.FixScreenDescriptionAndWidth();
    });
    EXPECT_EQ(Column(path, u"SELECT ScreenID & '|' & DefaultTimeFrame & '|' & ReviewTimeFrame & '|' & [Right] FROM ScreenInfo"),
              c.expected);
    EXPECT_FALSE(dialog_->FileFailed());
  }
}

// A current screen's [ScreenInfo] is only read: here the table is one the
// provider can read but not open for writing. Columns added to it are set
// in the screen's first row alone.
TEST_F(ScreenMenderSteps, ScreenInfoWrittenOnlyWhenItNeedsIt) {
  const fs::path current =
      Screen({u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame, ReviewTimeFrame) VALUES (2, 9, 3)"});
  // INSERT with SELECT * pairs columns by position, so this list must keep the number and order of
  // the template's columns; a column added to the template's ScreenInfo has to be added here as
  // well. WITHOUT ROWID demands a declared primary key, which ScreenID is.
  ExecuteNative(current,
                "DROP TRIGGER [ScreenInfo$YesNoInsert]; DROP TRIGGER [ScreenInfo$YesNoUpdate];"
                "ALTER TABLE ScreenInfo RENAME TO Kept;"
                "CREATE TABLE ScreenInfo (ScreenID INTEGER PRIMARY KEY, ChannelSet VARCHAR(255), Description VARCHAR(255),"
                " BackgroundType BIT, BackgroundColor INTEGER, DisplayMode TINYINT, Picture VARCHAR(255), [Left] INTEGER,"
                " [Top] INTEGER, [Bottom] INTEGER, [Right] INTEGER, MaxControlID SMALLINT, MIDIToneChannels TINYINT,"
                " Category VARCHAR(255), DefaultInstrumentBgrColor INTEGER, DefaultTimeFrame SMALLINT DEFAULT 5,"
                " DefaultGraphMode BIT, DateModified DATETIME, ScreenType SMALLINT, ReviewTimeFrame SMALLINT,"
                " Monitors SMALLINT, DualMonitor BIT, SuiteName VARCHAR(50)) WITHOUT ROWID;"
                "INSERT INTO ScreenInfo SELECT * FROM Kept; DROP TABLE Kept;");
  RunStep(current, [](CScreenMenderDlg& d) { d.UpdateScreenInfoTable(); });
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(dialog_->FileFailed());
  // The two time frames differ on purpose: had the step set the review frame from the screen's own
  // frame again, this would read 2|9.
  EXPECT_EQ(Column(current, u"SELECT ScreenID & '|' & ReviewTimeFrame FROM ScreenInfo"), Rows{"2|3"});

  const fs::path twoRows = Screen({u"ALTER TABLE ScreenInfo DROP COLUMN ReviewTimeFrame",
                                   u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame) VALUES (1, 7)",
                                   u"INSERT INTO ScreenInfo (ScreenID, DefaultTimeFrame) VALUES (2, 9)"});
  RunStep(twoRows, [](CScreenMenderDlg& d) { d.UpdateScreenInfoTable(); });
  EXPECT_FALSE(dialog_->FileFailed());
  // The first row takes its own frame, 7. The second shows 5 and not its own 9, which tells a
  // value set from the row apart from the one the added column brought.
  EXPECT_EQ(Column(twoRows, u"SELECT ScreenID & '|' & ReviewTimeFrame FROM ScreenInfo ORDER BY ScreenID"),
            (Rows{"1|7", "2|5"}));
}

TEST_F(ScreenMenderSteps, DescriptionFromFileName) {
  // The name without its extension is 255 characters, exactly what the VARCHAR(255) of Description
  // holds, so nothing may be cut. The other edge is ".scr", where nothing is left before the dot
  // and the description stays empty.
  const std::string longName = std::string(255, 'n') + ".scr";
  const struct {
    std::string file;
    std::string description;
  } cases[] = {{"Relax.scr", "Relax"}, {".scr", ""}, {longName, std::string(255, 'n')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    const fs::path path = Screen({u"INSERT INTO ScreenInfo (ScreenID, Description, [Left], [Right]) VALUES (1, '', 0, 1024)"});
    // The name goes to the dialog only; the screen on disk is still Steps.scr. The long name, 259
    // characters with its extension, would be too long for a file on common file systems.
    RunStep(path, [](CScreenMenderDlg& d) { d.FixScreenDescriptionAndWidth(); }, c.file);
    EXPECT_EQ(Column(path, u"SELECT Description FROM ScreenInfo"), Rows{c.description});
  }
}


// A retyped column keeps every row's value, past the hundred rows the old
// form kept; Flash instruments turn into animations on the first run only.
TEST_F(ScreenMenderSteps, RetypeKeepsEveryRowAndFlashBecomesAnimation) {
  const fs::path path = Screen({u"ALTER TABLE AVIAnimation DROP COLUMN FromCounter",
                                u"ALTER TABLE AVIAnimation ADD COLUMN FromCounter YESNO",
                                u"ALTER TABLE ControlInfo DROP COLUMN FromFlashToAVI"});
  {
    // The block ends this connection's life before RunStep opens the same file.
    CADODatabase database;
    ASSERT_TRUE(database.Open(Windows(path)));
    // One transaction around all the inserts; without it SQLite would commit each of the 150 rows
    // by itself, which is slow.
    database.BeginTrans();
    for (int id = 1; id <= 150; ++id) {
      // Every third row is TRUE: 150 / 3 = 50 rows, of which 17 (102 to 150) lie past the first
      // hundred. A copy that stopped at a hundred rows would keep only 33.
      CString sql;
      sql.Format(_T("INSERT INTO AVIAnimation (ControlID, FromCounter, FileName) VALUES (%d, %s, 'a%d.swf')"), id,
                 id % 3 == 0 ? _T("TRUE") : _T("FALSE"), id);
      database.Execute(sql);
    }
    database.Execute(_T("UPDATE AVIAnimation SET FileName = 'Waves.swf' WHERE ControlID = 3"));
    database.Execute(_T("UPDATE AVIAnimation SET FileName = 'my.clip.swf' WHERE ControlID = 4"));
    // Types 35 and 35 are to be converted, while ControlID 5 has type 8 from the start and shows
    // that such a row is not marked as converted.
    database.Execute(_T("INSERT INTO ControlInfo (ControlID, Type) VALUES (3, 35)"));
    database.Execute(_T("INSERT INTO ControlInfo (ControlID, Type) VALUES (4, 35)"));
    database.Execute(_T("INSERT INTO ControlInfo (ControlID, Type) VALUES (5, 8)"));
    database.Execute(_T("INSERT INTO Components (FileName) VALUES ('Waves.swf')"));
    database.Execute(_T("INSERT INTO Components (FileName) VALUES ('my.clip.swf')"));
    database.CommitTrans();
  }
  RunStep(path, [](CScreenMenderDlg& d) {
    d.UpdateAVIAnimationTable();
    d.ConvertFlashInstruments();
  });
  EXPECT_FALSE(dialog_->FileFailed());
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM AVIAnimation WHERE FromCounter = 1"), Rows{"50"});
  Rows multiplesOfThree;
  for (int id = 3; id <= 150; id += 3) multiplesOfThree.push_back(std::to_string(id));
  EXPECT_EQ(Column(path, u"SELECT ControlID FROM AVIAnimation WHERE FromCounter = 1 ORDER BY ControlID"), multiplesOfThree);
  // The name is cut at its first dot, not its last: my.clip.swf becomes my.avi. Components must be
  // renamed by the same rule, or its entries would no longer match the names in AVIAnimation.
  EXPECT_EQ(Column(path, u"SELECT FileName FROM AVIAnimation WHERE ControlID IN (3, 4) ORDER BY ControlID"),
            (Rows{"Waves.avi", "my.avi"}));
  // The order expected here ignores case. By character codes "Waves.avi" would come before
  // "my.avi".
  EXPECT_EQ(Column(path, u"SELECT FileName FROM Components ORDER BY FileName"), (Rows{"my.avi", "Waves.avi"}));
  // Both rows of type 35 are now type 8 with the flag TRUE, which reads as -1. The row that had
  // type 8 already gets the flag FALSE, 0.
  EXPECT_EQ(Column(path, u"SELECT Type & '|' & FromFlashToAVI FROM ControlInfo ORDER BY ControlID"),
            (Rows{"8|-1", "8|-1", "8|0"}));
  // On the second run FromCounter already has its new type and no row of type 35 is left. The
  // flags of the first run are cleared, so they mark what the latest run converted, and the 50
  // counters must come through unchanged.
  RunStep(path, [](CScreenMenderDlg& d) {
    d.UpdateAVIAnimationTable();
    d.ConvertFlashInstruments();
  });
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM ControlInfo WHERE FromFlashToAVI"), Rows{"0"});
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM AVIAnimation WHERE FromCounter = 1"), Rows{"50"});
}

// Names go into [ControlInfo] by ControlID, a later table's over an earlier
// one's; an empty name leaves the row's own.
TEST_F(ScreenMenderSteps, InstrumentNamesCopiedIntoControlInfo) {
  const fs::path path = Screen({u"INSERT INTO ControlInfo (ControlID, Name) VALUES (1, 'Old one')",
                                u"INSERT INTO ControlInfo (ControlID, Name) VALUES (2, 'Old two')",
                                u"INSERT INTO ControlInfo (ControlID, Name) VALUES (3, 'Old three')",
                                u"INSERT INTO Bargraph (ControlID, Name) VALUES (1, 'Bar')",
                                u"INSERT INTO Bargraph (ControlID, Name) VALUES (2, '')",
                                u"INSERT INTO Scale (ControlID, Name) VALUES (3, 'Scale')",
                                u"INSERT INTO [Link] (ControlID, LinkName) VALUES (3, 'Link')"});
  RunStep(path, [](CScreenMenderDlg& d) { d.CopyInstrumentNamesToControlInfo(); });
  // Row 1 takes "Bar" and row 2 keeps its own name because the Bargraph name is empty. Row 3 gets
  // "Scale" first and then "Link", so the order in which the step reads the tables decides the
  // result.
  EXPECT_EQ(Column(path, u"SELECT Name FROM ControlInfo ORDER BY ControlID"), (Rows{"Bar", "Old two", "Link"}));
}

// [ControlInfo] is opened first and the instrument tables are read only
// when it has rows; the names of the tables read before one that fails are
// kept, and only the first row of a ControlID takes its name.
TEST_F(ScreenMenderSteps, InstrumentNamesCopiedTableByTable) {
  struct Case {
    const char* what;
    std::initializer_list<const char16_t*> older;
    std::optional<Rows> names;  // none: no table to look at
    std::string log;
  };
  // Dropping Link makes the order of reading visible. With ControlInfo gone too, only ControlInfo
  // is logged, so the step ended there. With ControlInfo empty, the missing Link is not noticed at
  // all. With one row, "Bar" is already stored when Link fails.
  const Case cases[] = {
      {"no ControlInfo table", {u"DROP TABLE ControlInfo", u"DROP TABLE [Link]"}, std::nullopt,
       "Cannot open ControlInfo table in database Set\\Steps.scr\r\n"},
      {"empty ControlInfo reads no instrument table", {u"DROP TABLE [Link]"}, Rows{}, ""},
      {"names before a missing table are kept",
       {u"INSERT INTO ControlInfo (ControlID, Name) VALUES (1, 'Old')", u"INSERT INTO Bargraph (ControlID, Name) VALUES (1, 'Bar')",
        u"DROP TABLE [Link]"},
       Rows{"Bar"}, "Cannot open Link recordset in database Set\\Steps.scr\r\n"},
      {"first row of a ControlID only",
       {u"INSERT INTO ControlInfo (ControlID, Name) VALUES (1, 'First')",
        u"INSERT INTO ControlInfo (ControlID, Name) VALUES (1, 'Second')",
        u"INSERT INTO Bargraph (ControlID, Name) VALUES (1, 'Bar')"},
       Rows{"Bar", "Second"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Screen(c.older);
    RunStep(path, [](CScreenMenderDlg& d) { d.CopyInstrumentNamesToControlInfo(); });
    // Without a ControlInfo table there is nothing to query, so that case is judged by its log and
    // FileFailed() alone.
    if (c.names) EXPECT_EQ(Column(path, u"SELECT Name FROM ControlInfo ORDER BY Name"), *c.names);
    EXPECT_EQ(Log(), c.log);
    // In these cases a logged line and a failed file go together. That is no general rule: a
    // column that cannot be added is logged without failing the screen.
    EXPECT_EQ(dialog_->FileFailed(), !c.log.empty());
  }
}

// A Flash conversion whose row cannot be stored says so, not that the table
// could not be opened.
TEST_F(ScreenMenderSteps, FlashConversionThatCannotStoreARowSaysSo) {
  // Type 8 is enough here although it needs no conversion, because the step stores the cleared
  // flag in such a row as well and so runs into the trigger.
  const fs::path path = Screen({u"INSERT INTO ControlInfo (ControlID, Type) VALUES (1, 8)"});
  // The trigger refuses updates only. The table still opens and reads normally, so the failure
  // comes at the storing of the row and not before.
  ExecuteNative(path, "CREATE TRIGGER Refused BEFORE UPDATE ON ControlInfo BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  RunStep(path, [](CScreenMenderDlg& d) { d.ConvertFlashInstruments(); });
  EXPECT_EQ(Log(), "Cannot modify ControlInfo recordset in database Set\\Steps.scr\r\n");
  EXPECT_TRUE(dialog_->FileFailed());
}

// A column that cannot be added (here: the table is a view) is logged, but
// leaves the screen to be compacted and stamped current.
TEST_F(ScreenMenderSteps, AColumnThatCannotBeAddedDoesNotFailTheScreen) {
  const fs::path path = Screen({u"ALTER TABLE Linegraph DROP COLUMN TemplateWidth"});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The column was dropped before the table was renamed, as SQLite cannot alter the columns of a
  // view. The view has the table's old name, so the step finds Linegraph but its ALTER TABLE is
  // refused.
  EXPECT_EQ(sqlite3_exec(db,
                         "ALTER TABLE Linegraph RENAME TO LinegraphRows;"
                         "CREATE VIEW Linegraph AS SELECT * FROM LinegraphRows;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  RunStep(path, [](CScreenMenderDlg& d) { d.UpdateLinegraphTable(); });
  EXPECT_FALSE(dialog_->FileFailed());
  // Looks at the real table behind the view: the column is still absent, so the adding did fail
  // and the check above was made on a screen that met the error.
  EXPECT_FALSE(HasColumn(path, u"LinegraphRows", u"TemplateWidth"));
}

// Columns added to tables with rows: each row gets the column's value for
// rows already there, or the table's rule; columns that were there keep
// their values.
TEST_F(ScreenMenderSteps, AddedColumnsTakeTheirRowValues) {
  struct Case {
    const char* what;
    std::initializer_list<const char16_t*> older;
    // Called through the dialog RunStep opened, so a case can name any public method of the dialog
    // that takes no arguments and returns nothing.
    void (CScreenMenderDlg::*step)();
    const char16_t* query;
    // One string for each row, in ControlID order where there are several. The & operator joins
    // Null as nothing, so a LargeFont that was never set leaves the text ending in "|", while TRUE
    // reads as -1 and FALSE as 0.
    Rows expected;
  };
  // The line graph rule, traced: Template with ThickTemplate gives width 20, Template alone gives
  // 2, and without Template the width is 1 and the colour 0, even where ThickTemplate is TRUE. For
  // the numeric instrument a counter gets precision 0 and any other row 2.
  const Case cases[] = {
      {"line graph templates",
       {u"ALTER TABLE Linegraph DROP COLUMN TemplateWidth", u"ALTER TABLE Linegraph DROP COLUMN TemplateColor",
        u"INSERT INTO Linegraph (ControlID, Template, ThickTemplate) VALUES (1, TRUE, TRUE)",
        u"INSERT INTO Linegraph (ControlID, Template, ThickTemplate) VALUES (2, TRUE, FALSE)",
        u"INSERT INTO Linegraph (ControlID, Template, ThickTemplate, LargeFont) VALUES (3, FALSE, TRUE, TRUE)"},
       &CScreenMenderDlg::UpdateLinegraphTable,
       u"SELECT TemplateWidth & '|' & TemplateColor & '|' & LargeFont FROM Linegraph ORDER BY ControlID",
       {"20|16711808|", "2|16711808|", "1|0|-1"}},
      {"filled graph template width",
       {u"ALTER TABLE FilledGraph DROP COLUMN TemplateWidth", u"INSERT INTO FilledGraph (ControlID) VALUES (1)"},
       &CScreenMenderDlg::UpdateFilledGraphTable, u"SELECT TemplateWidth FROM FilledGraph", {"1"}},
      {"percentage calculation kept",
       {u"ALTER TABLE PercentageInstrument DROP COLUMN OriginalCalculationType",
        u"ALTER TABLE PercentageInstrument DROP COLUMN Align",
        u"INSERT INTO PercentageInstrument (ControlID, CalculationType) VALUES (1, 3)"},
       &CScreenMenderDlg::UpdatePercentageInstrumentTable,
       u"SELECT OriginalCalculationType & '|' & Align FROM PercentageInstrument", {"3|2"}},
      {"3D spectrum view",
       {u"ALTER TABLE History DROP COLUMN YMaxVisible", u"ALTER TABLE History DROP COLUMN YMinVisible",
        u"ALTER TABLE History DROP COLUMN Elevation", u"ALTER TABLE History DROP COLUMN Rotation",
        u"ALTER TABLE History DROP COLUMN Zoom", u"ALTER TABLE History DROP COLUMN HorizOffset",
        u"ALTER TABLE History DROP COLUMN VertOffset", u"ALTER TABLE History ADD COLUMN ViewXCenter DOUBLE",
        u"INSERT INTO History (ControlID, YMax, YMin) VALUES (1, 100, 0)",
        u"INSERT INTO History (ControlID, YMax, YMin) VALUES (2, 50, -10)"},
       &CScreenMenderDlg::UpdateHistoryTable,
       u"SELECT YMaxVisible & '|' & YMinVisible & '|' & Elevation & '|' & Rotation & '|' & Zoom & '|' & HorizOffset & "
       u"'|' & VertOffset FROM History ORDER BY ControlID",
       {"100|0|334|327|70|4|-10", "0|-10|334|327|70|4|-10"}},
      {"spectrum visible range",
       {u"ALTER TABLE Spectrum DROP COLUMN XMaxVisible", u"ALTER TABLE Spectrum DROP COLUMN XMinVisible",
        u"INSERT INTO Spectrum (ControlID, XMin, XMax) VALUES (1, 0, 40)",
        u"INSERT INTO Spectrum (ControlID, XMin, XMax) VALUES (2, 2, 40)"},
       &CScreenMenderDlg::UpdateSpectrumTable,
       u"SELECT XMaxVisible & '|' & XMinVisible FROM Spectrum ORDER BY ControlID", {"0|0", "40|2"}},
      {"histogram polarity and line type",
       {u"ALTER TABLE Histogram DROP COLUMN TwoPolarityY2", u"ALTER TABLE Histogram DROP COLUMN LineGraphType",
        u"ALTER TABLE Histogram ADD COLUMN LineGraphType YESNO",
        u"INSERT INTO Histogram (ControlID, SignalChannelNumber6, LineGraphType) VALUES (1, 4, TRUE)",
        u"INSERT INTO Histogram (ControlID, SignalChannelNumber4, LineGraphType) VALUES (2, 4, FALSE)"},
       &CScreenMenderDlg::UpdateHistogramTable,
       u"SELECT TwoPolarityY2 & '|' & LineGraphType FROM Histogram ORDER BY ControlID", {"-1|2", "0|0"}},
      {"numeric precision",
       {u"ALTER TABLE [Numeric] DROP COLUMN [Precision]", u"INSERT INTO [Numeric] (ControlID, [Counter]) VALUES (1, TRUE)",
        u"INSERT INTO [Numeric] (ControlID, [Counter]) VALUES (2, FALSE)"},
       &CScreenMenderDlg::UpdateNumericTable, u"SELECT [Precision] FROM [Numeric] ORDER BY ControlID", {"0", "2"}},
      {"short-time spectrum",
       {u"ALTER TABLE STFTInstrument DROP COLUMN AmplitudeMin", u"ALTER TABLE STFTInstrument DROP COLUMN LargeFont",
        u"INSERT INTO STFTInstrument (ControlID) VALUES (1)"},
       &CScreenMenderDlg::UpdateSTFTInstrumentTable, u"SELECT AmplitudeMin & '|' & LargeFont FROM STFTInstrument",
       {"0|0"}},
      {"connection mode",
       {u"ALTER TABLE ConnectionInstrument DROP COLUMN ConnectionType",
        u"ALTER TABLE ConnectionInstrument ADD COLUMN [Mode] SMALLINT",
        u"ALTER TABLE ConnectionInstrument ADD COLUMN [Namespace] VARCHAR(50)",
        u"INSERT INTO ConnectionInstrument (ControlID, [Mode]) VALUES (1, 0)",
        u"INSERT INTO ConnectionInstrument (ControlID, [Mode]) VALUES (2, 2)",
        u"INSERT INTO ConnectionInstrument (ControlID, [Mode]) VALUES (3, 1)"},
       &CScreenMenderDlg::UpdateConnectionInstrumentTable,
       u"SELECT ConnectionType FROM ConnectionInstrument ORDER BY ControlID", {"0", "2", "1"}},
      {"every column there: rows untouched",
       {u"INSERT INTO Bargraph (ControlID, ShowScale, ArrayItem) VALUES (1, FALSE, 4)"},
       &CScreenMenderDlg::UpdateBargraphTable, u"SELECT ShowScale & '|' & ArrayItem FROM Bargraph", {"0|4"}},
      {"only new columns set",
       {u"ALTER TABLE Bargraph DROP COLUMN ShowScale", u"INSERT INTO Bargraph (ControlID, ArrayItem) VALUES (1, 4)"},
       &CScreenMenderDlg::UpdateBargraphTable, u"SELECT ShowScale & '|' & ArrayItem FROM Bargraph", {"-1|4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Screen(c.older);
    RunStep(path, [&](CScreenMenderDlg& d) { (d.*c.step)(); });
    EXPECT_FALSE(dialog_->FileFailed());
    // The visible maxima depend on the minimum, and in opposite ways: a History row with YMin 0
    // takes its YMax of 100 and the one with YMin -10 gets 0, while a Spectrum row with XMin 0
    // gets 0 and the one with XMin 2 takes its XMax of 40.
    EXPECT_EQ(Column(path, c.query), c.expected);
  }
  // A plain copy of the template, not the screen of the last case. That it has no Mode column
  // shows that the connection case above really adds one of an older layout.
  const fs::path path = Screen({});
  EXPECT_FALSE(HasColumn(path, u"ConnectionInstrument", u"Mode"));
}

// The short-time spectrum's added columns are NOT NULL: a row without them
// is refused.
TEST_F(ScreenMenderSteps, ShortTimeSpectrumColumnsRequired) {
  const fs::path path = Screen({u"ALTER TABLE STFTInstrument DROP COLUMN AmplitudeMin",
                                u"ALTER TABLE STFTInstrument DROP COLUMN LargeFont"});
  RunStep(path, [](CScreenMenderDlg& d) { d.UpdateSTFTInstrumentTable(); });
  CADODatabase database;
  ASSERT_TRUE(database.Open(Windows(path)));
  for (const TCHAR* sql : {_T("INSERT INTO STFTInstrument (ControlID, AmplitudeMin) VALUES (1, NULL)"),
                           _T("INSERT INTO STFTInstrument (ControlID, LargeFont) VALUES (2, NULL)")}) {
    // Set only in the handler, so a statement that goes through without an exception leaves it
    // false and fails the check below.
    bool refused = false;
    try {
      database.Execute(sql);
    } catch (CADOException* e) {
      refused = true;
      // The exception is caught by pointer, in the MFC manner, and has to be released with
      // Delete(), not with the delete operator.
      e->Delete();
    }
    EXPECT_TRUE(refused) << win32::ToUtf8(sql);
  }
}

// Pacers without a name get one on every run from text 10053; a named
// pacer is left as it is when nothing was added.
TEST_F(ScreenMenderSteps, PacerNames) {
  ::chdir(AURELON_PROGRAM_DIR);
  // Has to come before the first RunStep, since the name given to a pacer is made from a text of
  // this library and the row's ControlID: 12 gives "12: Pacer".
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  const fs::path path = Screen({u"INSERT INTO Pacer (ControlID, Name) VALUES (12, '')",
                                u"INSERT INTO Pacer (ControlID, Name) VALUES (13, 'Slow')"});
  RunStep(path, [](CScreenMenderDlg& d) { d.UpdatePacerTable(); });
  EXPECT_EQ(Column(path, u"SELECT Name FROM Pacer ORDER BY ControlID"), (Rows{"12: Pacer", "Slow"}));
  // With MuteSound gone the step has a column to add and goes through the rows again. The name
  // given by the first run now counts as a name, so it must not get its number a second time.
  Execute(path, {u"ALTER TABLE Pacer DROP COLUMN MuteSound"});
  RunStep(path, [](CScreenMenderDlg& d) { d.UpdatePacerTable(); });
  EXPECT_EQ(Column(path, u"SELECT Name & '|' & MuteSound FROM Pacer ORDER BY ControlID"),
            (Rows{"12: Pacer|0", "Slow|0"}));
}

// The sound rows are repaired on every run: speaker options and tone ranges
// pulled into what the feedback plays.
TEST_F(ScreenMenderSteps, SoundSpeakersAndToneRanges) {
  struct Case {
    const char* what;
    // When true, the SpeakerOptionAbove column is dropped before the row goes in, so the row's
    // INSERT must not name that column.
    bool speakersAdded;
    const char16_t* row;
    Rows expected;  // AudioAbove, SpeakerOptionAbove, SpeakerOptionBelow, LowestToneAbove, HighestToneAbove
  };
  // In mode 1 the range 8 to 5 becomes 8 to 3; in mode 2 the range 1 to 4 becomes 6 to 4, so the
  // limits depend on the mode. Speaker options left unset become 2. AudioAbove 5 turns into 6 only
  // where the speaker column had to be added; with the column there it stays 5.
  const Case cases[] = {
      {"speaker -1 becomes 2", false,
       u"INSERT INTO Sound (ControlID, AudioAbove, SpeakerOptionAbove, SpeakerOptionBelow) VALUES (1, 5, -1, 1)",
       {"5|2|1||"}},
      {"mode 1 range", false,
       u"INSERT INTO Sound (ControlID, AudioAbove, FeedbackModeAbove, LowestToneAbove, HighestToneAbove) VALUES (1, 4, 1, 8, 5)",
       {"4|2|2|8|3"}},
      {"mode 2 range", false,
       u"INSERT INTO Sound (ControlID, AudioAbove, FeedbackModeAbove, LowestToneAbove, HighestToneAbove) VALUES (1, 4, 2, 1, 4)",
       {"4|2|2|6|4"}},
      {"speakers added", true,
       u"INSERT INTO Sound (ControlID, AudioAbove, AudioBelow) VALUES (1, 5, 3)", {"6|2|2||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = c.speakersAdded ? Screen({u"ALTER TABLE Sound DROP COLUMN SpeakerOptionAbove", c.row})
                                          : Screen({c.row});
    RunStep(path, [](CScreenMenderDlg& d) { d.UpdateSoundTable(); });
    // Rows that name no tones keep them Null, which is why their expected text ends in "||": the
    // repair does not invent a range for them.
    EXPECT_EQ(Column(path, u"SELECT AudioAbove & '|' & SpeakerOptionAbove & '|' & SpeakerOptionBelow & '|' & "
                           u"LowestToneAbove & '|' & HighestToneAbove FROM Sound"),
              c.expected);
  }
}

}  // namespace
}  // namespace upgradetest
