// QZRLiveText: the registered text object of the live control library. Its
// members would name the values of the control's enumerations; none is
// implemented, so every one answers E_NOTIMPL and writes nothing.
#pragma once

#include <span>
#include <type_traits>

#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "devices/live/IQZRLive.h"
#include "win32/HResult.h"

class CQZRLiveText final : public com::Object<com::DispatchImpl<IQZRLiveText, CQZRLiveText>> {
 public:
  static std::span<const com::DispatchMember<CQZRLiveText>> DispatchMembers(std::type_identity<IQZRLiveText>);

  HRESULT GetPhysicalChannelText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetRecordingModeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSensorTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetEncoderModelTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSensorStateText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSynchronizationStateText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetImpedanceCheckResultText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetEncoderStateText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetConnectionTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetProtocolTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetUnitTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPlaybackModeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetEventTypeText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetEventHorizonText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetConnectionCommandText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetNotificationActiveBitText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetNotificationMessageText(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetImpCheckCalculationTypeText(LONG, BSTR*) override { return E_NOTIMPL; }

 private:
  ~CQZRLiveText() override = default;
};
