// gtest keeps its per-thread state (a SCOPED_TRACE's, say) through a thread it starts to watch
// each thread that first uses that state. Wine's 32-bit loader crashes when the process ends
// while such a thread is still starting, so a quick test whose last case traces could end with
// a crash after every case passed. The main thread's watcher is therefore started before the
// first test and waited for until it runs in the program (its thread-attach call).
#include <windows.h>
#include <gtest/gtest.h>

namespace {

volatile LONG g_threadsAttached = 0;

void NTAPI CountThreadAttach(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&g_threadsAttached);
}

class WatcherStartedFirst : public ::testing::Environment {
public:
    void SetUp() override {
        const LONG before = g_threadsAttached;
        { SCOPED_TRACE("start of gtest's thread watcher"); }
        // Ten seconds at most: a watcher already running (or none started) is no reason to wait
        // longer, and a test run never fails for it.
        for (int i = 0; i < 1000 && g_threadsAttached == before; ++i) Sleep(10);
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WatcherStartedFirst);

}  // namespace

// The module's thread-attach callback, in the loader's table of them.
extern "C" {
__attribute__((section(".CRT$XLV"), used)) PIMAGE_TLS_CALLBACK versilo_count_thread_attach = CountThreadAttach;
}
