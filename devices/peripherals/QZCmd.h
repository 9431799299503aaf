/* The EMG trainer's command set library QZCmd: plain C exports. Every
   function answers a signed 16-bit status in the low word of its result: 0,
   a negative code of the library (-10000 to -12002) or an error code the
   trainer returned. Devices are addressed by an index 0-9; the functions
   marked "device 0" always address index 0. Multi-byte values travel
   big-endian; the library converts them. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QZCMD_API __attribute__((visibility("default")))

/* The library's own codes. */
#define TKTIME_NO_HIRES_ERR (-10000)
#define TKTIME_ABORT_ERR (-10001)
#define TKUSB_INVALID_PORT_ERR (-10100)
#define TKUSB_INVALID_DEVICE_NAME_ERR (-10101)
#define TKUSB_WRITE_FAILED_ERR (-10102)
#define TKUSB_WRITE_TIMEOUT_ERR (-10104)
#define TKUSB_READ_FAILED_ERR (-10105)
#define TKUSB_READ_TIMEOUT_ERR (-10107)
#define TKUSB_DATA_NOT_AVAILABLE_ERR (-10108)
#define TKUSB_NO_PORT_INIT_ERR (-10109)
#define TKUSB_FLUSH_FAILED_ERR (-10110)
#define TKUSB_SET_FEATURE_ERR (-10111)
#define TKUSB_GET_STRING_ERR (-10112)
#define TKCMDSET_DEVICE_NOT_FOUND_ERR (-10201)
#define TKCMDSET_MUTEX_TIMEOUT_ERR (-10202)
#define TKCMDSET_MUTEX_FAILED_ERR (-10203)
#define TKCMDSET_INVALID_RESPONSE_ERR (-10204)
#define TKCMDSET_UNEXPECTED_RESPONSE_ERR (-10205)
#define QZUTIL_MALLOC_ERR (-12002)

/* The progress and stream message posted to the caller's active window. */
#define TKCMD_PROGRESS_MESSAGE 0x464
/* Characters a device string buffer must hold, terminator included. */
#define TKCMD_STRING_BUFFER 521

/* Open and close. */
QZCMD_API int32_t tkcmdset_init(int32_t device, const char* productName, const char* serialNumber);
QZCMD_API int32_t tkcmdset_shutdown(int32_t device);
QZCMD_API int32_t tkcmd_set_HidD_SetNumInputBuffers(int32_t count);

/* Exchanges. The response packet's byte 0 holds the expected report id. */
QZCMD_API int32_t tkcmdset_do_command(int32_t device, uint8_t* command, uint8_t* response, int32_t timeoutMs);
QZCMD_API int32_t tkcmdset_set_feature(int32_t device, uint16_t feature);
QZCMD_API int32_t tkcmdset_read_stream(int32_t device, uint8_t* samples, int32_t timeoutMs);
QZCMD_API int32_t tkcmdset_read_stream_ex(int32_t device, uint8_t* samples, int32_t packets, uint32_t* bytesDelivered,
                                          int32_t timeoutMs);
QZCMD_API int32_t tkcmdset_read_test_stream(int32_t device, uint8_t* samples, int32_t byteCount, int32_t unused,
                                            int32_t timeoutMs);

/* Stream counters. */
QZCMD_API int32_t tkcmd_get_packet_count(int32_t device, uint32_t* count);
QZCMD_API int32_t tkcmd_get_missed_packet_count(int32_t device, uint32_t* count);
QZCMD_API int32_t tkcmd_reset_packet_count(int32_t device);
QZCMD_API int32_t tkcmd_reset_missed_packet_count(int32_t device);

/* The device's strings, 8-bit, into TKCMD_STRING_BUFFER characters. */
QZCMD_API int32_t tkcmdset_serial_number(int32_t device, char* text);
QZCMD_API int32_t tkcmdset_fw_version(int32_t device, char* text);
QZCMD_API int32_t tkcmdset_hw_version(int32_t device, char* text);

/* Timing and information. */
QZCMD_API int32_t tkcmdset_delay_ms(uint32_t milliseconds);
QZCMD_API int32_t tkcmdset_delay_us(uint32_t microseconds);
QZCMD_API int32_t tkcmdset_get_dll_version(void);
QZCMD_API int32_t tkcmdset_get_error_text(int32_t code, char* text, int32_t length);
QZCMD_API int32_t tkcmdset_get_error_name(int32_t code, char* text, int32_t length);
QZCMD_API int32_t tkcmd_test_cmd(void);
QZCMD_API int32_t tkcmd_clear_screen_cmd(void);
QZCMD_API int32_t tkcmd_reset_cmd(void);

