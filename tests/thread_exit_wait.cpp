// Linked into every QtTest program: at exit, waits for threads that Qt has
// already stopped to finish exiting before Qt's own exit-time cleanup runs.
//
// Why: QThread::wait() returns as soon as a thread's run() is over, before
// the ending thread has run its thread-specific destructors. Qt 6.4 frees a
// thread's QThreadData in such a destructor, registered with
// pthread_key_create, and deletes that key from a destructor function of
// QtCore at process exit. When the ending thread gets no CPU until after the
// key is gone (a loaded machine), the C library skips the destructor and the
// 152-byte QThreadData is lost; LeakSanitizer then fails the test at exit.
// The threads in question are Qt's own: QtTest's watchdog, stopped at the end
// of QTest::qExec(), and the workers of Qt GUI's raster thread pool, stopped
// when the application object goes.
//
// This object is constructed after QtCore is loaded, so its destructor runs
// before QtCore's and the key is still there when those threads reach it.
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

// Threads of this process besides the one running the exit handlers.
int OtherThreads()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count > 0 ? count - 1 : 0;
}

struct WaitForEndingThreads {
    WaitForEndingThreads() = default;
    WaitForEndingThreads(const WaitForEndingThreads&) = delete;
    WaitForEndingThreads& operator=(const WaitForEndingThreads&) = delete;
    ~WaitForEndingThreads()
    {
        // Bounded, so a thread that never ends cannot hang the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (OtherThreads() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

const WaitForEndingThreads gWaitAtExit;

} // namespace
