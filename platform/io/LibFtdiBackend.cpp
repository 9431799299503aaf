/*
 * Serves the FTDI calls through libftdi1 when the build has it, and otherwise hands out a null
 * back end. The driver searches the USB bus anew for each count, info or open call, and an index
 * is a position in that search's result. An opened device owns its libftdi context and keeps a
 * receive buffer of its own: queue queries fill it from the chip, reads drain it, and purge and
 * reset empty it. A lock guards that buffer, since queries and reads may come from different
 * threads.
 */
#include "io/LibFtdiBackend.h"

#ifdef AURELON_HAVE_LIBFTDI

#include <libftdi1/ftdi.h>
#include <libusb-1.0/libusb.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace io {
namespace {

// The maker's USB interface unit has its own product id besides the common
// FTDI ones.
constexpr int kFtdiVendor = 0x0403;
constexpr int kUnitProduct = 0xFF20;

struct Found {
  FtdiDeviceInfo info;
  libusb_device* device = nullptr;
};

// Takes over an opened context; the destructor closes the USB device before freeing the context it
// belongs to.
class LibFtdiDevice final : public FtdiDevice {
 public:
  explicit LibFtdiDevice(ftdi_context* context) : context_(context) {}
  ~LibFtdiDevice() override {
    ftdi_usb_close(context_);
    ftdi_free(context_);
  }

  long RxQueue() override {
    // libftdi has no queue query: pull what the chip holds into our buffer.
    // The arrival notifier asks from its own thread while the reader reads.
    std::lock_guard guard(lock_);
    uint8_t chunk[4096];
    // One call pulls at most 4096 bytes; the result counts these plus what was left over from
    // earlier calls.
    const int got = ftdi_read_data(context_, chunk, sizeof chunk);
    if (got < 0) return -1;
    pending_.insert(pending_.end(), chunk, chunk + got);
    return static_cast<long>(pending_.size());
  }
  long Read(uint8_t* buffer, size_t count) override {
    std::lock_guard guard(lock_);
    // The chip is asked only when the buffer holds too little, and only once. With 10 bytes
    // buffered, 64 wanted and 20 more arriving, the read returns 30 instead of waiting.
    if (pending_.size() < count && RxQueue() < 0) return -1;
    const size_t n = std::min(count, pending_.size());
    std::copy_n(pending_.begin(), n, buffer);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(n));
    return static_cast<long>(n);
  }
  long Write(const uint8_t* bytes, size_t count) override {
    return ftdi_write_data(context_, bytes, static_cast<int>(count));
  }
  bool Purge(bool rx, bool tx) override {
    std::lock_guard guard(lock_);
    // Bytes already pulled from the chip are out of reach of its own flush, so they must be
    // dropped here too.
    if (rx) pending_.clear();
    if (rx && tx) return ftdi_tciflush(context_) == 0 && ftdi_tcoflush(context_) == 0;
    if (rx) return ftdi_tciflush(context_) == 0;
    return !tx || ftdi_tcoflush(context_) == 0;
  }
  bool SetLatencyTimer(int milliseconds) override {
    return ftdi_set_latency_timer(context_, static_cast<unsigned char>(milliseconds)) == 0;
  }
  bool SetTimeouts(int readMs, int writeMs) override {
    // Not 0, which libusb takes as no time limit.
    context_->usb_read_timeout = 1;  // reads must not block the engine's pass
    context_->usb_write_timeout = writeMs;
    (void)readMs;
    return true;
  }
  bool Reset() override {
    std::lock_guard guard(lock_);
    // Without this, bytes received before the reset would be read after it.
    pending_.clear();
    return ftdi_usb_reset(context_) == 0;
  }
  bool SetBaudRate(int baud) override { return ftdi_set_baudrate(context_, baud) == 0; }
  // Translates the D2XX constants to libftdi's; values not named here become one stop bit, no
  // parity and eight data bits.
  bool SetDataCharacteristics(int bits, int stopBits, int parity) override {
    const auto stop = stopBits == FT_STOP_BITS_2 ? STOP_BIT_2 : STOP_BIT_1;
    const auto check = parity == FT_PARITY_ODD ? ODD : parity == FT_PARITY_EVEN ? EVEN : NONE;
    return ftdi_set_line_property(context_, bits == FT_BITS_7 ? BITS_7 : BITS_8, stop, check) == 0;
  }
  bool SetFlowControl(int mode, uint8_t xon, uint8_t xoff) override {
    if (mode == FT_FLOW_XON_XOFF) return ftdi_setflowctrl_xonxoff(context_, xon, xoff) == 0;
    const int flow = mode == FT_FLOW_RTS_CTS ? SIO_RTS_CTS_HS : mode == FT_FLOW_DTR_DSR ? SIO_DTR_DSR_HS : SIO_DISABLE_FLOW_CTRL;
    return ftdi_setflowctrl(context_, flow) == 0;
  }
  bool SetBitMode(uint8_t mask, uint8_t mode) override { return ftdi_set_bitmode(context_, mask, mode) == 0; }
  bool SetRts() override { return ftdi_setrts(context_, 1) == 0; }

