// The bytes a Zentr sensor's link delivers: cut into chunks whose sizes the
// input chooses, through the frame protocol (framing, checksums, seeding,
// descrambling, sequence gaps, unit conversions) and the rate converter,
// as the device and the session take them.
#include <cstddef>
#include <cstdint>

#include "devices/wireless/ZentrChannelRateConverter.h"
#include "devices/wireless/ZentrProtocol.h"

namespace {

// A key table of nine entries, one of them the key the seed corpus's
// sensor scrambles with.
const QZR::ZentrKeyTable& Keys() {
  static const QZR::ZentrKeyTable keys = [] {
    QZR::ZentrKeyTable table;
    table.Parse("40 3000573\n41 4000764\n42 5000955\n43 6000b46\n44 7000d37\n45 8000f28\n46 9001119\n"
                "47 a00130a\n21 8e3a61b5\n");
    return table;
  }();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ZentrDeviceRecord record{};
  QZR::ZentrProtocol protocol(record, Keys());
  protocol.SetTemperatureUnit(data[0] % 3);
  protocol.Start(QZR::Protocol::kModeBinary);
  QZR::ZentrChannelRateConverter converter;
  converter.Create(0);
  // A chunk size up to 4 kB, so that chunks larger than the receive buffer
  // come too.
  const size_t unit = 1 + data[1] * 16u;
  for (size_t at = 2; at < size;) {
    const size_t n = size - at < unit ? size - at : unit;
    protocol.AppendBytes(data + at, n);
    at += n;
    while (auto frame = protocol.TakeFrame())
      if (frame->status == QZR::kFrameValid) converter.Convert(0, *frame);
    if (data[at - 1] == 0xEE) protocol.ResetSync();
  }
  return 0;
}
