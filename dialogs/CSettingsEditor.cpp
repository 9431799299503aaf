#include "dialogs/CSettingsEditor.h"

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/SessionEventStore.h"
#include "dialogs/DialogParts.h"
#include "dialogs/WindowPlacement.h"
#include "mfc/MessageMap.h"

BEGIN_MESSAGE_MAP(CSettingsEditor, CDialog)
  ON_BN_CLICKED(CSettingsEditor::kApplyId, &CSettingsEditor::OnApplyButton)
  ON_BN_CLICKED(CSettingsEditor::kCloseId, &CSettingsEditor::OnCloseButton)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_HELP, &CSettingsEditor::OnHelpRequest)
END_MESSAGE_MAP()

CSettingsEditor::CSettingsEditor(UINT templateId, ISettingsEditorOwner* owner)
    : CDialog(templateId), m_owner(owner), m_channelSet(GetChannelSetInstance()), m_templateId(templateId) {}

bool CSettingsEditor::Open(CWnd* parent) {
  if (!Create(m_templateId, parent)) return false;
  PlaceAtCursor(*this);
  ShowWindow(SW_SHOW);
  return true;
}

bool CSettingsEditor::ReadChannelBlock(int number) {
  TVirtChannelSettings block = NewVirtChannelSettings();
  int algorithm = 0;
  if (!m_channelSet.GetVirtChannelSettings(number, block, algorithm)) return false;
  m_block = block;
  m_algorithm = algorithm;
  return true;
}

void CSettingsEditor::RecordChange(double time, int number, int kind, const TVirtChannelSettings& block,
                                   float value) {
  if (m_channelSet.mode != acq::kModeLive) return;
  AddMultiSettingsEntry(time, static_cast<int16_t>(number), kind, block, value);
  if (RecordedSettingsInUse()) m_channelSet.ResetVirtualChannels();
}

LRESULT CSettingsEditor::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

void CSettingsEditor::Close() {
  if (m_owner) m_owner->ClearEditorDialog();
  m_owner = nullptr;
  DestroyWindow();
}

void CSettingsEditor::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}
