/*
 * Lets the user choose what an instrument is linked to: one of up to four kinds of connection,
 * some of which also need a source picked from a list. The instrument's type selects a layout, and
 * the layout decides which kinds show the list. The kind and the source name are held in members
 * that follow the clicks while the dialog is open, so they can have changed even when it is
 * cancelled. OK keeps the dialog open while a needed source is missing or the canvas objects to
 * the change.
 */
#include "designer/CAnimationLink.h"

#include <utility>

#include "designer/DesignerHelp.h"
#include "designer/LinkedInstrumentTypes.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/RadioGroup.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kLinkCaptionText = 312;
constexpr int kChooseConnectionText = 525;
constexpr int kLissajousType = 27;
// The position in this array is the connection kind. CheckedKind, CheckKind and the texts of
// RadioTexts all rely on that order.
constexpr int kLinkRadios[4] = {CAnimationLink::kKind0, CAnimationLink::kKind1, CAnimationLink::kKind2,
                                CAnimationLink::kKind3};

void RegisterAnimationLinkTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 120;
  const TemplateItems add{dialog};
  add(CAnimationLink::kGroupBox, u"Button", kGroupBox, 7, 7, 186, 86);
  add(CAnimationLink::kKind0, u"Button", kFirstRadio, 14, 20, 170, 10);
  add(CAnimationLink::kKind1, u"Button", kRadio, 14, 32, 170, 10);
  add(CAnimationLink::kKind2, u"Button", kRadio, 14, 44, 170, 10);
  add(CAnimationLink::kKind3, u"Button", kRadio, 14, 56, 170, 10);
  // The height of 80 includes the dropped list, so it may reach past the buttons and the dialog's
  // lower edge; the closed box is only one line high.
  add(CAnimationLink::kSources, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 14, 72, 170,
      80);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 82, 100, 54, 14);
  add(IDCANCEL, u"Button", kButton, 139, 100, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CAnimationLink::IDD), std::move(dialog));
}

// One shared canvas takes the place of a null one, so m_canvas is never null and the other methods
// call it without a check.
SettingsCanvas& NoLinkCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAnimationLink, CDialog)
  ON_BN_CLICKED(CAnimationLink::kKind0, &CAnimationLink::OnKindClicked)
  ON_BN_CLICKED(CAnimationLink::kKind1, &CAnimationLink::OnKindClicked)
  ON_BN_CLICKED(CAnimationLink::kKind2, &CAnimationLink::OnKindClicked)
  ON_BN_CLICKED(CAnimationLink::kKind3, &CAnimationLink::OnKindClicked)
  ON_CBN_SELCHANGE(CAnimationLink::kSources, &CAnimationLink::OnSourceSelected)
  ON_MESSAGE(WM_HELP, &CAnimationLink::OnHelpRequest)
END_MESSAGE_MAP()

CAnimationLink::CAnimationLink(CInstrument* instrument, SettingsCanvas* canvas)
    : CDialog(IDD, instrument->GetDialogOwner()), m_instrument(instrument), m_canvas(canvas ? canvas : &NoLinkCanvas()) {
  static const bool registered = (RegisterAnimationLinkTemplate(), true);
  (void)registered;
}

// The layout tells which kinds need a source: counter and Boolean output in kDefault, only Boolean
// output in kBooleanOnly, none in kPlot. OnInitDialog, OnKindClicked and OnOK each apply this rule
// and must agree.
CAnimationLink::Layout CAnimationLink::LayoutOf(int type) {
  if (type == kSwitchType || type == kMovieType || type == kDvdType || type == kVideoStreamType)
    return Layout::kBooleanOnly;
  return type == kLissajousType ? Layout::kPlot : Layout::kDefault;
}

