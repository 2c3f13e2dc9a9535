// The system log: printf-style lines with a priority and an optional tag.
#ifndef VESK_LOG_H
#define VESK_LOG_H

// Exported from the shared library; the build hides every other symbol.
#define VESK_LOG_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef enum vesk_log_priority {
    VESK_LOG_VERBOSE = 2,
    VESK_LOG_DEBUG = 3,
    VESK_LOG_INFO = 4,
    VESK_LOG_WARN = 5,
    VESK_LOG_ERROR = 6,
    VESK_LOG_FATAL = 7,
} vesk_log_priority;

// Longest text a sink receives, terminator included; longer messages are cut.
#define VESK_LOG_MAX_MESSAGE 1024

// Receives one formatted message. `tag` may be null. Runs on the thread that logs, possibly
// on several threads at once, while the log holds its lock. A sink may call vesk_log_print:
// that line does not wait for the lock, which a replacement or fork may be waiting for, and
// goes to the default sink (standard error), not to a sink, in the order the thread logged
// it. A vesk_log_set_sink from a sink replaces nothing and returns null. A sink must not:
// - throw: the exception ends the process (std::terminate) inside vesk_log_print, even
//   where its caller catches it;
// - fork, which waits for every running sink to return, its own included, so the thread
//   hangs;
// - block or take long: a fork or a replacement of the sink in another thread waits for it,
//   and once one waits, every line of every other thread waits too.
typedef void (*vesk_log_sink)(int priority, const char* tag, const char* text);

// Formats and delivers one message; returns the number of bytes handed to the sink.
// Formatting uses a fixed buffer and never allocates. Should the lock that guards the sink
// not be taken, the line goes to the default sink below, never to a sink that was replaced.
VESK_LOG_EXPORT int vesk_log_print(int priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

// Installs `sink` for every later message and returns the one it replaces: the first call
// returns the default sink (not null), which the caller may install again or call itself.
// It returns only once no thread is still inside the replaced sink, so from then on that
// sink receives no line and its state may be released. Threads that go on logging do not
// keep it waiting: once it waits, their lines wait for it. A null sink restores the default,
// which writes one line to standard error: "priority error, tag <tag>: <text>", or
// "priority error, no tag: <text>" for a null tag; the priority is named verbose, debug,
// info, warn, error or fatal, and any other value is written as its number. A tag too long
// for the line is cut. Should the lock not be taken, nothing is replaced and it returns null.
//
// Both work from the moment the library is loaded, and in a child forked at any moment, also
// while other threads of the parent were logging for the first time, logging or replacing
// the sink; the child starts with the sink installed at the fork.
//
// Neither is async-signal-safe: a signal handler must not call them. The lock is a
// pthread_rwlock, which is not, so a replacement from a handler that interrupted a print on
// the same thread would wait for that print for ever.
VESK_LOG_EXPORT vesk_log_sink vesk_log_set_sink(vesk_log_sink sink);

#ifdef __cplusplus
}
#endif

#endif  // VESK_LOG_H