/* Commands. */
QZCMD_API int32_t tkcmdset_echo(int32_t device, const uint8_t* data, uint8_t* echoed);
QZCMD_API int32_t tkcmdset_status(int32_t device, uint32_t* status);
QZCMD_API int32_t tkcmdset_special(int32_t device, uint16_t function, uint32_t argument, uint32_t* result);
QZCMD_API int32_t tkcmdset_writemem(int32_t device, uint32_t address, uint8_t value);
QZCMD_API int32_t tkcmdset_readmem(int32_t device, uint32_t address, uint8_t* value);
QZCMD_API int32_t tkcmdset_write_ramblk8(int32_t device, uint32_t address, uint32_t bytes, const uint8_t* data);
QZCMD_API int32_t tkcmdset_read_ramblk8(int32_t device, uint32_t address, uint32_t bytes, uint8_t* data);
QZCMD_API int32_t tkcmdset_write_flashblk16(int32_t device, uint32_t address, uint32_t words, const uint8_t* data);
QZCMD_API int32_t tkcmdset_read_flashblk16(int32_t device, uint32_t address, uint32_t words, uint8_t* data);
QZCMD_API int32_t tkcmdset_write_eeblk8(int32_t device, uint16_t address, uint32_t bytes, const uint8_t* data);
QZCMD_API int32_t tkcmdset_read_eeblk8(int32_t device, uint16_t address, uint32_t bytes, uint8_t* data);
QZCMD_API int32_t tkcmdset_write_PIC_flash8(int32_t device, uint16_t address, uint32_t bytes, const uint8_t* data);
QZCMD_API int32_t tkcmdset_read_PIC_flash8(int32_t device, uint16_t address, uint32_t bytes, uint8_t* data);
QZCMD_API int32_t tkcmdset_init_PIC(int32_t device, uint8_t value);
QZCMD_API int32_t tkcmdset_set_stream(int32_t device, uint8_t on);
QZCMD_API int32_t tkcmd_stream_run(int32_t device, uint8_t run);
QZCMD_API int32_t tkcmdset_play_sound(int32_t device, uint8_t a, uint8_t b, uint8_t c, uint16_t d, uint16_t e, uint8_t f);
QZCMD_API int32_t tkcmdset_send_PIC_cmd(int32_t device, const uint8_t* bytes, uint32_t count, uint8_t* answer,
                                        uint32_t answerCount);
QZCMD_API int32_t tkcmd_get_adc_cmd(uint8_t channel, uint16_t* value);
QZCMD_API int32_t tkcmd_get_touch_screen_count_cmd(uint16_t* count);
QZCMD_API int32_t tkcmd_get_touch_screen_event_cmd(uint16_t* a, uint16_t* b, uint16_t* c, uint8_t* d);
QZCMD_API int32_t tkcmd_set_touch_screen_event_cmd(uint16_t a, uint16_t b, uint16_t c, uint8_t d);
QZCMD_API int32_t tkcmd_flush_touch_screen_cmd(void);
QZCMD_API int32_t tkcmdset_suspend(int32_t device, uint32_t a, uint32_t b);
QZCMD_API int32_t tkcmd_get_suspend_cmd(int32_t device, uint32_t* value);
QZCMD_API int32_t tkcmdset_get_variable_addr(int32_t device, uint16_t variable, uint32_t* address);
QZCMD_API int32_t tkcmdset_get_variable_value(int32_t device, uint16_t variable, uint32_t* value);
QZCMD_API int32_t tkcmdset_set_host_rights_cmd(uint8_t a, uint32_t b);
QZCMD_API int32_t tkcmd_invoke_usbloader_cmd(uint8_t value);
QZCMD_API int32_t tkcmd_invoke_mainapp_cmd(uint8_t value);
QZCMD_API int32_t tkcmd_set_LCD_contrast(int32_t device, uint8_t contrast);
QZCMD_API int32_t tkcmd_get_LCD_contrast(int32_t device, uint8_t* contrast);
QZCMD_API int32_t tkcmdset_set_sound_volume_cmd(int32_t device, uint8_t volume);
QZCMD_API int32_t tkcmdset_get_sound_volume_cmd(int32_t device, uint8_t* volume);
QZCMD_API int32_t tkcmd_force_battery_charger_state(int32_t device, uint8_t state);
QZCMD_API int32_t tkcmd_get_power_state(int32_t device, uint8_t* source, uint16_t* millivolts, uint8_t* charging);
QZCMD_API int32_t tkcmd_test_live_stream(int32_t device, uint8_t a, uint8_t b, uint16_t c, uint16_t count, uint16_t d,
                                         const uint8_t* bytes);
QZCMD_API int32_t tkcmd_dump_text_cmd(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

#ifdef __cplusplus
}
#endif
