// The BIOS clock tick count: ticks of the PC timer's 18.2 Hz channel 0 since
// local midnight, as the BIOS kept it at 0040:006C.
#pragma once

#include <cstdint>

// Read from the system clock in local time.
uint32_t bios_tick_count();

// The count for a given number of microseconds since midnight.
uint32_t bios_ticks_from_micros(uint64_t micros_since_midnight);
