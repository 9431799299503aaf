// The scale control's class, dual interface and events, as its clients and
// the control itself know them.
#pragma once

#include "com/ControlSite.h"

// {A0E225CC-51A8-4157-91C4-55AA65A9DD20}
DEFINE_GUID(CLSID_QZScalora2, 0xA0E225CC, 0x51A8, 0x4157, 0x91, 0xC4, 0x55, 0xAA, 0x65, 0xA9, 0xDD, 0x20);
// DEFINE_GUID only declares the constant, unless INITGUID is defined before this header is
// included; then it defines it as well.
DEFINE_GUID(LIBID_SCALORA2Lib, 0x49BD72DA, 0x350E, 0x4DD9, 0xBF, 0x37, 0xA1, 0xCD, 0x7F, 0x7C, 0xDD, 0x20);
DEFINE_GUID(IID_IQZScalora2, 0x3DFA7C4B, 0x877C, 0x4185, 0x87, 0xA3, 0xAD, 0xBF, 0x2E, 0x98, 0xDD, 0x20);
// Names the outgoing interface. Its events reach a client's sink through IDispatch::Invoke, told
// apart by the ids in ScaloraEvent.
DEFINE_GUID(DIID__IQZScalora2Events, 0x41B64AFF, 0xD8A2, 0x4157, 0x91, 0xC4, 0xB6, 0x4A, 0xFF, 0xA9, 0xDD, 0x20);

// By COM convention the trailing number makes this the ProgID of one version, while the name
// without it stands for whichever version is current.
inline constexpr const char16_t* kScaloraProgId = u"Scalora2.QZScalora2.1";
inline constexpr const char16_t* kScaloraIndependentProgId = u"Scalora2.QZScalora2";

// The events' dispatch ids.
enum ScaloraEvent : DISPID { kScaloraClickLeft = 1, kScaloraClickRight = 2, kScaloraDblClick = 3, kScaloraChanged = 5 };

// The order of these methods is part of the contract. Clients that bind early call by vtable slot,
// and the seven methods of IUnknown and IDispatch come first, so put_BackColor is the eighth.
// Moving, inserting or removing a method shifts the slots after it and breaks such clients; COM
// asks for a new interface id instead.
struct IQZScalora2 : IDispatch {
  virtual HRESULT put_BackColor(LONG color) = 0;
  virtual HRESULT get_BackColor(LONG* color) = 0;
  virtual HRESULT put_ForeColor(LONG color) = 0;
  virtual HRESULT get_ForeColor(LONG* color) = 0;
  virtual HRESULT put_BorderWidth(LONG width) = 0;
  virtual HRESULT get_BorderWidth(LONG* width) = 0;
  virtual HRESULT put_BorderColor(LONG color) = 0;
  virtual HRESULT get_BorderColor(LONG* color) = 0;
  virtual HRESULT put_BorderVisible(VARIANT_BOOL visible) = 0;
  virtual HRESULT get_BorderVisible(VARIANT_BOOL* visible) = 0;
  // The putref form assigns an object reference, as Set does in Visual Basic, and not a plain
  // value.
  virtual HRESULT putref_Font(IFontDisp* font) = 0;
  // By the COM rules for out parameters, the caller owns the returned reference and has to release
  // it.
  virtual HRESULT get_Font(IFontDisp** font) = 0;
  virtual HRESULT put_DrawWidth(LONG width) = 0;
  virtual HRESULT get_DrawWidth(LONG* width) = 0;
  virtual HRESULT put_FillColor(LONG color) = 0;
  virtual HRESULT get_FillColor(LONG* color) = 0;
  // Read-only, like IsThumb, IsThumb2, Min and Max: none of these has a put method of its own.
  virtual HRESULT get_Horizontal(LONG* horizontal) = 0;
  virtual HRESULT get_ThumbEnabled(LONG* enabled) = 0;
  virtual HRESULT put_ThumbEnabled(LONG enabled) = 0;
  virtual HRESULT get_Step(DOUBLE* step) = 0;
  virtual HRESULT put_Step(DOUBLE step) = 0;
  virtual HRESULT get_MinStepPix(SHORT* pixels) = 0;
  virtual HRESULT put_MinStepPix(SHORT pixels) = 0;
  virtual HRESULT get_Margin(SHORT* margin) = 0;
  virtual HRESULT put_Margin(SHORT margin) = 0;
  virtual HRESULT get_LabelPos(SHORT* position) = 0;
  virtual HRESULT put_LabelPos(SHORT position) = 0;
  virtual HRESULT get_Threshold(DOUBLE* threshold) = 0;
  virtual HRESULT put_Threshold(DOUBLE threshold) = 0;
  virtual HRESULT get_Value(DOUBLE* value) = 0;
  virtual HRESULT put_Value(DOUBLE value) = 0;
  virtual HRESULT get_SignalColor(LONG* color) = 0;
  virtual HRESULT put_SignalColor(LONG color) = 0;
  virtual HRESULT get_ThumbColor(LONG* color) = 0;
  virtual HRESULT put_ThumbColor(LONG color) = 0;
  virtual HRESULT get_ThumbWidth(SHORT* width) = 0;
  virtual HRESULT put_ThumbWidth(SHORT width) = 0;
  virtual HRESULT get_ShowThumb(LONG* show) = 0;
  virtual HRESULT put_ShowThumb(LONG show) = 0;
  virtual HRESULT get_ShowSignal(LONG* show) = 0;
  virtual HRESULT put_ShowSignal(LONG show) = 0;
  virtual HRESULT get_LabelGap(SHORT* gap) = 0;
  virtual HRESULT put_LabelGap(SHORT gap) = 0;
  virtual HRESULT get_Min(DOUBLE* value) = 0;
  virtual HRESULT get_Max(DOUBLE* value) = 0;
  virtual HRESULT SetMinMax(DOUBLE minVal, DOUBLE maxVal) = 0;
  virtual HRESULT get_IsThumb(LONG* over) = 0;
  virtual HRESULT get_LabelMargin(SHORT* margin) = 0;
  virtual HRESULT put_LabelMargin(SHORT margin) = 0;
  virtual HRESULT get_Thumb2Enabled(LONG* enabled) = 0;
  virtual HRESULT put_Thumb2Enabled(LONG enabled) = 0;
  virtual HRESULT get_Thumb2Color(LONG* color) = 0;
  virtual HRESULT put_Thumb2Color(LONG color) = 0;
  virtual HRESULT get_Thumb2Width(SHORT* width) = 0;
  virtual HRESULT put_Thumb2Width(SHORT width) = 0;
  virtual HRESULT get_ShowThumb2(LONG* show) = 0;
  virtual HRESULT put_ShowThumb2(LONG show) = 0;
  virtual HRESULT get_IsThumb2(LONG* over) = 0;
  virtual HRESULT get_Threshold2(DOUBLE* threshold) = 0;
  virtual HRESULT put_Threshold2(DOUBLE threshold) = 0;

 protected:
  // Being protected, the destructor stops clients from deleting through an interface pointer;
  // lifetime goes through Release. It is not virtual because a virtual one would add entries to
  // the vtable.
  ~IQZScalora2() = default;
};

COM_INTERFACE_ID(IQZScalora2, IDispatch, IID_IQZScalora2);
