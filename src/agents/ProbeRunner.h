// Runs a probe in a thread of its own for a window: results arrive as signals in the thread
// that owns the runner (the window's), each with the OID's name where a MIB knows it, so the
// window never waits on the network. Cancel stops the probe promptly; destroying the runner
// cancels it and waits for its thread.
#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

#include "agents/ProbeEngine.h"

namespace quorvel::agents {

class ProbeRunner final : public QObject {
    Q_OBJECT
public:
    explicit ProbeRunner(QObject* parent = nullptr) : QObject(parent) {}
    ~ProbeRunner() override;

    // Starts probing; `mibFolders` give the names shown with the results. Does nothing while a
    // probe is running.
    void start(std::vector<ProbeRequest> requests, const ProbeOptions& options, QStringList mibFolders);
    void cancel();
    [[nodiscard]] bool running() const { return running_; }

signals:
    void resultReady(const quorvel::agents::ProbeResult& result);
    // `completed` is false when the probe was cancelled.
    void finished(bool completed);

private:
    void join();

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    std::vector<ProbeRequest> requests_;
};

}  // namespace quorvel::agents
