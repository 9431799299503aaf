// A USB device behind the FTDI D2XX calls, opened by its device index.
#pragma once

#include <string>

#include "devices/live/CCommDev.h"
#include "io/D2xx.h"

class CFTDIPort : public CCommDev {
 public:
  CFTDIPort();
  ~CFTDIPort() override;

  bool Open(const TCHAR* name) override { return OpenByIndex(GetPortNumber(name)); }
  bool Close() override;
  void Service() override {}
  bool Read(uint8_t* buffer, DWORD& count) override;
  bool ReadByte(uint8_t& byte) override;
  bool WriteSome(const uint8_t* buffer, DWORD& count) override;
  bool Write(const uint8_t* buffer, DWORD count) override;
  bool WriteByte(uint8_t byte) override { return Write(&byte, 1); }
  bool Purge() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool Configure() override;
  void* GetExtension() override { return nullptr; }
  bool BytesAvailable(DWORD& count) override;
  DWORD GetLastError() const override { return m_ftStatus; }

  virtual bool OpenByIndex(int index);
  virtual DWORD QueueLength();
  virtual bool SetLatencyTimer(int milliseconds);
  virtual bool GetSerialNumberByIndex(int index, std::u16string& text);
  virtual bool GetSerialNumber(std::u16string& text) const;
  virtual bool GetDescription(std::u16string& text) const;
  virtual DWORD GetDeviceCount();
  virtual bool GetDescriptionByIndex(int index, std::u16string& text);

 protected:
  bool Check(FT_STATUS status);
  FT_HANDLE Handle() const { return m_hDeviceHandle; }
  void SetDeviceFilter(uint16_t vendor, uint16_t product) {
    m_wVendorId = vendor;
    m_wProductId = product;
  }
  int OpenIndex() const { return m_iDeviceIndex; }
  const std::u16string& SerialNumber() const { return m_szSerialNumber; }

 private:
  int m_iDeviceIndex = -1;
  FT_STATUS m_ftStatus = FT_OK;
  std::u16string m_szSerialNumber;
  std::u16string m_szDescription;
  uint16_t m_wVendorId = 0;
  uint16_t m_wProductId = 0;
};
