/*
 * Runs ProbeEngine on a worker thread and hands each result, named from the MIBs, to the owner's
 * thread through queued calls; a final queued call clears running_ and emits finished.
 */
#include "agents/ProbeRunner.h"

#include <QMetaObject>
#include <QPointer>

#include "agents/MibNames.h"

namespace quorvel::agents {

ProbeRunner::~ProbeRunner() {
    // Setting the flag first makes the engine return soon, so the join does not wait for the whole
    // probe.
    cancel_ = true;
    join();
}

void ProbeRunner::join() {
    if (thread_.joinable()) thread_.join();
}

void ProbeRunner::cancel() { cancel_ = true; }

void ProbeRunner::start(std::vector<ProbeRequest> requests, const ProbeOptions& options,
                        QStringList mibFolders) {
    if (running_) return;
    // A previous run's thread has queued its finish call but may not have ended yet; joining here
    // makes reassigning thread_ valid.
    join();
    cancel_ = false;
    running_ = true;
    requests_ = std::move(requests);
    thread_ = std::thread([this, options, folders = std::move(mibFolders)] {
        bool namesLoaded = false;
        const bool completed = ProbeEngine::run(
            requests_, options,
            [this, &folders, &namesLoaded](const ProbeResult& r) {
                ProbeResult named = r;
                // MIBs are loaded in the worker on the first result, so a run with no results
                // never loads them.
                if (!namesLoaded) {
                    loadMibs(folders);
                    namesLoaded = true;
                }
                named.name = symbolicName(r.oid).value_or(QString());
                // Queued into the runner's thread; the runner outlives the thread (it joins).
                QMetaObject::invokeMethod(
                    this, [this, named] { emit resultReady(named); }, Qt::QueuedConnection);
            },
            cancel_);
        QMetaObject::invokeMethod(
            this,
            [this, completed] {
                running_ = false;
                emit finished(completed);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace quorvel::agents
