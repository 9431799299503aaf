// What the designer's settings dialogs ask of the canvas that edits their
// instrument: the lists of sources and parents, the name and dependency
// checks, and the instrument's sound. The canvas answers through its own
// services; a dialog opened with no canvas behind it gets the refusing
// defaults, so it changes nothing it cannot check.
#pragma once

#include "mfc/CString.h"

class CComboBox;

class SettingsCanvas {
 public:
  virtual ~SettingsCanvas() = default;

  // The channel set of the screen ("<data root>\Channels\<set>").
  virtual CString ChannelSetPath() { return CString(); }
  // 1 while a screen becomes a template, 2 while one is applied.
  virtual int TemplateState() { return 0; }
  // The sources an instrument below the id limit may take its inhibit
  // input or parent from: instruments with a threshold output (item data
  // the id, plus 0x20000 with a second threshold), then, when asked, the
  // set's output channels (item data with bit 16 set).
  virtual void FillSourceCombo(CComboBox& /*combo*/, int /*controlIdLimit*/, bool /*includeVirtualChannels*/,
                               bool /*addNoneEntry*/) {}
  // The counter instruments below the id limit (item data the id), after
  // a "None" entry.
  virtual void FillCounterCombo(CComboBox& /*combo*/, int /*controlIdLimit*/) {}
  // The breathing pacers below the id limit, after a "None" entry.
  virtual void FillParentCombo(CComboBox& /*combo*/, int /*controlIdLimit*/) {}
  // No other instrument of the canvas carries the name (case-insensitive).
  virtual bool IsInstrumentNameUnique(int /*controlId*/, const CString& /*name*/) { return false; }
  // Every other instrument is independent of this one; else the canvas has
  // told the user and selected the dependent one.
  virtual bool CanRemoveInstrumentById(int /*controlId*/) { return false; }
  virtual void BroadcastSourceRenamed(int /*controlId*/, const CString& /*name*/) {}
  // The instrument's sound feedback ignores the scale.
  virtual bool IsSoundScaleIndependent(int /*controlId*/) { return false; }
  virtual void DeleteInstrumentSound(int /*controlId*/) {}
};
