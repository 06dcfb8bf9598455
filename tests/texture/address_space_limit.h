#pragma once
// Limits on the address space, for tests of reading that must not, or cannot, take much memory.
// The sanitizer build reserves far more address space than any such limit leaves, so those tests
// are skipped there (QUORRIN_TEST_SANITIZED).
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define QUORRIN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORRIN_TEST_SANITIZED 1
#endif
#endif

// Limits this process's address space to what it uses now and 64 MiB more; false if it could not.
// Meant for a forked child: the limit stays for the rest of the process.
inline bool limitAddressSpaceToCurrentUse() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    if (pages <= 0) return false;
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}
