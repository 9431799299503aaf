// The header of a card's master session file (its first 192 bytes): which
// sessions the card holds, where they are, and the request to set the
// recorder's clock. Older recorders wrote a different header, converted here.
#pragma once

#include <cstdint>

#include "devices/live/CQZRBase.h"
#include "devices/live/QZRSessionTypes.h"

class CQZRMSFH : public CQZRBase {
 public:
  // The part of a file read to recognise a header.
  static constexpr uint32_t kProbeSize = 512;

  CQZRMSFH();
  ~CQZRMSFH() override = default;

  // The header is taken by Accept or ConvertLegacyHeader; nothing to read.
  virtual bool ReadHeader() { return true; }
  // Copies the 192 bytes when the header is of format 2.
  virtual bool CopyHeader(T_MSFH2* out) const;
  // Takes an old recorder's header (`bytes` holds kProbeSize bytes) from a
  // file of `fileSize` bytes; false when it is not one.
  virtual bool ConvertLegacyHeader(const uint8_t* bytes, uint64_t fileSize);

  // Takes a format-2 header when it passes the checks.
  bool Accept(const uint8_t* bytes);
  // A fresh, empty header for a file of `fileSize` bytes, stamped now.
  void Init(uint64_t fileSize);

  T_MSFH2& Header() { return m_header; }
  const T_MSFH2& Header() const { return m_header; }

 private:
  T_MSFH2 m_header{};
};
