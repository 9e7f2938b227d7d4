/*
 * Keeps datagrams in the order they were written while host names are looked up. Add sends at once
 * when the queue is empty and no name is involved; otherwise it starts the name's look-up and
 * queues a Waiting entry with its own deadline. Answered stores an answer on each matching entry
 * still within its deadline, and SendWhatIsReady drains the queue from the front. Draining stops
 * at the first unanswered name whose deadline lies ahead, and the single-shot timer is armed for
 * that deadline. Failures after queueing go to ReportFailedHandler rather than to the writer.
 */
#include "platform/network/SendQueue.h"

#include "platform/object/FailureReport.h"

#include <system_error>

namespace platform {

namespace {

std::string Seconds(std::chrono::milliseconds limit)
{
    // The limit is shown in seconds, e.g. 12000 ms gives "12" and 2500 ms gives "2.5".
    return QString::number(static_cast<double>(limit.count()) / 1000.0).toStdString();
}

} // namespace

SendQueue::SendQueue(Sender send)
    : send_(std::move(send))
{
    // Single-shot, because SendWhatIsReady arms it again for each new front entry.
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { ReportFailures([this] { SendWhatIsReady(); }); });
}

SendQueue::~SendQueue()
{
    // Each entry left unsent gets one line on stderr.
    for (const Waiting& waiting : waiting_)
        WriteErrorLine(
            CannotSendTo(waiting.text, "the socket closed while the datagram waited for a host name's look-up")
                .Message());
}

void SendQueue::SetTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
}

void SendQueue::Add(Destination target, std::string_view text, std::string_view data)
{
    const QString& name = target.hostName;
    // A datagram to an address may skip the queue only when nothing waits; otherwise it would
    // overtake earlier datagrams.
    if (waiting_.empty() && name.isEmpty()) {
        send_(target, text, data);
        return;
    }
    // The answer is always delivered later, from the event loop, never within this call.
    try {
        // Start returns true for a name already being looked up, so one look-up serves every
        // datagram to that name.
        if (!name.isEmpty() && !lookups_.Start(name))
            throw CannotSendTo(text, std::to_string(HostLookup::MaxRunning) +
                                         " host names are being looked up already; try again once a name "
                                         "server has answered");
    } catch (const std::system_error& error) {
        throw CannotSendTo(text, "the host name \"" + name.toStdString() +
                                     "\" cannot be looked up: " + error.code().message());
    }
    waiting_.push_back(
        Waiting{std::string(text), std::string(data), std::move(target), std::nullopt,
                std::chrono::steady_clock::now() + timeLimit_});
    // The only way to get a first entry here is with a host name, so this call arms the timer for
    // its deadline.
    if (waiting_.size() == 1)
        SendWhatIsReady();
}

void SendQueue::Answered(const QString& name, const QHostInfo& answer)
{
    const auto now = std::chrono::steady_clock::now();
    bool frontAnswered = false;
    for (Waiting& waiting : waiting_) {
        // Too late: it fails once it reaches the front, as if no answer had come.
        if (waiting.target.hostName != name || waiting.answer || now >= waiting.deadline)
            continue;
        waiting.answer = answer;
        // Only an answer for the front can unblock the queue; answers for later entries sit until
        // the drain reaches them.
        frontAnswered = frontAnswered || &waiting == &waiting_.front();
    }
    if (frontAnswered)
        SendWhatIsReady();
}

void SendQueue::SendWhatIsReady()
{
    while (!waiting_.empty()) {
        Waiting& front = waiting_.front();
        // An entry with an empty host name carries an address and is never unanswered.
        const bool unanswered = !front.target.hostName.isEmpty() && !front.answer;
        if (unanswered) {
            const auto left = front.deadline - std::chrono::steady_clock::now();
            if (left > std::chrono::steady_clock::duration::zero()) {
                // Rounded up, so the timeout never comes before the deadline.
                deadline_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
                return;
            }
        }
        // Taken off the queue before sending, so one failing datagram is reported and the loop
        // goes on with the rest.
        Waiting ready = std::move(front);
        waiting_.pop_front();
        try {
            if (unanswered)
                throw CannotSendTo(ready.text, "the name server gave no answer for \"" +
                                                   ready.target.hostName.toStdString() + "\" within " +
                                                   Seconds(timeLimit_) + " seconds");
            if (ready.answer)
                ready.target.Resolve(ready.text, *ready.answer);
            send_(ready.target, ready.text, ready.data);
        } catch (...) {
            ReportFailedHandler(std::current_exception());
        }
    }
    // Reached only once the queue is empty, so no deadline is left to watch.
    deadline_.stop();
}

} // namespace platform
