// The common dialogs with nobody but the user to answer them: GTK's file
// and colour choosers and its print dialog on the screen, driven by the
// real keyboard, and what the user chose reaching the caller as it does
// headless.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "DisplayTestSupport.h"
#include "display/GtkThread.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "charts/FlowChart.h"
#include "datafiles/CDirDialog.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/FolderChoosers.h"
#include "mfc/CFontDialog.h"
#include "win32/Registry.h"
#include "win32/WinError.h"
#include "win32/DialogCommon.h"
#include "win32/Path.h"
#include "win32/ShellBrowse.h"
#include "win32/Utf.h"

std::vector<unsigned long> XCardinalProperty(unsigned long window, const char* name);

namespace {

namespace fs = std::filesystem;
using testx::Xdo;

// The X window of a shown chooser with this title, once it is on the
// screen (up to two minutes: GTK builds a chooser slowly under a sanitizer
// that unwinds every allocation fully); empty for none.
std::string ChooserWindow(const std::string& title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string found = testx::XdoOutput("search --onlyvisible --name '^" + title + "$'");
    if (!found.empty()) return found.substr(0, found.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

// Where a shown X window is: its left, top, width and height.
std::array<int, 4> PlaceOfXWindow(const std::string& window) {
  const std::string shape = testx::XdoOutput("getwindowgeometry --shell " + window);
  std::array<int, 4> place{};
  const char* keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
  for (size_t i = 0; i < place.size(); ++i) {
    const size_t at = shape.find(std::string("\n") + keys[i]);
    if (at != std::string::npos) place[i] = std::atoi(shape.c_str() + at + 1 + std::strlen(keys[i]));
  }
  return place;
}

// The user at a chooser: it shows over its owner, drawn (its middle is not
// the bare screen), and the keys typed into it, once it has the focus as a
// click would give it, do the choosing.
class ChooserUser {
 public:
  // `look` sees the chooser once it is drawn, before the typing.
  ChooserUser(std::string title, std::vector<std::string> typing, std::function<void()> look = {})
      : title_(std::move(title)), typing_(std::move(typing)), look_(std::move(look)), thread_([this] { Play(); }) {}
  ~ChooserUser() { thread_.join(); }
  bool Shown() const { return shown_; }
  bool Drawn() const { return drawn_; }

 private:
  void Play() {
    const std::string window = ChooserWindow(title_);
    if (window.empty()) return;
    shown_ = true;
    // A loaded machine can take seconds to draw a chooser once it is shown.
    const auto drawing = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const auto place = PlaceOfXWindow(window);
      display::ScreenCapture screen = display::ScreenCapture::Take();
      drawn_ = place[2] > 200 && place[3] > 150 && screen.At(place[0] + place[2] / 2, place[1] + place[3] / 2) != RGB(0, 0, 0);
      if (drawn_) screen.SavePng(std::string(AURELON_RENDER_DIR) + "/display-chooser-" + title_ + ".png");
      if (drawn_ || std::chrono::steady_clock::now() > drawing) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (look_) look_();
    Xdo("windowfocus --sync " + window);
    for (const std::string& step : typing_) Xdo(step);
    // A chooser the typing did not end is cancelled, so that the test
    // fails instead of waiting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!testx::XdoOutput("search --onlyvisible --name '^" + title_ + "$'").empty()) {
      if (std::chrono::steady_clock::now() > deadline) {
        display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/display-chooser-left.png");
        Xdo("windowfocus --sync " + window);
        Xdo("key Escape");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  const std::string title_;
  const std::vector<std::string> typing_;
  const std::function<void()> look_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> drawn_{false};
  std::thread thread_;
};

// Opens a common dialog while the user plays at its chooser; answers what
// the dialog answered.
BOOL RunWithUser(const std::string& title, std::vector<std::string> typing, const std::function<BOOL()>& open,
                 std::function<void()> look = {}) {
  ChooserUser user(title, std::move(typing), std::move(look));
  const BOOL chosen = open();
  EXPECT_TRUE(user.Shown());
  EXPECT_TRUE(user.Drawn());
  return chosen;
}

// A file dialog over the owner that gives its path in `file` (MAX_PATH
// units).
OPENFILENAME FileDialogFor(HWND owner, char16_t* file, LPCTSTR filter) {
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  return ofn;
}

class DisplayCommonDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The choosers' titles below are the English ones, whatever the
    // machine's own locale.
    locale_.Set("AURELON_LOCALE", "en_US.UTF-8");
    folder_ = fs::temp_directory_path() / ("display-chooser-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    owner_ = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{80, 80, 500, 380}, WS_OVERLAPPEDWINDOW);
    ShowWindow(owner_, SW_SHOW);
    ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(owner_) != 0; }));
  }
  void TearDown() override {
    DestroyWindow(owner_);
    fs::remove_all(folder_);
  }

  ScopedEnvironment locale_;
  fs::path folder_;
  HWND owner_ = nullptr;
};

TEST_F(DisplayCommonDialog, TheOpenChooserGivesTheFileTheUserTypes) {
  const fs::path session = folder_ / "Relajación.qzr";
  std::ofstream(session) << "session";
  char16_t file[MAX_PATH] = {};
  OPENFILENAME ofn = FileDialogFor(owner_, file, u"Sessions (*.qzr)\0*.qzr\0All files\0*.*\0");
  ofn.Flags = OFN_FILEMUSTEXIST;
  // The chooser opens in the session's folder and the user types its name
  // there: completing a whole path would list the crowded temporary folder
  // on the way, slowly under a sanitizer build.
  const std::u16string initial = win32::FromUtf8(folder_.string());
  ofn.lpstrInitialDir = initial.c_str();
  ASSERT_TRUE(RunWithUser("Open", {"key --delay 80 ctrl+l", "type --delay 20 '" + session.filename().string() + "'", "key Return"},
                          [&] { return GetOpenFileName(&ofn); }));
  EXPECT_EQ(std::u16string(file), win32::FromUtf8(session.string()));
  EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(DisplayCommonDialog, TheFolderBrowserGivesTheFolderTheUserTypes) {
  const fs::path sessions = folder_ / "Sesiones 2026";
  fs::create_directories(sessions);
  char16_t name[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = owner_;
  info.pszDisplayName = name;
  info.lpszTitle = u"Choose the export folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  // The browser opens in the test's folder, where the user types the name:
  // as with the open chooser, a whole path would have the chooser list the
  // crowded temporary folder on the way.
  const std::u16string initial = win32::FromUtf8(folder_.string());
  info.lParam = reinterpret_cast<LPARAM>(initial.c_str());
  info.lpfn = [](HWND browser, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED) SendMessage(browser, BFFM_SETSELECTION, TRUE, start);
    return 0;
  };
  PIDLIST_ABSOLUTE chosen = nullptr;
  RunWithUser("Browse For Folder",
              // Return opens the typed folder, Alt+S is Select.
              {"key --delay 80 ctrl+l", "type --delay 20 '" + sessions.filename().string() + "/'",
               "key --delay 150 Return", "key --delay 300 alt+s"},
              [&] { return (chosen = SHBrowseForFolder(&info)) != nullptr; });
  ASSERT_NE(chosen, nullptr);
  char16_t path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDList(chosen, path));
  EXPECT_EQ(fs::path(win32::NativePath(path)), sessions);
  EXPECT_EQ(std::u16string(name), u"Sesiones 2026");
  ILFree(chosen);
}

TEST_F(DisplayCommonDialog, TheColourChooserGivesTheColourTheUserTypes) {
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_;
  cc.rgbResult = RGB(255, 255, 255);
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  // The editor's colour field has the focus: its text replaced, Return
  // takes it, and Alt+S is the dialog's Select.
  ASSERT_TRUE(RunWithUser("Color", {"key --delay 80 ctrl+a", "type --delay 20 '#3366CC'", "key --delay 150 Return alt+s"},
                          [&] { return ChooseColor(&cc); }));
  EXPECT_EQ(cc.rgbResult, RGB(0x33, 0x66, 0xCC));
}

TEST_F(DisplayCommonDialog, TheFontChooserGivesTheFontTheUserPicks) {
  LOGFONT font{};
  font.lfHeight = -16;  // 12 points
  std::u16string(u"DejaVu Sans").copy(font.lfFaceName, LF_FACESIZE - 1);
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner_;
  cf.lpLogFont = &font;
  cf.Flags = CF_INITTOLOGFONTSTRUCT;
  // The search field has the focus: the family typed there, the first
  // face it finds taken, then Select.
  ASSERT_TRUE(RunWithUser("Font", {"type --delay 20 'DejaVu Serif'", "key --delay 300 Down", "key --delay 150 alt+s"},
                          [&] { return ChooseFont(&cf); }));
  EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Serif");
  EXPECT_EQ(cf.iPointSize, 120);
}

// What a shown GTK dialog of this title reads: its Cancel and accepting
// buttons' labels, as the user reads them (without the underline that
// marks the access key), then every other text shown inside it.
struct DialogWords {
  std::vector<std::string> buttons;
  std::vector<std::string> texts;
};

std::string WithoutUnderline(std::string label) {
  std::erase(label, '_');
  return label;
}

void CollectTexts(GtkWidget* widget, std::vector<std::string>& texts) {
  if (!gtk_widget_get_visible(widget)) return;
  if (GTK_IS_LABEL(widget)) texts.push_back(WithoutUnderline(gtk_label_get_text(GTK_LABEL(widget))));
  if (GTK_IS_TREE_VIEW(widget))
    for (int i = 0; GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(widget), i); ++i)
      if (gtk_tree_view_column_get_visible(column) && gtk_tree_view_column_get_title(column))
        texts.push_back(gtk_tree_view_column_get_title(column));
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer list) {
      CollectTexts(child, *static_cast<std::vector<std::string>*>(list));
    }, &texts);
}

