/*
 * Builds the export zip from the data folder, adding the settings only when the body says true.
 */
#include "transfer/export_route.hpp"

#include "store/journal_zip.hpp"
#include "transfer/refusal.hpp"

namespace quillora {

std::string post_export(server_state& state, const nlohmann::ordered_json& body) {
    const auto include_settings = body.find("includeSettings");
    // A missing includeSettings counts as false. Any non-boolean, even "true" given as text, is
    // refused (400).
    if (include_settings != body.end() && !include_settings->is_boolean()) {
        throw request_refused(refusal_kind::bad_request, "'includeSettings' must be true or false");
    }
    return journal_zip(state.data_dir,
                       include_settings != body.end() && include_settings->get<bool>());
}

} // namespace quillora
