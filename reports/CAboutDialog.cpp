/*
 * Shows a modal dialog whose text sits in edit controls over a stretched picture. The constructor
 * registers a dialog template built in code, so the dialog needs no resource script. On start-up
 * the base class binds the controls to the label array through the data exchange, and only then
 * are fonts, colours and texts set. Painting stretches the decoded picture over the client area,
 * while the colour messages let each label supply its own brush.
 */
#include "reports/CAboutDialog.h"

#include <sstream>
#include <string>

#include "datafiles/LanguageTexts.h"
#include "gdi/FreeImageApi.h"
#include "mfc/CDataExchange.h"
#include "mfc/CPaintDC.h"
#include "reports/AboutDetails.h"
#include "win32/DialogTemplate.h"

// The size is a separate symbol because an array declared without bounds has no sizeof here.
extern const unsigned char kAboutPictureJpeg[];
extern const std::size_t kAboutPictureJpegSize;

namespace {

constexpr int kOkText = 1002;
constexpr int kVersionText = 106;
constexpr int kCaptionText = 114;

struct LabelPlace {
  int id;
  short x, y, cx, cy;
};
// Places in dialog units.
constexpr LabelPlace kPlaces[] = {
    {4215, 459, 148, 113, 15}, {4209, 459, 186, 113, 15}, {4214, 459, 246, 113, 15}, {4210, 385, 275, 113, 12},
    {4211, 385, 286, 18, 12},  {4212, 398, 287, 127, 12}, {4213, 385, 298, 200, 12}, {4217, 109, 203, 175, 12},
    {4671, 109, 217, 175, 12}, {1047, 109, 228, 175, 12}, {1048, 109, 239, 175, 12}, {4218, 109, 257, 175, 12},
    {4672, 109, 271, 175, 12}, {1050, 109, 282, 175, 12}, {1049, 109, 293, 175, 12}, {4216, 109, 322, 175, 12},
    {4670, 109, 336, 175, 12}, {1046, 109, 347, 175, 12}};

void RegisterAboutTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 600;
  dialog.cy = 368;
  // The edits added below lack WS_TABSTOP, so OK is the sole tab stop and takes the focus and the
  // Enter key.
  dialog.items.push_back({IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 422, 336, 100, 16});
  // The ids here must be the same set as kLabelIds, since DoDataExchange binds a control for each
  // of those.
  for (const LabelPlace& p : kPlaces)
    dialog.items.push_back({p.id, u"Edit", u"", WS_VISIBLE | ES_MULTILINE, 0, p.x, p.y, p.cx, p.cy});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CAboutDialog::IDD), std::move(dialog));
}

// The picture as the bitmap file the picture class reads.
std::string AboutPictureBmp() {
  // FreeImage wraps the array without copying it; the cast is there because the call takes a
  // non-const pointer.
  FIMEMORY* in = FreeImage_OpenMemory(const_cast<BYTE*>(kAboutPictureJpeg), static_cast<DWORD>(kAboutPictureJpegSize));
  FIBITMAP* picture = FreeImage_LoadFromMemory(FIF_JPEG, in, 0);
  // The decoded bitmap owns its pixels, so the input can be closed before the result is tested.
  FreeImage_CloseMemory(in);
  if (!picture) return {};
  FIMEMORY* out = FreeImage_OpenMemory();
  std::string bmp;
  BYTE* bytes = nullptr;
  DWORD size = 0;
  // The acquired bytes belong to the memory stream, so they are copied into the string before that
  // stream is closed. A failed decode or save returns an empty string.
  if (FreeImage_SaveToMemory(FIF_BMP, picture, out, 0) && FreeImage_AcquireMemory(out, &bytes, &size))
    bmp.assign(reinterpret_cast<const char*>(bytes), size);
  FreeImage_CloseMemory(out);
  FreeImage_Unload(picture);
  return bmp;
}

}  // namespace

// Edit controls ask for colours with WM_CTLCOLOREDIT, or with WM_CTLCOLORSTATIC when read-only or
// disabled, so both go to one handler.
BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_CTLCOLOREDIT, &CAboutDialog::OnLabelColours)
  ON_MESSAGE(WM_CTLCOLORSTATIC, &CAboutDialog::OnLabelColours)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* parent) : CDialog(IDD, parent) {
  // A static local runs its initialiser once, so later dialogs reuse the registered template.
  static const bool registered = (RegisterAboutTemplate(), true);
  (void)registered;
}