DialogWords WordsOfDialog(const std::string& title) {
  const auto words = display::AwaitGtk<DialogWords>([title](std::shared_ptr<std::promise<DialogWords>> promise) {
    DialogWords found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      GtkWidget* window = GTK_WIDGET(w->data);
      const char* shown = gtk_window_get_title(GTK_WINDOW(window));
      if (!GTK_IS_DIALOG(window) || !gtk_widget_get_visible(window) || !shown || title != shown) continue;
      for (int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_ACCEPT}) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), response);
        const char* label = button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
        found.buttons.push_back(label ? WithoutUnderline(label) : "");
      }
      CollectTexts(window, found.texts);
    }
    g_list_free(windows);
    promise->set_value(found);
  });
  return words.value_or(DialogWords{});
}

// The run command starts the suite in Spanish: a chooser the suite names
// no title for takes the title a Spanish Windows gives it, and its buttons
// and GTK's own words in it read in Spanish too.
TEST_F(DisplayCommonDialog, AChooserSpeaksTheLanguageTheSuiteRunsIn) {
  locale_.Set("AURELON_LOCALE", "es_ES.UTF-8");
  const std::u16string folder = win32::FromUtf8(folder_.string());
  char16_t file[MAX_PATH] = {};
  OPENFILENAME ofn = FileDialogFor(owner_, file, u"Texto (*.txt)\0*.txt\0");
  ofn.lpstrInitialDir = folder.c_str();
  BROWSEINFO info{};
  info.hwndOwner = owner_;
  struct Case {
    const char* title;
    std::vector<std::string> buttons;
    std::function<BOOL()> open;
  };
  const Case cases[] = {
      {"Guardar como", {"Cancelar", "Guardar"}, [&] { return GetSaveFileName(&ofn); }},
      {"Abrir", {"Cancelar", "Abrir"}, [&] { return GetOpenFileName(&ofn); }},
      {"Buscar carpeta", {"Cancelar", "Seleccionar"}, [&] { return SHBrowseForFolder(&info) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DialogWords words;
    EXPECT_FALSE(RunWithUser(c.title, {"key Escape"}, c.open, [&] { words = WordsOfDialog(c.title); }));
    EXPECT_EQ(words.buttons, c.buttons);
    // GTK's own places and columns, in its own Spanish.
    EXPECT_NE(std::find(words.texts.begin(), words.texts.end(), "Otras ubicaciones"), words.texts.end())
        << ::testing::PrintToString(words.texts);
  }
}

// How many buttons shown in the widget have the tool tip.
struct TipSearch {
  std::string tip;
  int found = 0;
};

void CountButtonsWithTip(GtkWidget* widget, gpointer data) {
  auto& search = *static_cast<TipSearch*>(data);
  if (!gtk_widget_get_visible(widget)) return;
  if (GTK_IS_BUTTON(widget)) {
    gchar* text = gtk_widget_get_tooltip_text(widget);
    if (text && search.tip == text) ++search.found;
    g_free(text);
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CountButtonsWithTip, data);
}

bool OffersToMakeAFolder(const std::string& title) {
  const auto offered = display::AwaitGtk<bool>([title](std::shared_ptr<std::promise<bool>> promise) {
    TipSearch search{"Create Folder"};
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      GtkWidget* window = GTK_WIDGET(w->data);
      const char* shown = gtk_window_get_title(GTK_WINDOW(window));
      if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window) && shown && title == shown)
        CountButtonsWithTip(window, &search);
    }
    g_list_free(windows);
    promise->set_value(search.found > 0);
  });
  return offered.value_or(false);
}