// Each text belongs to the radio button at the same position, and 0 makes ApplyTexts hide that
// button. A Lissajous instrument thus offers only the first two kinds.
void CAnimationLink::RadioTexts(int type, int (&texts)[4]) {
  switch (type) {
    case kSwitchType:
      texts[0] = 0, texts[1] = 1225, texts[2] = 1226, texts[3] = 0;
      return;
    case kMovieType:
    case kDvdType:
    case kVideoStreamType:
      texts[0] = 1224, texts[1] = 1225, texts[2] = 1226, texts[3] = 0;
      return;
    case kLissajousType:
      texts[0] = 206, texts[1] = 207, texts[2] = 0, texts[3] = 0;
      return;
    default:
      texts[0] = 313, texts[1] = 314, texts[2] = 1226, texts[3] = 1225;
  }
}

int CAnimationLink::GroupCaptionText(int type, int actionIndex) {
  static constexpr int kDvd[] = {1069, 1070, 1071, 1072, 1175, 6278};
  static constexpr int kMovie[] = {1173, 1174, 1175, 1176};
  static constexpr int kVideoStream[] = {1069, 6292, 1071, 1072, 1174, 6291};
  // An action index outside the type's list falls back to the general caption. Index 5 gives 6278
  // for a DVD, but 312 for a movie, whose list ends at index 3.
  auto pick = [actionIndex](const auto& texts) {
    return actionIndex >= 0 && actionIndex < static_cast<int>(std::size(texts)) ? texts[actionIndex]
                                                                                   : kLinkCaptionText;
  };
  switch (type) {
    case kDvdType: return pick(kDvd);
    case kMovieType: return pick(kMovie);
    case kVideoStreamType: return pick(kVideoStream);
    default: return 1432;
  }
}

void CAnimationLink::ApplyTexts() {
  SetWindowText(PanelsmithText(kLinkCaptionText));
  SetDlgItemText(kGroupBox, PanelsmithText(GroupCaptionText(m_type, m_actionIndex)));
  int texts[4];
  RadioTexts(m_type, texts);
  for (int i = 0; i < 4; ++i) {
    if (texts[i] == 0) {
      ShowDlgItems(*this, {kLinkRadios[i]}, false);
      continue;
    }
    SetDlgItemText(kLinkRadios[i], PanelsmithText(texts[i]));
  }
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
}

BOOL CAnimationLink::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sources.SubclassDlgItem(kSources, this);
  m_type = m_instrument->GetInstrumentType();
  // A negative kind counts as no choice yet and becomes a data channel. This comes before the
  // layout switch and before m_entryKind is stored, so both see the replaced value.
  if (m_connectionKind < 0) m_connectionKind = kDataChannel;
  ApplyTexts();
  switch (LayoutOf(m_type)) {
    case Layout::kBooleanOnly:
      if (m_connectionKind == kBooleanOutput)
        ShowSources(kBooleanOutput);
      else
        HideSources();
      break;
    case Layout::kPlot:
      HideSources();
      break;
    case Layout::kDefault:
      if (m_connectionKind == kCounter || m_connectionKind == kBooleanOutput)
        ShowSources(static_cast<Kind>(m_connectionKind));
      else
        HideSources();
      break;
  }
  m_entryKind = m_connectionKind;
  CheckKind(m_connectionKind);
  if (!m_radiosEnabled) EnableDlgItems(*this, {kKind0, kKind1, kKind2, kKind3}, false);
  return TRUE;
}

void CAnimationLink::ShowSources(Kind list) {
  if (list == kCounter)
    m_canvas->FillCounterCombo(m_sources, m_instrument->m_controlId);
  else
    m_canvas->FillSourceCombo(m_sources, m_instrument->m_controlId, false, true);
  // A canvas that lists nothing still offers the entry that OK refuses.
  if (m_sources.GetCount() == 0) m_sources.SetItemData(m_sources.AddString(PanelsmithText(1224)), 0);
  // A stored name that no instrument carries any longer selects nothing,
  // so OK asks for a connection instead of keeping a stale one.
  m_sources.SetCurSel(-1);
  // SelectString matches by beginning: a stored "Bar 1" can select "Bar 10" when that is the first
  // match. OnOK therefore reads the name back from the list.
  if (!m_sourceName.IsEmpty()) m_sources.SelectString(-1, m_sourceName);
  m_sources.ShowWindow(SW_SHOW);
}

