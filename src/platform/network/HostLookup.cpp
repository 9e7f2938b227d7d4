#include "platform/network/HostLookup.h"

#include "platform/object/FailureReport.h"

#include <QHostAddress>
#include <QList>

#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace platform {

namespace {

struct Found {
    QList<QHostAddress> addresses;
    // Empty when the resolver answered.
    std::string error;
};

// The resolver's own order: its first address is the one it prefers.
Found Resolve(const QByteArray& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    const int result = getaddrinfo(name.constData(), nullptr, &hints, &list);
    Found found;
    if (result != 0) {
        found.error = result == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(result);
        return found;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next)
        found.addresses.append(QHostAddress(entry->ai_addr));
    freeaddrinfo(list);
    return found;
}

// A look-up's thread needs little stack; the default 8 MiB each would cost tens of silent names
// hundreds of MiB of address space, much of a 32-bit process's.
constexpr std::size_t LookupStackSize = 512 * 1024;

// Runs work on a thread that nothing joins. Raises std::system_error when no thread starts.
void StartDetached(std::function<void()> work)
{
    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes))
        throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    const std::unique_ptr<pthread_attr_t, int (*)(pthread_attr_t*)> destroy(&attributes, pthread_attr_destroy);
    int error = pthread_attr_setstacksize(&attributes, LookupStackSize);
    if (!error)
        error = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    pthread_t thread;
    if (!error)
        error = pthread_create(
            &thread, &attributes,
            [](void* argument) -> void* {
                const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
                // An answer that cannot be delivered is one that never came: the time limit reports it.
                try {
                    (*run)();
                } catch (...) {
                }
                return nullptr;
            },
            owned.get());
    if (error)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    owned.release();
}

} // namespace

// What a look-up's thread shares with its object: the object is nil once it has gone.
struct HostLookup::Channel {
    std::mutex mutex;
    HostLookup* owner = nullptr;
};

HostLookup::HostLookup(Answered answered)
    : answered_(std::move(answered))
    , channel_(std::make_shared<Channel>())
{
    channel_->owner = this;
}

HostLookup::~HostLookup()
{
    const std::lock_guard lock(channel_->mutex);
    channel_->owner = nullptr;
}

bool HostLookup::Start(const QString& name)
{
    if (running_.contains(name))
        return true;
    if (running_.size() >= MaxRunning)
        return false;
    StartDetached([channel = channel_, name, ascii = name.toLatin1()] {
        const Found found = Resolve(ascii);
        const std::lock_guard lock(channel->mutex);
        // The owner cannot go while the lock is held; an answer still queued goes with its context.
        if (HostLookup* const owner = channel->owner)
            QMetaObject::invokeMethod(
                &owner->context_,
                [owner, name, found] {
                    QHostInfo answer;
                    answer.setHostName(name);
                    answer.setAddresses(found.addresses);
                    if (!found.error.empty()) {
                        answer.setError(QHostInfo::HostNotFound);
                        answer.setErrorString(QString::fromStdString(found.error));
                    }
                    ReportFailures([&] { owner->Deliver(name, answer); });
                },
                Qt::QueuedConnection);
    });
    running_.insert(name);
    return true;
}

void HostLookup::Deliver(const QString& name, const QHostInfo& answer)
{
    running_.erase(name);
    answered_(name, answer);
}

} // namespace platform