// The folder choosers that pick a folder to read from (an import) offer no
// button to make a new, empty folder; the others do. No language library is
// loaded here, so their captions are empty and the browser keeps its own
// title.
TEST_F(DisplayCommonDialog, OnlyTheChoosersOfAFolderToWriteToOfferToMakeOne) {
  const CString start(win32::FromUtf8(folder_.string()).c_str());
  struct Case {
    const char* chooser;
    std::function<CString()> browse;
    bool newFolder;
  };
  const Case cases[] = {
      {"BrowseForFolder", [&] { return BrowseForFolder(owner_, start, 586); }, true},
      {"BrowseForImportFolder", [&] { return BrowseForImportFolder(owner_, start, 587); }, false},
      {"BrowseForFolderChecked", [&] { return BrowseForFolderChecked(owner_, start, 587); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chooser);
    bool offered = !c.newFolder;
    RunWithUser("Browse For Folder", {"key Escape"}, [&] { return c.browse().IsEmpty(); },
                [&] { offered = OffersToMakeAFolder("Browse For Folder"); });
    EXPECT_EQ(offered, c.newFolder);
  }
}

// A folder browser given a caption shows it as its chooser's title, as the
// system's browser shows it as the title of its window.
TEST_F(DisplayCommonDialog, TheFolderBrowserShowsItsCaptionAsTheChoosersTitle) {
  CDirDialog browser;
  browser.m_strWindowTitle = u"Importar desde...";
  browser.m_strStartDir = CString(win32::FromUtf8(folder_.string()).c_str());
  EXPECT_TRUE(RunWithUser("Importar desde...", {"key Escape"}, [&] { return !browser.DoBrowse(nullptr); }));
}

// The X window a shown X window is transient for (the one a window manager
// keeps it above and gives it the keyboard with); 0 for none.
unsigned long TransientFor(const std::string& window) {
  const std::vector<unsigned long> owner = XCardinalProperty(std::stoul(window), "WM_TRANSIENT_FOR");
  return owner.empty() ? 0 : owner.front();
}

// A dialog asks for a folder while it is made, before it is on the screen
// (the client import does): the chooser belongs to the window the user
// sees, the one that owns the dialog, so that a window manager shows it
// above that window rather than behind it.
TEST_F(DisplayCommonDialog, AChooserAskedBeforeItsOwnerShowsBelongsToTheWindowTheUserSees) {
  HWND notShown = painttest::MakeWindow(GetSysColor(COLOR_BTNFACE), RECT{100, 100, 400, 300}, WS_POPUP | WS_CAPTION, owner_);
  BROWSEINFO info{};
  info.hwndOwner = notShown;
  unsigned long transientFor = 0;
  std::thread user([&] {
    const std::string chooser = ChooserWindow("Browse For Folder");
    if (chooser.empty()) return;
    transientFor = TransientFor(chooser);
    Xdo("windowfocus --sync " + chooser);
    Xdo("key Escape");
  });
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
  user.join();
  EXPECT_NE(transientFor, 0u) << "the chooser belongs to no window";
  EXPECT_EQ(transientFor, display::XWindowOf(owner_));
  DestroyWindow(notShown);
}

// Every common dialog the suite opens goes to the user while the display
// host runs and no modal responder is set, and Escape in its chooser
// cancels it: none of them may fall through to the modal responder, which
// would end the program.
TEST_F(DisplayCommonDialog, EveryCommonDialogGoesToTheUserAndEscapeCancelsIt) {
  ScopedEnvironment env;
  env.Set("GTK_PRINT_BACKENDS", "file");
  const std::u16string folder = win32::FromUtf8(folder_.string());
  char16_t file[MAX_PATH] = {};
  OPENFILENAME ofn = FileDialogFor(owner_, file, u"Text (*.txt)\0*.txt\0");
  ofn.lpstrInitialDir = folder.c_str();
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_;
  LOGFONT font{};
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner_;
  cf.lpLogFont = &font;
  BROWSEINFO info{};
  info.hwndOwner = owner_;
  charts::FlowChart chart;
  chart.CreateBox(0, 0, 144, 48);
  chart.FitDocToObjects(0);
  struct EntryPoint {
    const char* title;
    std::function<bool()> cancelled;
  };
  const EntryPoint entries[] = {
      {"Open", [&] { return !GetOpenFileName(&ofn); }},
      {"Save As", [&] { return !GetSaveFileName(&ofn); }},
      {"Save As",
       [&] {
         CSaveFileDialog dialog(u"txt", (folder + u"\\").c_str(), OFN_OVERWRITEPROMPT, CString(u"Text|*.txt||"), owner_);
         return dialog.DoModal() == IDCANCEL;
       }},
      {"Browse For Folder", [&] { return SHBrowseForFolder(&info) == nullptr; }},
      {"Color", [&] { return !ChooseColor(&cc); }},
      {"Font", [&] { return !ChooseFont(&cf); }},
      {"Print", [&] { return chart.PrintPages(owner_, false, u"") == IDCANCEL; }},
  };
  for (const EntryPoint& entry : entries) {
    SCOPED_TRACE(entry.title);
    bool cancelled = false;
    EXPECT_NO_THROW(cancelled = RunWithUser(entry.title, {"key Escape"}, entry.cancelled));
    EXPECT_TRUE(cancelled);
  }
}

// What a command prints on its standard output.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
  }
  return output;
}

