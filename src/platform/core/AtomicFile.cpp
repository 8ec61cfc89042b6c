/*
 * Writes to a temporary file beside the target, then renames it over the target, so readers find
 * the old contents or the new. Returns an empty string on success, otherwise the path that failed.
 */
#include "platform/core/AtomicFile.h"

#include <unistd.h>
#include <fstream>
#include <system_error>

namespace miasto {

namespace fs = std::filesystem;

std::string writeFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return temp.string();
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // Built before the clean-up, which overwrites ec.
        const std::string why = path.string() + " (" + ec.message() + ")";
        fs::remove(temp, ec);
        return why;
    }
    return {};
}

}  // namespace miasto
