// Runs a shell command the way a player would start the game, with its output and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace miasto::test {

struct Result {
    int status;
    std::string output;
};

// Standard output and standard error together; status -1 when the command did not exit by itself.
inline Result run(const std::string& cmd) {
    Result r{-1, {}};
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace miasto::test
