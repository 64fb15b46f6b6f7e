#pragma once

#include "dbase/DbError.h"

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tabletest {

// Work done by another process that may be stopped at any moment, as a station of the program
// can be. The child reports progress (for example each record it committed) through a pipe
// that the parent reads once the child has ended. Exit status: 0 done, 1 a database error, 2
// anything else.
class ChildProcess {
public:
    using Report = std::function<void(std::uint32_t)>;
    using Work = std::function<void(const Report& report)>;

    // `fileSizeLimit` makes every write past that many bytes of any file fail, as a full
    // disk would.
    explicit ChildProcess(const Work& work, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        if (::pipe(m_pipe) != 0)
            throw std::runtime_error("pipe");
        ::fcntl(m_pipe[1], F_SETPIPE_SZ, 1 << 20);
        m_pid = ::fork();
        if (m_pid != 0) {
            ::close(m_pipe[1]);
            return;
        }
        ::close(m_pipe[0]);
        if (fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        int status = 0;
        try {
            work([this](std::uint32_t value) {
                if (::write(m_pipe[1], &value, sizeof value) != sizeof value)
                    ::_exit(3);
            });
        } catch (const dbase::DbError&) {
            status = 1;
        } catch (const std::exception& error) {
            std::cerr << "child failed: " << error.what() << std::endl;
            status = 2;
        }
        ::_exit(status);
    }
    ~ChildProcess() {
        if (!m_ended) {
            kill();
            wait();
        }
        ::close(m_pipe[0]);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void kill() { ::kill(m_pid, SIGKILL); }

    // The exit status, or -1 when the child was killed.
    int wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the child reported; call after wait().
    std::vector<std::uint32_t> reports() {
        std::vector<std::uint32_t> values;
        std::uint32_t value = 0;
        while (::read(m_pipe[0], &value, sizeof value) == sizeof value)
            values.push_back(value);
        return values;
    }

private:
    pid_t m_pid = -1;
    int m_pipe[2] = {-1, -1};
    bool m_ended = false;
};

} // namespace tabletest
