#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace melvort::testing {

// A program the test starts and ends, its standard output and error in a pipe. Started with
// posix_spawn rather than QProcess: Qt starts children with vfork semantics, and the child's calls
// then go through ThreadSanitizer's interceptors on this process's own thread state, after which
// the sanitizer misses the main thread's locks. posix_spawn is handled by the sanitizer, so the
// panel's threads stay checked.
class TChildProgram {
  public:
    TChildProgram() = default;
    ~TChildProgram();
    TChildProgram(const TChildProgram&) = delete;
    TChildProgram& operator=(const TChildProgram&) = delete;

    // False when the program could not be started.
    bool Start(const QString& program, const QStringList& arguments);
    // Kills the program and waits for its end; nothing when none runs.
    void Kill();
    // True while the started program has not ended.
    bool Running();
    // What the program wrote since the last call, waiting up to `waitMs` for the first byte.
    QByteArray ReadOutput(int waitMs);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace melvort::testing
