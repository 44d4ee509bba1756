/*
 * Turns a bit set of changed parts into one Server-Sent Event that names each set part, in the
 * table's fixed order.
 */
#include "sync/change_parts.hpp"

#include "text/json_text.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace quillora {

std::string change_event_text(change_parts parts) {
    static constexpr std::array<std::pair<change_parts, std::string_view>, 5> names{{
        {books_part, "books"},
        {movies_part, "movies"},
        {logs_part, "logs"},
        {settings_part, "settings"},
        {conflicts_part, "conflicts"},
    }};
    nlohmann::ordered_json named = nlohmann::ordered_json::array();
    for (const auto& [part, name] : names) {
        // Bits outside the five named parts are ignored, e.g. 5 gives ["books", "logs"], and 0
        // gives an empty list.
        if (parts & part) {
            named.push_back(name);
        }
    }
    return "event: change\ndata: " + to_json_text({{"parts", named}}) + "\n\n";
}

} // namespace quillora
