#include "datafiles/TMultiSettings.h"

#include "db/ProgramObjects.h"

CPtrList& GetMultiSettingsList() { return Program().m_listMultiSettings; }

namespace {

bool TakesSettings(int kind) { return kind == kMultiSettingsBlock || kind == kMultiSettingsBoth; }
bool TakesValue(int kind) { return kind == kMultiSettingsValue || kind == kMultiSettingsBoth; }

void Update(TMultiSettings& change, int kind, const TVirtChannelSettings& settings, float value) {
  if (TakesSettings(kind)) change.settings = settings;
  if (TakesValue(kind)) change.fValue = value;
}

}  // namespace

void AddMultiSettingsEntry(double time, int channel, int kind, const TVirtChannelSettings& settings, float value) {
  if (kind == 0) return;
  const auto number = int16_t(channel);
  CPtrList& list = GetMultiSettingsList();
  POSITION pos = list.GetHeadPosition();
  while (pos != nullptr) {
    auto& change = *static_cast<TMultiSettings*>(list.GetAt(pos));
    const auto changeNumber = int16_t(change.nChannel);
    if (change.dTime == time && changeNumber == number) {
      Update(change, kind, settings, value);
      return;
    }
    if (change.dTime > time || (change.dTime == time && changeNumber > number)) break;
    list.GetNext(pos);
  }
  auto* change = new TMultiSettings{};
  change->dTime = time;
  change->nChannel = channel;
  change->nKind = kind;
  Update(*change, kind, settings, value);
  if (pos != nullptr)
    list.InsertBefore(pos, change);
  else
    list.AddTail(change);
}

void ClearMultiSettingsList() {
  CPtrList& list = GetMultiSettingsList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete static_cast<TMultiSettings*>(list.GetNext(pos));
  list.RemoveAll();
}
