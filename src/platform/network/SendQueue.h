#pragma once

#include "platform/network/Destination.h"
#include "platform/network/HostLookup.h"

#include <QHostInfo>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Datagrams leave in the order they were written. A host name is looked up off the GUI thread,
// for at most a time limit; the datagrams written after it wait for it, even those to addresses.
class SendQueue {
public:
    // Puts one datagram on the wire at once; raises SocketException when it cannot.
    using Sender = std::function<void(const Destination& target, std::string_view text, std::string_view data)>;

    explicit SendQueue(Sender send);
    // Each datagram still waiting is never sent: one line on stderr names it.
    ~SendQueue();
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    void SetTimeLimit(std::chrono::milliseconds limit);
    // Sends at once when nothing waits and no look-up is needed, raising SocketException if that
    // send fails; otherwise queues the datagram, and a failure of its send is reported later as
    // a failed handler's is. Raises SocketException, queueing nothing, when the host name's
    // look-up cannot start. The text is the destination as written, for messages.
    void Add(Destination target, std::string_view text, std::string_view data);

private:
    struct Waiting {
        std::string text;
        std::string data;
        Destination target;
        std::optional<QHostInfo> answer;
        std::chrono::steady_clock::time_point deadline;
    };

    void Answered(const QString& name, const QHostInfo& answer);
    // Sends from the front of the queue up to the first datagram whose look-up still runs.
    void SendWhatIsReady();

    const Sender send_;
    // Covers the system resolver's second try: by default each try waits 5 seconds.
    std::chrono::milliseconds timeLimit_{12000};
    std::deque<Waiting> waiting_;
    // Fires at the first waiting look-up's deadline.
    QTimer deadline_;
    // Goes first, so that no answer arrives while the queue is taken apart.
    HostLookup lookups_{[this](const QString& name, const QHostInfo& answer) { Answered(name, answer); }};
};

} // namespace platform
