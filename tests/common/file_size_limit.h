// A disk that fills up, without a file system of its own: while a
// FileSizeLimit lives, this process may not make a file longer than the
// limit (RLIMIT_FSIZE), so a write past it stores only the bytes below it and
// the next one fails with "File too large". SIGXFSZ, which would end the
// process, is ignored meanwhile. Both are restored at the end.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        mSaved = ::getrlimit(RLIMIT_FSIZE, &mOld) == 0;
        if (!mSaved)
            return;
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = mOld;
        lower.rlim_cur = bytes;
        mActive = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        if (!mSaved)
            return;
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return mActive; }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = SIG_DFL;
    bool mSaved = false;
    bool mActive = false;
};
