#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace miasto {

// Writes a whole file through a temporary file beside it and a rename, so a reader never meets a
// file cut short (a crash or a full disk half-way leaves the old file). The folder is created when
// missing. Returns an empty string on success, else what went wrong, naming the file it concerns.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace miasto
