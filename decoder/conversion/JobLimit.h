#pragma once
// How many files a run decodes at once: what was asked, lowered to what helps. More jobs than files
// leave players idle, more than a few per core only queue for the cores and cost memory, and each
// job holds open files (its input and its wave file) within the process's limit of open files.

#include <cstdint>

struct JobLimit {
    enum Bound { Asked, Files, Cores, OpenFiles };
    int jobs = 1;
    Bound bound = Asked; // what set `jobs`
    int asked = 1;
    int cores = 1;
    int64_t openFiles = 0; // the process's limit, when that set it
};

// Jobs a core may have.
constexpr int JobsPerCore = 2;
// Open files a job may hold at once, and those the rest of the process keeps for itself (the
// output check's, a playlist's, the terminal's).
constexpr int64_t FilesPerJob = 3;
constexpr int64_t FilesKeptBack = 16;

// `asked` jobs (at least one), at most one a file (at least one), `JobsPerCore` a core and what
// `freeFiles` more open files allow.
JobLimit LimitJobs(int asked, int64_t files, int cores, int64_t freeFiles, int64_t openFileLimit);

// This process's limit of open files (RLIMIT_NOFILE, soft) and how many more it may open now.
int64_t OpenFileLimit();
int64_t FreeFileDescriptors();
