#include "vesk/log.h"

#include <pthread.h>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "deliver.h"

namespace {

// The name of a known priority, or null.
const char* priorityName(int priority) {
    switch (priority) {
        case VESK_LOG_VERBOSE: return "verbose";
        case VESK_LOG_DEBUG: return "debug";
        case VESK_LOG_INFO: return "info";
        case VESK_LOG_WARN: return "warn";
        case VESK_LOG_ERROR: return "error";
        case VESK_LOG_FATAL: return "fatal";
        default: return nullptr;
    }
}

// Appends `text` to the line at `*end`, stopping short of `limit`.
void append(char** end, const char* limit, const char* text) {
    const size_t room = static_cast<size_t>(limit - *end);
    const size_t size = strnlen(text, room);
    std::memcpy(*end, text, size);
    *end += size;
}

// The message is already formatted: the line is put together by copying and written with
// one call, which also keeps lines from concurrent threads whole.
void writeToStderr(int priority, const char* tag, const char* text) {
    constexpr char kSeparator[] = ": ";
    char line[2 * VESK_LOG_MAX_MESSAGE];
    const char* const limit = line + sizeof(line) - 1;  // room for the newline
    char number[16];
    const char* name = priorityName(priority);
    if (name == nullptr) {
        *std::to_chars(number, number + sizeof(number) - 1, priority).ptr = '\0';
        name = number;
    }
    char* end = line;
    append(&end, limit, "priority ");
    append(&end, limit, name);
    append(&end, limit, tag != nullptr ? ", tag " : ", no tag");
    // A long tag is cut so that the separator and the whole text still fit.
    if (tag != nullptr) append(&end, limit - (sizeof(kSeparator) - 1) - (VESK_LOG_MAX_MESSAGE - 1), tag);
    append(&end, limit, kSeparator);
    append(&end, limit, text);
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(end - line), stderr);
}

// Printing holds the lock for reading while its sink runs; replacing the sink holds it for
// writing, so it returns only once no thread is still inside the old sink. Writers go first,
// or a steady stream of lines would keep a replacement waiting for ever.
//
// Around fork the forking thread holds the lock for writing, so that the child starts with
// no thread inside a sink nor half-way through a replacement. The child, whose other threads
// are gone, starts from a fresh lock, built as the first one with writers first: the old one
// counts waiters that will never come, and names the parent's thread as its writer, so the
// child could not even release it.
class SinkLock {
  public:
    SinkLock() {
        initialise();
        // Fails only for want of memory; the log then works as before, only not across fork.
        static_cast<void>(pthread_atfork(&beforeFork, &afterForkInParent, &afterForkInChild));
    }
    SinkLock(const SinkLock&) = delete;
    SinkLock& operator=(const SinkLock&) = delete;

    // The sink to call, the lock then held for reading until unlock(); or null, holding
    // nothing, if the lock could not be taken.
    vesk_log_sink read() {
        if (!ready_ || pthread_rwlock_rdlock(&lock_) != 0) return nullptr;
        return sink_;
    }
    // The replaced sink, or null, replacing nothing, if the lock could not be taken.
    vesk_log_sink replace(vesk_log_sink sink) {
        if (!ready_ || pthread_rwlock_wrlock(&lock_) != 0) return nullptr;
        const vesk_log_sink previous = sink_;
        sink_ = sink;
        unlock();
        return previous;
    }
    // Only after a read() that gave a sink. Unlocking a lock this thread holds cannot fail.
    void unlock() { pthread_rwlock_unlock(&lock_); }

  private:
    void initialise() {
        pthread_rwlockattr_t attributes;
        ready_ = pthread_rwlockattr_init(&attributes) == 0;
        if (!ready_) return;
        ready_ = pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP) == 0 &&
                 pthread_rwlock_init(&lock_, &attributes) == 0;
        pthread_rwlockattr_destroy(&attributes);
    }

    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    pthread_rwlock_t lock_;
    bool ready_ = false;        // the lock was built; without it no sink is ever called
    bool heldForFork_ = false;  // written only by the thread that holds the lock for writing
    vesk_log_sink sink_ = &writeToStderr;
};

// Built as the library loads, fork handlers included, before any code that links against
// it can run: a lock built on first use would leave a child forked half-way through that
// first use waiting for ever on the guard of its construction. Never torn down, so static
// objects may log at exit.
SinkLock gSinkLock;
static_assert(std::is_trivially_destructible_v<SinkLock>, "the lock outlives every static object");

void SinkLock::beforeFork() {
    if (gSinkLock.ready_ && pthread_rwlock_wrlock(&gSinkLock.lock_) == 0) gSinkLock.heldForFork_ = true;
}

void SinkLock::afterForkInParent() {
    if (!gSinkLock.heldForFork_) return;
    gSinkLock.heldForFork_ = false;
    gSinkLock.unlock();
}

void SinkLock::afterForkInChild() {
    gSinkLock.heldForFork_ = false;
    gSinkLock.initialise();
}

// Set while this thread runs a sink. A line that sink logs goes straight to standard error:
// waiting for the lock there would wait behind a replacement or fork that waits for this very
// sink to return.
thread_local bool tInsideSink = false;

// Hands the line to the installed sink, or to standard error where no sink may take it.
void deliverLine(int priority, const char* tag, const char* text) {
    const vesk_log_sink sink = tInsideSink ? nullptr : gSinkLock.read();
    if (sink == nullptr) {
        writeToStderr(priority, tag, text);
        return;
    }
    tInsideSink = true;
    vesk_log_internal::deliver(sink, priority, tag, text);
    tInsideSink = false;
    gSinkLock.unlock();
}

}  // namespace

extern "C" int vesk_log_print(int priority, const char* tag, const char* format, ...) {
    char text[VESK_LOG_MAX_MESSAGE];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written < 0) return written;
    deliverLine(priority, tag, text);
    return written < static_cast<int>(sizeof(text)) ? written : static_cast<int>(sizeof(text)) - 1;
}

extern "C" vesk_log_sink vesk_log_set_sink(vesk_log_sink sink) {
    // From inside a sink the replacement would wait for that sink, for ever.
    if (tInsideSink) return nullptr;
    return gSinkLock.replace(sink != nullptr ? sink : &writeToStderr);
}
