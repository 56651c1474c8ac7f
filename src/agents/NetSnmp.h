// The net-snmp library as this program uses it: set up once, on first use, without the user's
// or the system's snmp.conf and persistent files and with its log silenced, and one lock that
// every call into the library holds (the library keeps process-wide state: sessions, the USM
// user list, the MIB tree).
#pragma once

#include <mutex>

namespace quorvel::agents {

// The lock every call into net-snmp holds.
[[nodiscard]] std::mutex& netSnmpMutex();

// Sets the library up on its first call; later calls do nothing. Call with the lock held.
void ensureNetSnmp();

}  // namespace quorvel::agents
