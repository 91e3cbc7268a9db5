// Tests of files that a user may not write. Permission bits do not stop the superuser, and
// CI runs as the superuser: there the check runs in a child process with the rights of
// "nobody". Folders the child must reach need rights for others (see openToEveryone).
#pragma once

#include <QFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace juv::testing {

// Runs `check` where permission bits bind and returns its exit status (0 for success);
// 99 when the child could not run, 98 when it could not give up its rights.
inline int whereFileRightsBind(const std::function<int()>& check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(98);
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 99;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Everybody may read, write and enter `path` (a folder made for one test).
inline bool openToEveryone(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
}

// Everybody may read and enter `path`, nobody may write it.
inline bool readOnlyForEveryone(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::Permissions(0x5555));
}

}  // namespace juv::testing
