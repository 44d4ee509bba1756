// The ratings an entry table holds, checked before a change is stored.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace quillora {

// Books are rated in half stars from 0.5 to 5, films in whole points from 1 to 10.
struct rating_scale {
    int top;
    int steps_per_point; // 2: half stars
};

// Throws std::runtime_error naming `where` and the value when the entry's `my_rating` is off
// the scale: the page would read such a cell as another rating than the one sent. Taken: no
// member, null, the empty text or 0 (not rated), or a whole number of steps up to the top, as
// a JSON number or its decimal text ("4.5", and "4.0" as a table may already hold it).
void require_rating_on_scale(const rating_scale& scale, const nlohmann::ordered_json& entry,
                             std::string_view where);

} // namespace quillora