 private:
  ftdi_context* context_;
  // Recursive because Read calls RxQueue while it already holds the lock; a plain mutex would
  // deadlock there.
  std::recursive_mutex lock_;
  std::vector<uint8_t> pending_;
};

class LibFtdiDriver final : public FtdiBackend {
 public:
  int DeviceCount() override { return static_cast<int>(Scan().size()); }
  std::optional<FtdiDeviceInfo> Info(int index) override {
    auto all = Scan();
    if (index < 0 || index >= static_cast<int>(all.size())) return std::nullopt;
    return all[static_cast<size_t>(index)].info;
  }
  // Repeats the search of Scan in the same two steps, so an index means the same device here as in
  // Info as long as the devices attached stay the same.
  std::unique_ptr<FtdiDevice> Open(int index) override {
    ftdi_context* context = ftdi_new();
    if (!context) return nullptr;
    ftdi_device_list* list = nullptr;
    int count = ftdi_usb_find_all(context, &list, kFtdiVendor, kUnitProduct);
    if (count <= 0) {
      ftdi_list_free(&list);
      // Zero for both ids makes libftdi look for its default FTDI ids. This runs only when no
      // device with the unit's own id is found, so the two groups never mix in one list.
      count = ftdi_usb_find_all(context, &list, 0, 0);
    }
    ftdi_device_list* item = list;
    for (int i = 0; item && i < index; ++i) item = item->next;
    // Opened before the list is freed, as the list holds the reference that keeps the device alive
    // until then.
    const bool opened = item && ftdi_usb_open_dev(context, item->dev) == 0;
    ftdi_list_free(&list);
    if (!opened) {
      ftdi_free(context);
      return nullptr;
    }
    return std::make_unique<LibFtdiDevice>(context);
  }

 private:
  std::vector<Found> Scan() {
    std::vector<Found> result;
    ftdi_context* context = ftdi_new();
    if (!context) return result;
    ftdi_device_list* list = nullptr;
    int count = ftdi_usb_find_all(context, &list, kFtdiVendor, kUnitProduct);
    if (count <= 0) {
      ftdi_list_free(&list);
      count = ftdi_usb_find_all(context, &list, 0, 0);
    }
    for (ftdi_device_list* item = list; item; item = item->next) {
      // Zeroed first, so a string that cannot be read ends up empty and the device is still
      // listed.
      char manufacturer[128] = {}, description[128] = {}, serial[64] = {};
      ftdi_usb_get_strings(context, item->dev, manufacturer, sizeof manufacturer, description, sizeof description,
                           serial, sizeof serial);
      libusb_device_descriptor descriptor{};
      libusb_get_device_descriptor(item->dev, &descriptor);
      Found found;
      // Vendor in the high half, product in the low: 0x0403 and 0xFF20 give 0x0403FF20.
      found.info.id = (static_cast<uint32_t>(descriptor.idVendor) << 16) | descriptor.idProduct;
      found.info.serialNumber = serial;
      found.info.description = description;
      result.push_back(found);
    }
    // The list goes before the context, whose libusb session its devices belong to.
    ftdi_list_free(&list);
    ftdi_free(context);
    return result;
  }
};

}  // namespace

FtdiBackend* LibFtdiBackend() {
  // Made at the first call and kept until the program ends, so callers must not delete the
  // pointer.
  static LibFtdiDriver backend;
  return &backend;
}

}  // namespace io

#else

namespace io {

FtdiBackend* LibFtdiBackend() { return nullptr; }

}  // namespace io

#endif
