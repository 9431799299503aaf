/*
 * Connects pins and hands samples on to the derived filter's Transform, refusing them until an
 * input has connected.
 */
#include "TransInPlaceFilter.h"

HRESULT CTransInPlaceFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE*) {
  if (direction == PINDIR_INPUT) inputConnected_ = true;
  return S_OK;
}

HRESULT CTransInPlaceFilter::ConnectPin(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) {
  const HRESULT accepted = CheckInputType(type);
  if (FAILED(accepted)) return accepted;
  // Reached only with an accepted type, so overrides can build on CheckInputType.
  return SetMediaType(direction, type);
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  if (!inputConnected_) return E_UNEXPECTED;
  return Transform(sample);
}
