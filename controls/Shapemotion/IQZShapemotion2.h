// The shape control's class, dual interface and events.
#pragma once

#include "com/ControlSite.h"

// These ids are the binary identity of the control: registered classes, compiled clients and saved
// documents refer to them by value, so changing one cuts off existing users.
DEFINE_GUID(CLSID_QZShapemotion2, 0xCB6D9358, 0x13D5, 0x4670, 0x87, 0x78, 0x6E, 0x64, 0x6C, 0x6A, 0xDD, 0x20);
DEFINE_GUID(LIBID_SHAPEMOTION2Lib, 0x463A6BA8, 0xEFFD, 0x4F57, 0xA7, 0x7D, 0xF7, 0x86, 0x4A, 0x71, 0xDD, 0x20);
DEFINE_GUID(IID_IQZShapemotion2, 0x9CE80847, 0xE6F8, 0x4AE6, 0xA7, 0xCC, 0xC0, 0xF5, 0x5C, 0x75, 0xDD, 0x20);
DEFINE_GUID(DIID__IQZShapemotion2Events, 0x7E5B9959, 0x5EF4, 0x4007, 0x9C, 0xB9, 0x2C, 0x95, 0xC6, 0x71, 0xDD, 0x20);

// The first ProgID ends in a version number and the second leaves it out, so a client can ask for
// this version or for whichever is current.
inline constexpr const char16_t* kShapemotionProgId = u"Shapemotion2.QZShapemotion2.1";
inline constexpr const char16_t* kShapemotionIndependentProgId = u"Shapemotion2.QZShapemotion2";

// Clients bound early call through the vtable, so the declaration order is part of the contract.
// IUnknown takes three slots and IDispatch four, which puts get_MinValue in slot 7 counted from
// zero. Inserting or reordering methods would shift the later ones.
struct IQZShapemotion2 : IDispatch {
  virtual HRESULT get_MinValue(DOUBLE* value) = 0;
  virtual HRESULT put_MinValue(DOUBLE value) = 0;
  virtual HRESULT get_MaxValue(DOUBLE* value) = 0;
  virtual HRESULT put_MaxValue(DOUBLE value) = 0;
  virtual HRESULT get_Value(DOUBLE* value) = 0;
  virtual HRESULT put_Value(DOUBLE value) = 0;
  virtual HRESULT get_Shape(SHORT* shape) = 0;
  virtual HRESULT put_Shape(SHORT shape) = 0;
  virtual HRESULT get_BorderWidth(SHORT* width) = 0;
  virtual HRESULT put_BorderWidth(SHORT width) = 0;
  virtual HRESULT get_FillColor(LONG* color) = 0;
  virtual HRESULT put_FillColor(LONG color) = 0;
  virtual HRESULT get_BorderColor(LONG* color) = 0;
  virtual HRESULT put_BorderColor(LONG color) = 0;
  virtual HRESULT get_Color(LONG* color) = 0;
  virtual HRESULT put_Color(LONG color) = 0;
  virtual HRESULT get_ShowThreshold(LONG* show) = 0;
  virtual HRESULT put_ShowThreshold(LONG show) = 0;
  virtual HRESULT get_ThresholdColor(LONG* color) = 0;
  virtual HRESULT put_ThresholdColor(LONG color) = 0;
  virtual HRESULT get_ThresholdWidth(SHORT* width) = 0;
  virtual HRESULT put_ThresholdWidth(SHORT width) = 0;
  virtual HRESULT get_ThresholdStyle(LONG* style) = 0;
  virtual HRESULT put_ThresholdStyle(LONG style) = 0;
  virtual HRESULT get_ThresholdBkColor(LONG* color) = 0;
  virtual HRESULT put_ThresholdBkColor(LONG color) = 0;
  virtual HRESULT get_Threshold(DOUBLE* value) = 0;
  virtual HRESULT put_Threshold(DOUBLE value) = 0;
  virtual HRESULT get_ShowThreshold2(LONG* show) = 0;
  virtual HRESULT put_ShowThreshold2(LONG show) = 0;
  virtual HRESULT get_Threshold2Color(LONG* color) = 0;
  virtual HRESULT put_Threshold2Color(LONG color) = 0;
  virtual HRESULT get_Threshold2(DOUBLE* value) = 0;
  virtual HRESULT put_Threshold2(DOUBLE value) = 0;

 protected:
  // Protected and not virtual: holders of the interface must use Release instead of delete, and a
  // virtual destructor would add entries to the vtable.
  ~IQZShapemotion2() = default;
};

COM_INTERFACE_ID(IQZShapemotion2, IDispatch, IID_IQZShapemotion2);
