#include "platform/network/SendQueue.h"

#include "platform/object/FailureReport.h"

namespace platform {

namespace {

std::string Seconds(std::chrono::milliseconds limit)
{
    return QString::number(static_cast<double>(limit.count()) / 1000.0).toStdString();
}

} // namespace

SendQueue::SendQueue(Sender send)
    : send_(std::move(send))
{
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { SendWhatIsReady(); });
}

void SendQueue::SetTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
}

void SendQueue::Add(Destination target, std::string_view text, std::string_view data)
{
    if (waiting_.empty() && target.hostName.isEmpty()) {
        send_(target, text, data);
        return;
    }
    Waiting& waiting = waiting_.emplace_back(Waiting{std::string(text), std::string(data), std::move(target), -1,
                                                     std::nullopt, std::chrono::steady_clock::now() + timeLimit_});
    // The answer is always delivered later, from the event loop, never within this call.
    if (!waiting.target.hostName.isEmpty())
        waiting.lookupId = QHostInfo::lookupHost(waiting.target.hostName, &deadline_,
                                                 [this](const QHostInfo& answer) { Answered(answer); });
    if (waiting_.size() == 1)
        SendWhatIsReady();
}

void SendQueue::Answered(const QHostInfo& answer)
{
    for (Waiting& waiting : waiting_) {
        if (waiting.lookupId != answer.lookupId())
            continue;
        // Too late: it fails once it reaches the front, as if no answer had come.
        if (std::chrono::steady_clock::now() >= waiting.deadline)
            return;
        waiting.answer = answer;
        if (&waiting == &waiting_.front())
            SendWhatIsReady();
        return;
    }
}

void SendQueue::SendWhatIsReady()
{
    while (!waiting_.empty()) {
        Waiting& front = waiting_.front();
        const bool unanswered = front.lookupId >= 0 && !front.answer;
        if (unanswered) {
            const auto left = front.deadline - std::chrono::steady_clock::now();
            if (left > std::chrono::steady_clock::duration::zero()) {
                deadline_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
                return;
            }
            // The look-up runs on, and its answer finds nothing waiting: Qt would keep the
            // callback of an aborted look-up for good.
        }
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
    deadline_.stop();
}

} // namespace platform
