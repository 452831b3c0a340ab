#pragma once
// A child program with pipes to its standard input and output, to be killed at a chosen moment.
// Its standard error is the test's.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace velkaro {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args) {
        // A child that dies before reading its input must not take the test with it.
        signal(SIGPIPE, SIG_IGN);
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        toChild_ = input[1];
        fromChild_ = output[0];
        if (error != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + args.front());
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) Kill();
        close(toChild_);
        close(fromChild_);
    }

    pid_t Pid() const { return pid_; }

    // The next line of its output without the line end; empty at the end of its output or when
    // none came within `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fromChild_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
            char c = 0;
            if (read(fromChild_, &c, 1) != 1) return {};
            if (c == '\n') return line;
            line += c;
        }
    }

    void Send(std::string_view text) const { (void)!write(toChild_, text.data(), text.size()); }

    // SIGKILL, then the status as Wait() gives it.
    int Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        return Wait();
    }

    // The exit status, or minus the number of the signal that ended it. Reaps the child, so that
    // its process id is free and no lock of it looks held by a live process.
    int Wait() {
        if (pid_ <= 0) return status_;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        status_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int status_ = 0;
};

}  // namespace velkaro
