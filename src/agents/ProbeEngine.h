// Asks agents for the rows' OIDs with GET requests, a bounded number at a time: every session
// lives in the thread that calls run(), driven by one select loop over net-snmp's single-session
// API, so no call into the library is made from two threads at once. Version 3 agents are first
// asked for their engine ID without blocking the loop.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "agents/Probe.h"

namespace quorvel::agents {

struct ProbeOptions {
    int port = 161;
    int timeoutMs = 1000;  // per try
    int retries = 1;
    int concurrency = 64;  // requests in flight at once
};

class ProbeEngine final {
public:
    using ResultHandler = std::function<void(const ProbeResult&)>;

    // Probes every request and reports each result as it arrives (in the calling thread),
    // requests that are preset (skipped, refused) at once. Returns when all are done or soon
    // after `cancel` becomes true; requests not finished then are not reported.
    // Returns false when cancelled.
    static bool run(const std::vector<ProbeRequest>& requests, const ProbeOptions& options,
                    const ResultHandler& onResult, const std::atomic<bool>& cancel);
};

}  // namespace quorvel::agents
