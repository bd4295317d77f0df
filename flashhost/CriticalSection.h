// A critical section owned by the object it guards, and the scoped hold on it. The hold is
// released however its scope ends, so an exception (an allocation failing while the lock is
// held, say) cannot leave another thread waiting for ever.
#pragma once

#include <windows.h>

class TCriticalSection {
public:
    TCriticalSection() { InitializeCriticalSection(&section_); }
    ~TCriticalSection() { DeleteCriticalSection(&section_); }
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

private:
    friend class TLock;
    CRITICAL_SECTION section_;
};

class TLock {
public:
    explicit TLock(TCriticalSection& section) : section_(section.section_) { EnterCriticalSection(&section_); }
    ~TLock() { LeaveCriticalSection(&section_); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

private:
    CRITICAL_SECTION& section_;
};
