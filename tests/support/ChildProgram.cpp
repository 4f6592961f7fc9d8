#include "support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace melvort::testing {

TChildProgram::~TChildProgram() {
    Kill();
}

bool TChildProgram::Start(const QString& program, const QStringList& arguments) {
    Kill();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<std::string> texts{program.toStdString()};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing of the test's own standard files: a program left behind by a crashed test must
    // not keep the test runner waiting for the end of the test's output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        pid_ = -1;
        close(pipeEnds[0]);
        return false;
    }
    output_ = pipeEnds[0];
    return true;
}

void TChildProgram::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (output_ >= 0) {
        close(output_);
        output_ = -1;
    }
}

bool TChildProgram::Running() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;  // ended and reaped: Kill must not signal the number again
    }
    return pid_ > 0;
}

QByteArray TChildProgram::ReadOutput(int waitMs) {
    QByteArray text;
    if (output_ < 0) {
        return text;
    }
    pollfd ready{output_, POLLIN, 0};
    int timeout = waitMs;
    char buffer[4096];
    while (poll(&ready, 1, timeout) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, n);
        timeout = 0;  // take what is there, do not wait for more
    }
    return text;
}

}  // namespace melvort::testing
