// Linked into every test program: at exit, waits for the threads that are
// still on their way out.
//
// The toolkit's threads are detached. QThread::wait() and the global thread
// pool's waitForDone() (run by the application's destructor) return once a
// thread has finished its work, not once the thread has ended: the thread
// still has to run the destructor of its thread-local data, which frees the
// thread's QThreadData. QtCore deletes the key of that data while the
// process exits, and a thread that gets there after it ends without freeing
// its data; the leak checker then reports 152 bytes allocated in
// QThread's constructor. The raster engine fills large areas on the pool's
// threads, so every test that paints into a big enough image has such
// threads ending right before the process does.
//
// This object is constructed after QtCore has set up its own exit work, so
// it is destroyed before that work runs, and after main() has returned (the
// application is gone and has told its threads to stop). It waits until the
// process runs this thread alone, for a few seconds at most: a thread that
// outlives that is no thread ending, and the program exits as before.

#include <dirent.h>
#include <time.h>

namespace {

int threadCount()
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count;
}

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct EndingThreads {
    EndingThreads() = default;
    EndingThreads(const EndingThreads &) = delete;
    EndingThreads &operator=(const EndingThreads &) = delete;
    ~EndingThreads()
    {
        const double deadline = secondsNow() + 10.0;
        while (threadCount() > 1 && secondsNow() < deadline) {
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }
};

const EndingThreads endingThreads;

} // namespace