// An id outside kLabelIds yields the first label, 4211, so callers must pass a listed id.
CTextControl& CAboutDialog::Label(int id) {
  for (size_t i = 0; i < kLabelIds.size(); ++i)
    if (kLabelIds[i] == id) return m_labels[i];
  return m_labels[0];
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < kLabelIds.size(); ++i) DDX_Control(pDX, kLabelIds[i], m_labels[i]);
}

CString CAboutDialog::ProgramVersionText() {
  UINT major = 0, minor = 0, build = 0, fourth = 0;
  CString language;
  GetVersionAndLanguage(nullptr, major, minor, build, fourth, language);
  CString version;
  version.Format(_T("%u.%u.%u.%u"), major, minor, build, 0u);
  return version;
}

void CAboutDialog::SetFonts() {
  LOGFONT font{};
  font.lfCharSet = ANSI_CHARSET;
  // Five characters are copied without a terminator; the zeroed structure supplies it.
  std::u16string(u"Arial").copy(font.lfFaceName, 5);
  font.lfWeight = FW_BOLD;
  // A negative height asks for the character height rather than the cell height. The structure is
  // reused below, so each change carries on to the later groups.
  font.lfHeight = -16;
  for (int id : {4210, 4212, 4213, 4216, 4217, 4218}) Label(id).SetLogFont(&font);
  font.lfHeight = -21;
  for (int id : {4215, 4209, 4214}) Label(id).SetLogFont(&font);
  font.lfWeight = FW_NORMAL;
  font.lfHeight = -12;
  for (int id : {4211, 4670, 1046}) Label(id).SetLogFont(&font);
}

void CAboutDialog::LoadPicture() {
  std::istringstream bmp(AboutPictureBmp());
  m_picture.LoadStream(bmp);
}

BOOL CAboutDialog::OnInitDialog() {
  // Must come first: it runs DoDataExchange, and until then the labels have no windows to take
  // fonts or texts.
  CDialog::OnInitDialog();
  SetFonts();
  for (CTextControl& label : m_labels) label.SetTextColor(RGB(255, 255, 255));
  const CString version = ProgramVersionText();
  Label(4215).SetWindowText(version);
  const std::pair<int, const char16_t*> fixed[] = {
      {4216, about::kMakerName},  {4670, about::kMakerStreet}, {1046, about::kMakerCity},
      {4212, about::kRightsYears}, {4214, about::kReleaseDate}, {4209, about::kCatalogueNumber},
      {4217, about::kFirstRepresentative[0]},  {4671, about::kFirstRepresentative[1]},
      {1047, about::kFirstRepresentative[2]},  {1048, about::kFirstRepresentative[3]},
      {4218, about::kSecondRepresentative[0]}, {4672, about::kSecondRepresentative[1]},
      {1050, about::kSecondRepresentative[2]}, {1049, about::kSecondRepresentative[3]}};
  for (const auto& [id, text] : fixed) Label(id).SetWindowText(text);
  Label(4213).SetWindowText(CString(about::kDeviceIdentifier) + version);
  LoadPicture();
  SetDlgItemText(IDOK, LoadLangString(kOkText));
  Label(4210).SetWindowText(LoadLangString(kVersionText) + _T(" ") + version);
  for (int id : {4213, 4215, 4216, 4670, 1046, 4214}) Label(id).ShowWindow(SW_SHOW);
  // This label gets its translated text but stays hidden; 4215 shows the bare version number.
  Label(4210).ShowWindow(SW_HIDE);
  Label(4211).SetWindowText(_T("©"));
  SetWindowText(LoadLangString(kCaptionText));
  for (int id : kReadOnlyIds) Label(id).SetSelectable(false);
  return TRUE;
}

void CAboutDialog::OnPaint() {
  // Constructing the paint context validates the window; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The picture is fitted to the client area without keeping its proportions.
  m_picture.Stretch(&dc, CPoint(0, 0), CSize(client.Width(), client.Height()));
}

void CAboutDialog::OnSize(UINT, int, int) {}

// The labels paint in their own colours, over the picture.
LRESULT CAboutDialog::OnLabelColours(WPARAM dc, LPARAM label) {
  // Labels are matched by window handle; a control that is not one of them gets 0, meaning no
  // brush.
  for (CTextControl& text : m_labels)
    if (text.m_hWnd == reinterpret_cast<HWND>(label))
      return reinterpret_cast<LRESULT>(text.CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(dc))));
  return 0;
}
