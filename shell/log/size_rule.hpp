// The log file's size rule, applied once at start: a file larger than the limit is deleted so
// that a new one is begun; during the run the file grows without limit.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quillora::shell {

inline constexpr std::uintmax_t log_size_limit = 40000;

// Throws std::runtime_error naming the file when its size can't be read or it can't be deleted.
void apply_size_rule(const std::filesystem::path& file, std::uintmax_t limit = log_size_limit);

} // namespace quillora::shell
