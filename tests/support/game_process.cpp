#include "game_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace xtest {

GameProcess::GameProcess(const std::string& executable, const std::string& workingDirectory,
                         const LaunchOptions& options) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The game goes with the test: a test that dies cannot leave it running (and holding the
        // test's output open).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(workingDirectory.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : options.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (!options.stderrPath.empty()) {
            int fd = open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
            close(fd);
        }
        if (options.stderrToDeadPipe) {
            int ends[2];
            if (pipe(ends) != 0 || dup2(ends[1], 2) < 0) _exit(126);
            close(ends[0]);
            close(ends[1]);
        }
        for (int fd : options.closedDescriptors) close(fd);
        if (options.addressSpaceKb) {
            rlim_t bytes = static_cast<rlim_t>(*options.addressSpaceKb) * 1024;
            rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        if (!options.processors.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int processor : options.processors) CPU_SET(processor, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
        }
        signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test ignores
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::running() {
    if (status_) return false;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    status_ = status;
    return false;
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
}

void GameProcess::suspend() {
    kill(pid_, SIGSTOP);
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
}

void GameProcess::resume() { kill(pid_, SIGCONT); }

bool GameProcess::suspendBetweenTicks() {
    // The message loop waits in ppoll on X11 and in poll with a time-out elsewhere. A tick waits
    // too, in poll without one, for a reply of the X server or the compositor (the keyboard's
    // state, a swap): stopped there, the tick's first reading of the keys may predate keys pressed
    // now while its second does not. /proc/PID/syscall: the call's number, then its arguments in
    // hexadecimal; poll's third is the time-out in milliseconds, an int. A game that a busy
    // machine keeps behind its ticks goes from one to the next without waiting, and is caught
    // waiting only now and then: the tries go on for a minute.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int attempt = 0; std::chrono::steady_clock::now() < end; ++attempt) {
        suspend();
        std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        std::string fds, count, timeout;
        if (in >> number >> fds >> count >> timeout) {
            if (number == SYS_ppoll) return true;
            if (number == SYS_poll && static_cast<int>(std::stoull(timeout, nullptr, 16)) >= 0) return true;
        }
        resume();
        std::this_thread::sleep_for(std::chrono::microseconds(500 + attempt % 7 * 100));
    }
    return false;
}

std::chrono::milliseconds GameProcess::cpuTime() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) start after the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string s; fields >> s;) f.push_back(s);
    if (f.size() < 13) return std::chrono::milliseconds(0);
    long ticks = std::stol(f[11]) + std::stol(f[12]);  // utime, stime
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

std::optional<long> GameProcess::statusKb(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return std::nullopt;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorrin-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace xtest
