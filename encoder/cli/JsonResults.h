#pragma once
// `orvello --encode --json`: a JSON object a line on standard output for each input as it ends, in
// the order given, then a summary object. An input's object holds "input", "output" (null when
// nothing was written), "status" (done, failed, stopped), "reason" (its messages, joined; null
// when there are none), "seconds" of audio encoded (null when not known) and "format" (the form
// and the Layer-3 format written; null when nothing was written). The summary holds "summary":
// true and the counts "done", "skipped" (always 0: a kept output is a failure here), "failed",
// "stopped", with "seconds" and "interrupted".

#include "cli/EncodingBatch.h"

#include <cstdio>

class JsonResults {
public:
    explicit JsonResults(std::FILE* out);

    void Ended(const InputResult& result);
    void Summary(bool interrupted);

private:
    std::FILE* out_;
    int done_ = 0;
    int failed_ = 0;
    int stopped_ = 0;
    double seconds_ = 0;
};
