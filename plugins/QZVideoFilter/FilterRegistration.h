// What a media graph's filter mapper reads of a registered filter besides
// its class: its merit and its pins, each pin with the media types it takes,
// written beside the class's key as the filter mapper lays them out:
//   CLSID\{clsid}                    Merit (DWORD)
//     Pins\<pin name>                Direction, IsRendered, AllowedZero,
//                                    AllowedMany (DWORDs), ConnectsToFilter,
//                                    ConnectsToPin (texts)
//       Types\{major}\{subtype}      one key per media type
// The class's own unregistering removes them with its key.
#pragma once

#include <span>

#include "TransInPlaceFilter.h"

namespace videofilter {

struct PinMediaType {
  const GUID* majorType;
  const GUID* subtype;
};

struct FilterPin {
  const char16_t* name;
  bool rendered;
  PIN_DIRECTION direction;
  bool allowedZero;
  bool allowedMany;
  std::span<const PinMediaType> types;
};

struct FilterSetup {
  const CLSID* clsid;
  DWORD merit;
  std::span<const FilterPin> pins;
};

// The filter's merit and pins under its class key: S_OK, or
// SELFREG_E_CLASS when a key or value could not be written.
HRESULT RegisterFilterSetup(const FilterSetup& filter);

}  // namespace videofilter
