/*
 * One atomic holds the device, so the threads need no lock.
 */
#include "platform/internal/input/input_device.h"

#include <atomic>

namespace {
std::atomic<InputDevice> last{InputDevice::keyboard};
}

void input_device_used(InputDevice d) { last = d; }

InputDevice input_device_in_use() { return last; }
