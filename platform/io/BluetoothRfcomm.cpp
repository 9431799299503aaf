// The serial port service of a paired device over a kernel RFCOMM socket;
// its channel comes from the device's service discovery (libbluetooth).
#include <cerrno>
#include <cstdint>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

#include "io/BluetoothSource.h"

#ifdef AURELON_HAVE_BLUETOOTH
#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#endif

namespace io {
namespace {

#ifdef AURELON_HAVE_BLUETOOTH
bdaddr_t ToBdaddr(uint64_t address) {
  bdaddr_t out{};
  for (int i = 0; i < 6; ++i) out.b[i] = static_cast<uint8_t>(address >> (8 * i));
  return out;
}

// The RFCOMM channel of the device's serial port record; none when the
// device does not answer or offers no such service.
std::optional<uint8_t> SerialPortChannel(const bdaddr_t& target) {
  const bdaddr_t any{};
  sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
  if (!session) return std::nullopt;
  uuid_t service;
  sdp_uuid16_create(&service, SERIAL_PORT_SVCLASS_ID);
  sdp_list_t* search = sdp_list_append(nullptr, &service);
  uint32_t range = 0x0000FFFF;
  sdp_list_t* attributes = sdp_list_append(nullptr, &range);
  sdp_list_t* records = nullptr;
  std::optional<uint8_t> channel;
  if (sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records) == 0) {
    for (sdp_list_t* r = records; r && !channel; r = r->next) {
      auto* record = static_cast<sdp_record_t*>(r->data);
      sdp_list_t* protocols = nullptr;
      if (sdp_get_access_protos(record, &protocols) == 0) {
        const int port = sdp_get_proto_port(protocols, RFCOMM_UUID);
        if (port > 0) channel = static_cast<uint8_t>(port);
        sdp_list_foreach(protocols, reinterpret_cast<sdp_list_func_t>(sdp_list_free), nullptr);
        sdp_list_free(protocols, nullptr);
      }
    }
    sdp_list_free(records, reinterpret_cast<sdp_free_func_t>(sdp_record_free));
  }
  sdp_list_free(search, nullptr);
  sdp_list_free(attributes, nullptr);
  sdp_close(session);
  return channel;
}
#endif

int Fail(int fd, int* error) {
  const int code = errno;
  if (fd >= 0) ::close(fd);
  if (error) *error = code;
  return -1;
}

}  // namespace

int BluezSource::ConnectSerialPort(uint64_t address, int* error) {
#ifdef AURELON_HAVE_BLUETOOTH
  // The socket first: a machine without the Bluetooth address family fails
  // here at once, before any service discovery.
  const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
  if (fd < 0) return Fail(fd, error);
  sockaddr_rc remote{};
  remote.rc_family = AF_BLUETOOTH;
  remote.rc_bdaddr = ToBdaddr(address);
  const auto channel = SerialPortChannel(remote.rc_bdaddr);
  if (!channel) {
    errno = EHOSTUNREACH;
    return Fail(fd, error);
  }
  remote.rc_channel = *channel;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) return Fail(fd, error);
  return fd;
#else
  return BluetoothSource::ConnectSerialPort(address, error);
#endif
}

}  // namespace io
