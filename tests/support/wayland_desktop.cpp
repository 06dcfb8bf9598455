/*
 * Runs a headless sway in a private runtime folder and works it through command-line tools. The
 * constructor checks the tools, makes the folder, forks the compositor and waits until it answers;
 * on trouble it records a reason instead of throwing. The socket names found during that wait feed
 * prefix(), which puts the folder and both sockets in front of each tool's command line. Window
 * queries, screen captures and typing all build on it, so they need a desktop that started.
 */
#include "wayland_desktop.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace wtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Makes the text one shell word. A single quote inside closes the quoting, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Tests the condition first, so it runs at least once even with a zero timeout, then every 20 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void endProcess(pid_t& pid) {
    xtest::stopChild(pid);
    // Marks the process as gone, so that a later wait does not touch a pid the system may have
    // given to another process.
    pid = -1;
}

// Starts a tool in the background, its output thrown away, with the desktop's variables.
pid_t spawnShell(const std::string& command) { return xtest::spawnChild({"/bin/sh", "-c", "exec " + command}, ""); }

// Whether the process sleeps in a timed wait (wtype's -s).
bool sleeping(pid_t pid) {
    // The kernel puts the number of the system call the process is blocked in first. For a running
    // process the file says "running", which does not parse as a number and so counts as not
    // sleeping.
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number && (number == SYS_clock_nanosleep || number == SYS_nanosleep);
}

}  // namespace

WaylandDesktop::WaylandDesktop() {
    for (const char* tool : {"/usr/bin/sway", "/usr/bin/swaymsg", "/usr/bin/wtype", "/usr/bin/grim", "/usr/bin/jq"})
        if (access(tool, X_OK) != 0) {
            failure_ = std::string(tool) + " is not installed";
            return;
        }
    // The compositor's user: this one, or "nobody" for a root test.
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            failure_ = "there is no user \"nobody\" to run sway as (it refuses to run as root)";
            return;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::string pattern = (fs::temp_directory_path() / "quorrin-wayland-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        failure_ = "cannot make a runtime folder";
        return;
    }
    runtime_ = buffer.data();
    {
        // The inner scope closes the stream, so the settings are on disk before the compositor
        // starts.
        std::ofstream config(runtime_ + "/config");
        config << "xwayland disable\n"
               << "output HEADLESS-1 resolution 1024x768\n"
               << "default_border normal\n";
    }
    // In a root test the file belongs to root, so the compositor's user needs the read bit for
    // others, whatever the umask.
    chmod((runtime_ + "/config").c_str(), 0644);
    if (chown(runtime_.c_str(), uid, gid) != 0 || chmod(runtime_.c_str(), 0700) != 0) {
        failure_ = "cannot hand the runtime folder to the compositor's user";
        return;
    }
    const std::string log = runtime_ + "/sway.log";
    compositor_ = fork();
    if (compositor_ == 0) {
        // Has the kernel end the compositor if the test dies without running its destructor.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_RDWR);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        // Drops what the test had open, along with the two descriptors just duplicated, so the
        // compositor keeps only its standard streams.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        // Groups first and the user last: once the user id is given up, the process may no longer
        // change its groups.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
        // The death signal does not survive the change of user: asked for again.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::string config = runtime_ + "/config";
        // A complete environment rather than additions to the test's own, so no display or session
        // variable leaks in.
        std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime_, "HOME=" + runtime_,
                                        "PATH=/usr/bin:/bin", "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                                        "WLR_LIBINPUT_NO_DEVICES=1"};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        execle("/usr/bin/sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr), envp.data());
        // Reached only when the exec fails. _exit skips the exit handlers and stream buffers
        // copied from the test process.
        _exit(127);
    }
    // Ready once both its sockets are there and it answers on the control one.
    auto find = [&](const std::string& start, std::string& into) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(runtime_, ignored)) {
            std::string name = entry.path().filename().string();
            // The compositor puts a lock file beside its display socket, such as wayland-1.lock
            // for wayland-1; the name and socket tests leave it out.
            if (name.rfind(start, 0) == 0 && name.find(".lock") == std::string::npos && fs::is_socket(entry.path())) {
                into = name;
                return true;
            }
        }
        return false;
    };
    bool up = waitUntil(
        [&] {
            int status = 0;
            // An early death also ends the wait, rather than using up the 20 seconds. The -1 tells
            // it apart from success below, and the child has already been reaped.
            if (waitpid(compositor_, &status, WNOHANG) == compositor_) {
                compositor_ = -1;
                return true;
            }
            std::string ipc;
            if (!find("wayland-", socket_) || !find("sway-ipc.", ipc)) return false;
            ipc_ = runtime_ + "/" + ipc;
            // The control path must be set before this, because command() passes it on through
            // prefix().
            return command("nop");
        },
        20s);
    if (!up || compositor_ < 0) {
        std::ifstream in(log);
        // The last non-empty log line is taken as the reason.
        std::string last, line;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        failure_ = "sway did not start" + (last.empty() ? std::string() : ": " + last);
        endProcess(compositor_);
    }
}

// The keyboard's client goes before the compositor it is connected to, and the folder goes last,
// when nothing uses its sockets any more.
WaylandDesktop::~WaylandDesktop() {
    endProcess(keyboard_);
    endProcess(compositor_);
    std::error_code ignored;
    if (!runtime_.empty()) fs::remove_all(runtime_, ignored);
}

