// msgbox-lsp: the language server over standard input and output. One loop
// waits on the client's input and on the wizard's pipes, so the server keeps
// answering while the wizard's window is open.
#include "framing.h"
#include "server.h"
#include "tolva_version.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::string_view kUsage = "Usage: msgbox-lsp [--wizard PROGRAM]\n"
                                    "A language server for the message boxes of Visual Basic modules,\n"
                                    "speaking the Language Server Protocol over standard input and output.\n"
                                    "\n"
                                    "Options:\n"
                                    "  --wizard PROGRAM  the wizard to run (default: msgbox-wizard beside msgbox-lsp)\n"
                                    "  --stdio           standard input and output, the only transport (accepted)\n"
                                    "  --help            show this help\n"
                                    "  --version         show the version\n";

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // the client is gone; the read side ends the loop
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The folder of this program, from the kernel's link to it.
std::string OwnFolder()
{
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", path.data(), PATH_MAX);
    if (n <= 0)
        return ".";
    std::string self(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash == 0 ? 1 : slash);
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// One run of the wizard: its pipes, what is still to be written to it and
// what it wrote.
struct WizardRun {
    int job = 0;
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
    std::string input;
    std::size_t written = 0;
    std::string output;
    std::string errors;
};

bool StartWizard(const std::string& program, WizardRun& run, std::string& why)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0)
        return why = std::strerror(errno), false;
    if (pipe(out) != 0) {
        close(in[0]), close(in[1]);
        return why = std::strerror(errno), false;
    }
    if (pipe(err) != 0) {
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        return why = std::strerror(errno), false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::string filter = "--filter";
    std::string path = program;
    char* argv[] = {path.data(), filter.data(), nullptr};
    // The program by its path, never looked up in PATH, no shell between.
    const int failed = posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(in[1]), close(out[0]), close(err[0]);
        why = program + ": " + std::strerror(failed);
        return false;
    }
    run.in = in[1];
    run.out = out[0];
    run.err = err[0];
    SetNonBlocking(run.in);
    SetNonBlocking(run.out);
    SetNonBlocking(run.err);
    if (run.input.empty()) {
        close(run.in);
        run.in = -1;
    }
    return true;
}

// Reads what a pipe has; closes it at its end.
void Drain(int& fd, std::string& into)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EINTR))
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        close(fd);
        fd = -1;
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string wizard = OwnFolder() + "/msgbox-wizard";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            WriteAll(1, kUsage);
            return 0;
        }
        if (arg == "--version") {
            WriteAll(1, "msgbox-lsp " TOLVA_VERSION "\n");
            return 0;
        }
        if (arg == "--wizard" && i + 1 < argc) {
            wizard = argv[++i];
        } else if (arg.starts_with("--wizard=")) {
            wizard = std::string(arg.substr(9));
        } else if (arg == "--stdio") {
            // What some clients pass to say the transport.
        } else {
            const std::string message = "msgbox-lsp: unknown option " + std::string(arg) + " (see --help)\n";
            WriteAll(2, message);
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<WizardRun> runs;
    lsp::Server::Hooks hooks;
    hooks.send = [](const std::string& body) { WriteAll(1, lsp::Frame(body)); };
    hooks.startWizard = [&](int job, const std::string& input, std::string& why) {
        WizardRun run;
        run.job = job;
        run.input = input;
        if (!StartWizard(wizard, run, why))
            return false;
        runs.push_back(std::move(run));
        return true;
    };
    lsp::Server server(std::move(hooks));
    lsp::MessageReader reader;
    bool inputOpen = true;
    char buffer[65536];
    while (inputOpen && !server.Exited()) {
        std::vector<pollfd> fds{{0, POLLIN, 0}};
        for (const WizardRun& run : runs) {
            if (run.in >= 0)
                fds.push_back({run.in, POLLOUT, 0});
            if (run.out >= 0)
                fds.push_back({run.out, POLLIN, 0});
            if (run.err >= 0)
                fds.push_back({run.err, POLLIN, 0});
        }
        // A run whose pipes are closed is waited for without blocking.
        const int timeout = runs.empty() ? -1 : 50;
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                inputOpen = false;
            } else if (n > 0) {
                reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                while (auto message = reader.Next()) {
                    if (!message->error.empty())
                        server.ReceiveBadHeader(message->error);
                    else
                        server.Receive(message->body);
                    if (server.Exited())
                        break;
                }
            }
        }
        for (auto run = runs.begin(); run != runs.end();) {
            if (run->in >= 0) {
                const std::string_view rest = std::string_view(run->input).substr(run->written);
                const ssize_t n = write(run->in, rest.data(), rest.size());
                if (n > 0)
                    run->written += static_cast<std::size_t>(n);
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || run->written == run->input.size()) {
                    close(run->in);
                    run->in = -1;
                }
            }
            if (run->out >= 0)
                Drain(run->out, run->output);
            if (run->err >= 0)
                Drain(run->err, run->errors);
            // The run ends when the wizard has: a program it started may
            // still hold the pipes, and what the wizard wrote is read by now.
            int status = 0;
            if (waitpid(run->pid, &status, WNOHANG) == run->pid) {
                for (int* fd : {&run->out, &run->err}) {
                    if (*fd >= 0) {
                        Drain(*fd, fd == &run->out ? run->output : run->errors);
                        if (*fd >= 0) {
                            close(*fd);
                            *fd = -1;
                        }
                    }
                }
                if (run->in >= 0)
                    close(run->in);
                const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                const WizardRun done = std::move(*run);
                run = runs.erase(run);
                server.WizardDone(done.job, code, done.output, done.errors);
                continue;
            }
            ++run;
        }
    }
    // A window still open when the client goes has no one to answer to.
    for (const WizardRun& run : runs) {
        kill(run.pid, SIGTERM);
        waitpid(run.pid, nullptr, 0);
    }
    return server.ExitCode();
}
