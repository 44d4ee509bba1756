// POST /api/export: the whole journal as a zip file to download.
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

inline constexpr std::string_view export_media_type = "application/zip";
inline constexpr std::string_view export_file_name = "quillora-journal.zip";

// The zip's bytes; .env goes in only when the body's `includeSettings` is true. Refused
// (400) when `includeSettings` is neither true nor false.
std::string post_export(server_state& state, const nlohmann::ordered_json& body);

} // namespace quillora
