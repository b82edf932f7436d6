#include "conversion/JobLimit.h"

#include <algorithm>
#include <dirent.h>
#include <sys/resource.h>

JobLimit LimitJobs(int asked, int64_t files, int cores, int64_t freeFiles, int64_t openFileLimit)
{
    JobLimit limit;
    limit.asked = std::max(1, asked);
    limit.jobs = limit.asked;
    limit.cores = std::max(1, cores);
    const auto lower = [&limit](int64_t most, JobLimit::Bound bound) {
        most = std::max<int64_t>(1, most);
        if (limit.jobs > most) {
            limit.jobs = int(most);
            limit.bound = bound;
        }
    };
    lower(files, JobLimit::Files);
    lower(int64_t(limit.cores) * JobsPerCore, JobLimit::Cores);
    lower((freeFiles - FilesKeptBack) / FilesPerJob, JobLimit::OpenFiles);
    if (limit.bound == JobLimit::OpenFiles)
        limit.openFiles = openFileLimit;
    return limit;
}

int64_t OpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return INT64_MAX;
    return int64_t(limit.rlim_cur);
}

int64_t FreeFileDescriptors()
{
    const int64_t limit = OpenFileLimit();
    if (limit == INT64_MAX)
        return limit;
    // The descriptors open now, counted in /proc/self/fd (its own listing's among them, gone after).
    int64_t open = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* item = ::readdir(folder))
            open += item->d_name[0] != '.';
        ::closedir(folder);
        --open;
    }
    return std::max<int64_t>(0, limit - open);
}
