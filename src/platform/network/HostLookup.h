#pragma once

#include <QHostInfo>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>

namespace platform {

// Looks host names up with the system resolver (the hosts file, mDNS, name servers, as the system
// is set up), each name on a thread of its own that nothing ever waits for: a name server that
// never answers holds neither the look-up of another name nor the end of the program.
class HostLookup {
public:
    // Called on the thread that made the object, once for each name started, when its answer is in.
    using Answered = std::function<void(const QString& name, const QHostInfo& answer)>;

    // Names looked up at once, at most: each holds a thread for as long as the resolver tries.
    static constexpr std::size_t MaxRunning = 64;

    explicit HostLookup(Answered answered);
    // Answers that come later are dropped; the threads end on their own.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Starts looking the ASCII name up, unless its look-up runs already. False, starting nothing,
    // when MaxRunning names are being looked up; raises std::system_error when no thread starts.
    [[nodiscard]] bool Start(const QString& name);

private:
    struct Channel;

    void Deliver(const QString& name, const QHostInfo& answer);

    const Answered answered_;
    std::set<QString> running_;
    // Answers are posted to it; those still queued go with it.
    QObject context_;
    std::shared_ptr<Channel> channel_;
};

} // namespace platform
