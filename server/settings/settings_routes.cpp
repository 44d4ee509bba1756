#include "settings/settings_routes.hpp"

#include "paths/data_dir.hpp"
#include "paths/platform_paths.hpp"
#include "relay/ai_providers.hpp"
#include "store/env_file.hpp"
#include "store/file_io.hpp"
#include "store/table_store.hpp"
#include "text/json_text.hpp"
#include "text/stored_text.hpp"

#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr auto owner_only = fs::perms::owner_read | fs::perms::owner_write;

// A value is one line of the settings file; a line break would start another setting.
std::string one_line(std::string_view key, std::string text) {
    if (text.find_first_of("\r\n") != std::string::npos) {
        throw std::runtime_error("the value of " + std::string(key) +
                                 " must not contain a line break");
    }
    return text;
}

std::string one_line_value(std::string_view key, const json& value) {
    return one_line(key, stored_text(value));
}

std::string text_member(const json& body, const char* name) {
    const auto member = body.find(name);
    if (member == body.end()) {
        return {};
    }
    if (!member->is_string()) {
        throw std::runtime_error(std::string("'") + name + "' must be text");
    }
    return member->get<std::string>();
}

void create_missing_table(const fs::path& data_dir, const table_kind& kind) {
    const fs::path file = data_dir / kind.file_name;
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) {
        replace_file_atomically(file, empty_table_text(kind));
    }
}

// Records the user's name, unless empty, and with `with_folder` the data directory in use,
// in the settings of that directory.
void record_user(const server_state& state, const std::string& user_name, bool with_folder) {
    env_table settings = load_env(state.env_file);
    if (!user_name.empty()) {
        settings.set("USER_NAME", user_name);
    }
    if (with_folder) {
        // Kept with the settings so that the settings page can show it after a restart.
        settings.set("DATA_PATH", state.data_dir.string());
    }
    save_env(state.env_file, settings);
}

} // namespace

std::vector<std::string_view> config_keys() {
    std::vector<std::string_view> keys(general_config_keys.begin(), general_config_keys.end());
    const std::vector<std::string_view> providers = provider_settings();
    keys.insert(keys.end(), providers.begin(), providers.end());
    return keys;
}

std::string get_config(const server_state& state) {
    const env_table settings = load_env(state.env_file);
    json answer = json::object();
    for (const std::string_view key : config_keys()) {
        answer[std::string(key)] = settings.get(key).value_or("");
    }
    // A data folder shared between computers shares its settings too, and its DATA_PATH then
    // names the folder as the computer that saved last sees it: each shows the one it uses.
    if (!answer["DATA_PATH"].get<std::string>().empty()) {
        answer["DATA_PATH"] = state.data_dir.string();
    }
    return to_json_text(answer);
}

json post_config(server_state& state, const json& body) {
    env_table settings = load_env(state.env_file);
    for (const std::string_view key : config_keys()) {
        if (const auto member = body.find(key); member != body.end()) {
            settings.set(key, one_line_value(key, *member));
        }
    }
    save_env(state.env_file, settings);
    return json{{"success", true}};
}

void create_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
    }
}

std::string data_folder_named(const std::string& data_path) {
    // The bootstrap file keeps the text as received and the next start reads it trimmed, so
    // the directory used now is the trimmed one too: both runs must agree on the folder.
    const std::string wanted = without_outer_blanks(data_path);
    // The new directory is also kept as a setting; a path that can't be one is refused
    // before anything changes, not after the switch.
    return wanted.empty() ? "" : one_line("dataPath", resolve_data_path(wanted));
}

std::string user_name_in(const json& body) {
    const auto member = body.find("userName");
    return member == body.end() ? "" : one_line_value("userName", *member);
}

void remember_data_path(const std::string& data_path) {
    const fs::path file = platform::bootstrap_file();
    create_folder(file.parent_path());
    replace_file_atomically(file, data_path, owner_only);
}

void prepare_data_folder(const server_state& state, const std::string& user_name) {
    for (const table_kind* kind : entry_tables) {
        create_missing_table(state.data_dir, *kind);
    }
    create_folder(state.data_dir / "logs");
    record_user(state, user_name, true);
}

void open_data_folder(server_state& state, const std::string& data_path, const fs::path& folder,
                      const std::string& user_name) {
    create_folder(folder);
    state.use_data_dir(folder);
    remember_data_path(data_path);
    prepare_data_folder(state, user_name);
}

json post_setup(server_state& state, const json& body) {
    const std::string data_path = text_member(body, "dataPath");
    const std::string user_name = user_name_in(body);
    const std::string folder = data_folder_named(data_path);
    if (folder.empty()) {
        record_user(state, user_name, false);
    } else {
        open_data_folder(state, data_path, folder, user_name);
    }
    return json{{"success", true}, {"dataPath", state.data_dir.string()}};
}

} // namespace quillora