void CAnimationLink::HideSources() { m_sources.ShowWindow(SW_HIDE); }

int CAnimationLink::CheckedKind() const {
  for (int kind = 0; kind < 4; ++kind)
    if (IsDlgButtonChecked(kLinkRadios[kind]) == BST_CHECKED) return kind;
  return m_connectionKind;
}

// A kind outside 0 to 3 checks the first button, so CheckedKind then answers 0 instead of the
// stored number.
void CAnimationLink::CheckKind(int kind) {
  const int chosen = kind >= 0 && kind < 4 ? kLinkRadios[kind] : kKind0;
  CheckRadioOf(*this, {kKind0, kKind1, kKind2, kKind3}, chosen);
}

void CAnimationLink::OnKindClicked() {
  // The old kind is kept because a source name belongs to the list it was picked from. Changing
  // from counter to Boolean output empties the name, while clicking the same button again keeps it
  // and selects it anew.
  const int previous = m_connectionKind;
  m_connectionKind = CheckedKind();
  const Layout layout = LayoutOf(m_type);
  if (layout == Layout::kPlot) return;
  switch (m_connectionKind) {
    case kDataChannel:
    case kBooleanChannel:
      if (previous == kCounter || previous == kBooleanOutput) m_sourceName.Empty();
      HideSources();
      return;
    case kCounter:
      // In this layout the second button stands for a kind without a source, so the list is hidden
      // instead of filled with counters.
      if (layout == Layout::kBooleanOnly) {
        if (previous == kBooleanOutput) m_sourceName.Empty();
        HideSources();
        return;
      }
      if (previous != kCounter) m_sourceName.Empty();
      ShowSources(kCounter);
      return;
    case kBooleanOutput:
      if (previous != kBooleanOutput) m_sourceName.Empty();
      ShowSources(kBooleanOutput);
      return;
  }
}

void CAnimationLink::OnSourceSelected() {
  const int index = m_sources.GetCurSel();
  if (index < 0) return;
  m_sources.GetLBText(index, m_sourceName);
  m_sourceId = static_cast<int>(m_sources.GetItemData(index));
}

// Item data 0 marks the placeholder entry that ShowSources adds to an empty list, so it counts as
// no source just like a missing selection. The index is tested first, so GetItemData is not asked
// about -1.
bool CAnimationLink::HasNoSource() const {
  const int index = m_sources.GetCurSel();
  return index < 0 || m_sources.GetItemData(index) == 0;
}

void CAnimationLink::OnOK() {
  m_connectionKind = CheckedKind();
  const Layout layout = LayoutOf(m_type);
  if (layout == Layout::kPlot) {
    CDialog::OnOK();
    return;
  }
  const bool needsSource = m_connectionKind == kBooleanOutput ||
                           (layout == Layout::kDefault && m_connectionKind == kCounter);
  // Returning without the base call keeps the dialog open for another choice.
  if (needsSource && HasNoSource()) {
    MessageBox(PanelsmithText(kChooseConnectionText), PanelsmithText(panelsmith::kTitleText),
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The caller gets the entry shown, even when the stored name only
  // matched it by its beginning.
  if (needsSource) OnSourceSelected();
  // A Boolean output or channel is no value another instrument can read.
  if (layout == Layout::kDefault && m_entryKind < kBooleanOutput && m_connectionKind >= kBooleanOutput &&
      !m_canvas->CanRemoveInstrumentById(m_instrument->m_controlId))
    return;
  // A link opened as a counter and changed to a Boolean output gets here only with the canvas's
  // consent. One that was opened as a Boolean output is not asked about, since m_entryKind shows
  // that nothing could read it before.
  CDialog::OnOK();
}

LRESULT CAnimationLink::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