std::vector<std::pair<std::string, std::optional<std::string>>> WaylandDesktop::environment() const {
    return {{"XDG_RUNTIME_DIR", runtime_},
            {"WAYLAND_DISPLAY", socket_},
            {"DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt}};
}

xtest::LaunchOptions WaylandDesktop::launchOptions(
    std::vector<std::pair<std::string, std::optional<std::string>>> extra) const {
    xtest::LaunchOptions options;
    options.environment = environment();
    for (auto& variable : extra) options.environment.push_back(std::move(variable));
    return options;
}

std::string WaylandDesktop::prefix() const {
    // Written as an env call, it sets the variables for the one command that follows. In a
    // pipeline that is the first command alone.
    return "env XDG_RUNTIME_DIR=" + quoted(runtime_) + " WAYLAND_DISPLAY=" + quoted(socket_) + " SWAYSOCK=" +
           quoted(ipc_) + " ";
}

// Gives whatever was printed, without the exit status; a pipe that cannot be opened gives an empty
// string, so callers must check the text.
std::string WaylandDesktop::shell(const std::string& command) const {
    std::string output;
    if (FILE* pipe = popen((prefix() + command).c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
        pclose(pipe);
    }
    return output;
}

bool WaylandDesktop::command(const std::string& command) const {
    // Quoting hands the whole sway command to swaymsg as one argument, spaces included.
    return std::system((prefix() + "swaymsg -q " + quoted(command) + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<Window> WaylandDesktop::windowsOf(pid_t pid) const {
    // One line a window: floating, focused, x, y, width, height of the client area, then the title.
    const std::string query =
        "[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid == " + std::to_string(pid) +
        ")] | sort_by(.type) | .[] | [(.type == \"floating_con\"), .focused, .rect.x + .window_rect.x,"
        " .rect.y + .window_rect.y, .window_rect.width, .window_rect.height, .name] | map(tostring) | join(\" \")";
    std::istringstream lines(shell("swaymsg -r -t get_tree 2>/dev/null | jq -r " + quoted(query)));
    std::vector<Window> windows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Window w;
        std::string floating, focused;
        // A line without all six fields, or with a number that does not parse as an integer, is
        // skipped.
        if (!(fields >> floating >> focused >> w.client.x >> w.client.y >> w.client.width >> w.client.height)) continue;
        w.floating = floating == "true";
        w.focused = focused == "true";
        // The title comes last because it may hold spaces: the rest of the line is taken whole
        // after the separator.
        std::getline(fields >> std::ws, w.title);
        windows.push_back(w);
    }
    return windows;
}

std::optional<Window> WaylandDesktop::waitForWindow(pid_t pid, const std::string& title,
                                                    std::chrono::milliseconds timeout) const {
    std::optional<Window> found;
    waitUntil(
        [&] {
            // A window without a width does not count yet. If several match, the last one listed
            // is returned.
            for (const Window& w : windowsOf(pid))
                if (w.title == title && w.client.width > 0) found = w;
            return found.has_value();
        },
        timeout);
    return found;
}

Image WaylandDesktop::capture(const Rect& area) const {
    std::ostringstream geometry;
    // grim takes "x,y widthxheight", for example "10,20 300x200".
    geometry << area.x << "," << area.y << " " << area.width << "x" << area.height;
    std::string ppm = shell("grim -t ppm -g " + quoted(geometry.str()) + " - 2>/dev/null");
    // P6, width, height, 255, one whitespace, then the pixels.
    Image image;
    std::istringstream header(ppm);
    std::string magic;
    int most = 0;
    // A failed capture leaves no valid header and so gives an empty picture, as does pixel data
    // cut short further down.
    if (!(header >> magic >> image.width >> image.height >> most) || magic != "P6" || most != 255) return {};
    // Reading stops right after 255, and one more byte is the separator. For "P6", "300 200" and
    // "255" on lines of their own, tellg() is 14 and the pixels start at 15.
    std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (ppm.size() < start + 3 * count) return {};
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The step through unsigned char matters where char is signed: 0xFF would otherwise widen
        // to 0xFFFFFFFF and spill over the other colours.
        auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[start + 3 * i + k])); };
        image.pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return image;
}

bool WaylandDesktop::type(const std::string& arguments) const {
    // The arguments reach the shell unquoted, so that it splits them; a caller must quote text
    // with spaces itself.
    return std::system((prefix() + "wtype " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

WaylandDesktop::Typing::Typing(const WaylandDesktop& desktop, const std::string& arguments)
    : pid_(spawnShell(desktop.prefix() + "wtype " + arguments)) {}

WaylandDesktop::Typing::~Typing() {
    // After stop() the pid is -1, which waitpid would take as any child of the test, so the wait
    // is skipped.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void WaylandDesktop::Typing::stop() { endProcess(pid_); }
bool WaylandDesktop::Typing::waitUntilSleeping() const {
    return waitUntil([&] { return sleeping(pid_); }, 60s);
}

void WaylandDesktop::activateKeyboard() {
    // Replaces the keyboard of an earlier call, so at most one sleeper is held.
    endProcess(keyboard_);
    // A key typed makes its keyboard the active one; the run then sleeps, keeping it. It sleeps
    // once the compositor has taken the key (wtype waits for that before it goes on).
    keyboard_ = spawnShell(prefix() + "wtype -k F24 -s 3600000");
    waitUntil([&] { return sleeping(keyboard_); }, 10s);
}

}  // namespace wtest
