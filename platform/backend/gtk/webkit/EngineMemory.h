#pragma once
#include <cstdint>

// The memory the engine lets a page's process use before it ends it, in MiB, for a machine with
// this much memory: half of it, so that a runaway page is ended while the rest of the machine
// still has room, and not above 3 GiB, more than any page a kiosk shows needs. A machine too small
// for that share still gets 256 MiB.
unsigned PageMemoryLimitMiB(uint64_t machineMiB);

// The machine's memory in MiB, as the kernel reports it.
uint64_t MachineMemoryMiB();