// A page of a PDF drawn by poppler at 30 pixels to the inch: how many of its
// pixels are near the colour.
int PixelsOfColour(const fs::path& pdf, int page, COLORREF colour) {
  const fs::path prefix = pdf.parent_path() / ("page" + std::to_string(page));
  CommandOutput("pdftoppm -r 30 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                pdf.string() + "' '" + prefix.string() + "'");
  std::ifstream in(prefix.string() + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (magic != "P6" || width <= 0 || height <= 0) return -1;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  int count = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    count += std::abs(rgb[i] - GetRValue(colour)) < 12 && std::abs(rgb[i + 1] - GetGValue(colour)) < 12 &&
             std::abs(rgb[i + 2] - GetBValue(colour)) < 12;
  return count;
}

// The diagram's print preview, its Print button clicked: GTK's print dialog
// offers the settings printed with last (here the file printer and its
// PDF), the user prints, and each page of the diagram lands in the file;
// the settings are kept for the next time.
TEST_F(DisplayCommonDialog, ThePreviewPrintsTheDiagramsPagesOnThePrinterChosen) {
  TempDir registry;
  ScopedEnvironment env;
  env.Set("AURELON_REGISTRY_DIR", registry.path().string());
  env.Set("GTK_PRINT_BACKENDS", "file");
  const fs::path pdf = folder_ / "diagram.pdf";
  const std::u16string settings = win32::FromUtf8("[Print Settings]\nprinter=Print to File\noutput-uri=file://" +
                                                  pdf.string() + "\noutput-file-format=pdf\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Somnexa\\Aurelon\\Printing", 0, nullptr, 0, KEY_WRITE,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, u"Settings", 0, REG_SZ, reinterpret_cast<const BYTE*>(settings.c_str()),
                static_cast<DWORD>((settings.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);

  charts::FlowChart chart;
  for (const auto [x, y] : {std::pair{0.0, 0.0}, std::pair{1600.0, 600.0}}) chart.CreateBox(x, y, 144, 48);
  chart.FitDocToObjects(0);
  ASSERT_EQ(chart.PageCount(false), 3);
  chart.PrintOptions().title = u"Main.scr";
  HWND preview = chart.OpenPreviewWindow(owner_, 0, 0, 1024, 768);
  ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(preview) != 0; }));
  HWND print = GetDlgItem(preview, 1);
  ASSERT_TRUE(IsWindowEnabled(print)) << "a display has printers to choose from";
  RECT button{};
  GetClientRect(print, &button);
  ASSERT_TRUE(Xdo("mousemove --sync " + displaytest::ScreenPoint(print, POINT{button.right / 2, button.bottom / 2}) +
                  " click 1"));
  {
    // The printers are listed a moment after the dialog shows; Alt+P is
    // its Print.
    ChooserUser user("Print", {"sleep 1", "key alt+p"});
    EXPECT_TRUE(displaytest::PumpUntil([&] {
      return fs::exists(pdf) && CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null").find("Pages:") !=
                                    std::string::npos;
    }));
  }
  const std::string information = CommandOutput("pdfinfo '" + pdf.string() + "'");
  const size_t pages = information.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << information;
  EXPECT_EQ(std::atoi(information.c_str() + pages + 6), 3) << information;
  // The first box on the first page, the second on the last; the middle
  // page holds neither.
  const COLORREF fill = chart.Settings().boxFillColor;
  EXPECT_GT(PixelsOfColour(pdf, 1, fill), 40);
  EXPECT_EQ(PixelsOfColour(pdf, 2, fill), 0);
  EXPECT_GT(PixelsOfColour(pdf, 3, fill), 40);
  fs::create_directories(AURELON_RENDER_DIR);
  CommandOutput("pdftoppm -png -r 40 -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + AURELON_RENDER_DIR +
                "/display-printed-diagram'");
  // What the user printed with is offered the next time.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Somnexa\\Aurelon\\Printing", 0, KEY_READ, &key), ERROR_SUCCESS);
  char16_t kept[4096] = {};
  DWORD size = sizeof kept;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Settings", nullptr, &type, reinterpret_cast<LPBYTE>(kept), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(win32::ToUtf8(kept).find("printer=Print to File"), std::string::npos) << win32::ToUtf8(kept);
  DestroyWindow(preview);
}

}  // namespace

