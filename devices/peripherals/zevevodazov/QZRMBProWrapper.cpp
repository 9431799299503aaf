/*
 * Forwards calls made with plain pointers and floats to a device manager that comes from a library
 * loaded at run time. Construction loads the library, asks its exported factory for the manager
 * and sets initialised_ only if both worked; without a manager, calls return false, 0 or -1, or
 * leave the output alone. Point lists arrive from the manager as vectors and are copied into the
 * caller's buffer, limited by the count passed in or by the count last reported. A caller
 * therefore has to ask for the number of values before it fetches all of them.
 */
#include "devices/peripherals/QZRMBProWrapper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "devices/peripherals/ZeveVodazovDeviceManager.h"
#include "win32/Module.h"

namespace CppQZRZevevodazovWrapper {

// The manager library stays loaded while its manager lives; the counts the
// manager last reported bound what its "all values" arrays may write.
struct QZRMBProWrapperPrivate {
  // The manager's code, its destructor included, lives in the library, so it must be destroyed
  // before FreeLibrary. Left to ordinary member destruction it would go after this body, when that
  // code may already be unloaded.
  ~QZRMBProWrapperPrivate() {
    manager.reset();
    if (library) FreeLibrary(library);
  }

  HMODULE library = nullptr;
  std::unique_ptr<ZeveVodazovPro::DeviceManager> manager;
  // Stays 0 until the matching count is asked for, so fetching all values before that copies
  // nothing.
  int reportedValues = 0;
  int reportedFilteredValues = 0;
};

namespace {

const Vector2f kOrigin{0.0f, 0.0f};

std::unique_ptr<ZeveVodazovPro::DeviceManager> CreateManager(HMODULE library) {
  // A library without the export gives a null function pointer, which becomes an empty manager
  // here instead of a call through null. The returned manager is owned by the unique_ptr.
  auto create = reinterpret_cast<CreateDeviceManagerFunction>(GetProcAddress(library, kCreateDeviceManagerExport));
  return std::unique_ptr<ZeveVodazovPro::DeviceManager>(create ? create(true) : nullptr);
}

// Toward zero, held within the manager's integer range.
int32_t TruncateToInt(float value) {
  // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
  // is caught first.
  if (std::isnan(value)) return 0;
  // The limits are compared in double because float cannot hold INT32_MAX and would round it up to
  // 2147483648, one too many for the cast. So 3e9 becomes 2147483647 and -2.7 becomes -2.
  const double clamped = std::clamp(static_cast<double>(value), double{INT32_MIN}, double{INT32_MAX});
  return static_cast<int32_t>(std::trunc(clamped));
}

void ToVector(const ZeveVodazovPro::PointF& point, Vector2f* out) { *out = {point.X, point.Y}; }

// Copies no more points than the caller's buffer was sized for.
int CopyPoints(const std::vector<ZeveVodazovPro::PointF>& points, int room, Vector2f* out) {
  // Five points with room for three copy three and drop the rest; a negative room counts as 0 and
  // leaves the buffer untouched.
  const int copied = std::min(static_cast<int>(points.size()), std::max(room, 0));
  for (int i = 0; i < copied; ++i) ToVector(points[static_cast<size_t>(i)], out + i);
  return copied;
}

}  // namespace

// The flag is ignored: the manager's factory is passed true whatever the caller gives.
QZRMBProWrapper::QZRMBProWrapper(bool) { InitializeWrapper(); }

QZRMBProWrapper::~QZRMBProWrapper() { DeInitializeWrapper(); }

void QZRMBProWrapper::InitializeWrapper() {
  if (initialised_) return;
  private_ = new QZRMBProWrapperPrivate;
  private_->library = LoadLibrary(kDeviceManagerLibrary);
  if (private_->library) private_->manager = CreateManager(private_->library);
  // From here on a true flag means that both private_ and its manager exist, which is why the
  // other methods can test the flag alone and then dereference both.
  initialised_ = private_->manager != nullptr;
}

void QZRMBProWrapper::DeInitializeWrapper() {
  if (private_) {
    // The device is disconnected while the manager and its library are still there; the delete
    // then ends both. Clearing the pointer and the flag makes a second call do nothing.
    if (private_->manager) private_->manager->Disconnect();
    delete private_;
    private_ = nullptr;
  }
  initialised_ = false;
}

// The result -1 stands for a missing manager; otherwise the manager's own result is passed on
// unchanged.
int QZRMBProWrapper::Connect(void* window, int option) {
  if (!private_ || !private_->manager) return -1;
  return private_->manager->Connect(reinterpret_cast<intptr_t>(window), option);
}

int QZRMBProWrapper::Connect(void* window) {
  if (!private_ || !private_->manager) return -1;
  // No option is filled in here, so the choice of a default stays with the manager.
  return private_->manager->Connect(reinterpret_cast<intptr_t>(window));
}

// The flag is tested first, so false can mean that there is no manager as well as that the manager
// said no. The other bool queries work the same way.
bool QZRMBProWrapper::Disconnect() { return initialised_ && private_->manager->Disconnect(); }

bool QZRMBProWrapper::IsDevicePresent() { return initialised_ && private_->manager->IsDevicePresent(); }

bool QZRMBProWrapper::IsCalibrated() { return initialised_ && private_->manager->IsCalibrated(); }

void QZRMBProWrapper::StartCalibrate() {
  if (initialised_) private_->manager->startCalibrate();
}

bool QZRMBProWrapper::IsCalibrating() { return initialised_ && private_->manager->IsCalibrating(); }

double QZRMBProWrapper::CalibrationPercentage() {
  return initialised_ ? private_->manager->CalibrationPercentage() : 0.0;
}

double QZRMBProWrapper::GetInterval() { return initialised_ ? private_->manager->GetInterval() : 0.0; }

void QZRMBProWrapper::SetInterval(double seconds) {
  if (initialised_) private_->manager->SetInterval(seconds);
}

bool QZRMBProWrapper::GetUseMouseMode() { return initialised_ && private_->manager->GetUseMouseMode(); }

// Unguarded in the library's interface, but never through a missing manager.
void QZRMBProWrapper::SetUseMouseMode(bool use) {
  if (private_ && private_->manager) private_->manager->SetUseMouseMode(use);
}

bool QZRMBProWrapper::SwitchToMouseMode() { return initialised_ && private_->manager->SwitchToMouseMode(); }

bool QZRMBProWrapper::GetDoMirrorXAxis() { return initialised_ && private_->manager->GetDoMirrorXAxis(); }

void QZRMBProWrapper::SetDoMirrorXAxis(bool mirror) {
  if (initialised_) private_->manager->SetDoMirrorXAxis(mirror);
}

bool QZRMBProWrapper::GetDoMirrorYAxis() { return initialised_ && private_->manager->GetDoMirrorYAxis(); }

void QZRMBProWrapper::SetDoMirrorYAxis(bool mirror) {
  if (initialised_) private_->manager->SetDoMirrorYAxis(mirror);
}

// Without a manager the output keeps its old contents, so a caller that cannot rule this out
// should set it beforehand.
void QZRMBProWrapper::GetCurrentValueInBuffer(Vector2f* out) {
  if (initialised_) ToVector(private_->manager->GetCurrentValueInBuffer(), out);
}

void QZRMBProWrapper::GetCurrentFilteredValueInBuffer(Vector2f* out) {
  if (initialised_) ToVector(private_->manager->GetCurrentFilteredValueInBuffer(), out);
}

int QZRMBProWrapper::GetNumberOfValuesInBuffer() {
  if (!initialised_) return 0;
  // The count is remembered because the caller sizes its buffer by it, and the manager may hold
  // more by the time of the fetch. If 10 were reported and 12 are there later,
  // GetAllValuesInBuffer writes 10.
  return private_->reportedValues = private_->manager->GetNumberOfValuesInBuffer();
}

int QZRMBProWrapper::GetNumberOfFilteredValuesInBuffer() {
  if (!initialised_) return 0;
  // Kept apart from the unfiltered count, so each kind of fetch is bound by its own last report.
  return private_->reportedFilteredValues = private_->manager->GetNumberOfFilteredValuesInBuffer();
}

void QZRMBProWrapper::GetAllValuesInBuffer(Vector2f* out) {
  // The number copied is not returned: if the manager now holds fewer points than it reported, the
  // end of the buffer stays as it was.
  if (initialised_) CopyPoints(private_->manager->GetAllValuesInBuffer(), private_->reportedValues, out);
}

void QZRMBProWrapper::GetAllFilteredValuesInBuffer(Vector2f* out) {
  if (initialised_) CopyPoints(private_->manager->GetAllFilteredValuesInBuffer(), private_->reportedFilteredValues, out);
}

int QZRMBProWrapper::GetValuesInBuffer(int count, Vector2f* out) {
  // The count is both the request to the manager and the room assumed in the buffer, which must
  // hold that many points. The return value says how many were written.
  return initialised_ ? CopyPoints(private_->manager->GetValuesInBuffer(count), count, out) : 0;
}

int QZRMBProWrapper::GetFilteredValuesInBuffer(int count, Vector2f* out) {
  return initialised_ ? CopyPoints(private_->manager->GetFilteredValuesInBuffer(count), count, out) : 0;
}

void QZRMBProWrapper::HardwareBounds(ZevevodazovRectangle* out) {
  if (!initialised_) return;
  const ZeveVodazovPro::Rectangle bounds = private_->manager->HardwareBounds();
  *out = {static_cast<float>(bounds.X), static_cast<float>(bounds.Y), static_cast<float>(bounds.Width),
          static_cast<float>(bounds.Height)};
}

void QZRMBProWrapper::NormalizePoint(Vector2f point, float value, ZevevodazovRectangle bounds, Vector2f* out) {
  if (!initialised_) return;
  // Each field is cut on its own, so edges can move: x 1.6 with width 2.6 becomes 1 and 2, which
  // puts the right edge at 3 instead of 4.2.
  const ZeveVodazovPro::Rectangle truncated{TruncateToInt(bounds.x), TruncateToInt(bounds.y),
                                            TruncateToInt(bounds.width), TruncateToInt(bounds.height)};
  ToVector(private_->manager->normalizePoint({point.x, point.y}, value, truncated), out);
}

bool QZRMBProWrapper::wndproc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!initialised_) return false;
  // The window message is packed into the manager's structure with signed fields; the casts keep
  // the bits, so large unsigned values arrive as negative numbers.
  const ZeveVodazovPro::Message built{reinterpret_cast<intptr_t>(window), static_cast<int32_t>(message),
                                      static_cast<intptr_t>(wParam), lParam};
  return private_->manager->wndproc(built);
}

// Works without a manager. The pointer refers to a constant with static lifetime, so it is the
// same on each call and must not be freed.
const Vector2f* QZRMBProWrapper::Origin() { return &kOrigin; }

}  // namespace CppQZRZevevodazovWrapper

// The caller owns the object and has to delete it. It is returned even when no manager could be
// created; Connect then gives -1.
CppQZRZevevodazovWrapper::QZRMBProWrapper* CreateQZRMBProWrapper(bool flag) {
  return new CppQZRZevevodazovWrapper::QZRMBProWrapper(flag);
}
