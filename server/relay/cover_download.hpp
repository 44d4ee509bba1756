// POST /api/covers: a cover or poster found in a catalogue, downloaded once into the data
// directory's `covers` folder, so that the page shows it from its own server, offline too.
#pragma once

#include "paths/server_state.hpp"
#include "relay/relay_settings.hpp"
#include "relay/worker_pool.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <functional>
#include <nlohmann/json.hpp>

namespace quillora {

enum class cover_result {
    stored,         // `{"path": "covers/<name>", "new": <stored by this request>}`
    not_downloaded, // the image host failed or sent no image: `{"error": ...}`
    not_stored,     // the image came but could not be written: `{"error": ...}`
};

class cover_downloads {
public:
    // Called on the server's own thread with the answer object.
    using completion = std::function<void(nlohmann::ordered_json answer, cover_result result)>;

    cover_downloads(boost::asio::any_io_executor server_thread, relay_settings settings);

    // Reads the body's `url` now and throws cover_address_refused when it is not a catalogue
    // image address. A cover stored before is answered at once, without a download;
    // otherwise the download waits on a worker thread and the image is stored on the
    // server's thread, in the data directory of that moment; `done` follows.
    void fetch(const server_state& state, const nlohmann::ordered_json& body, completion done);

private:
    relay_settings settings_;
    worker_pool workers_;
};

} // namespace quillora
