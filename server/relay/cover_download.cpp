/*
 * Checks a catalogue image address, answers at once when its cover is already stored, and
 * otherwise downloads it on a worker thread and stores it on the server's thread. `fetch_image`
 * runs on the worker and never throws: each failure becomes a `download` whose `type` is empty and
 * whose `failure` holds the reason. The completion tests only `type` to choose between an error
 * answer and `store_cover`. The deadline is fixed in `fetch` before the work is queued, so time
 * spent waiting for a free worker counts against the cover time limit.
 */
#include "relay/cover_download.hpp"

#include "relay/cover_address.hpp"
#include "relay/https_client.hpp"
#include "relay/provider_calls.hpp"
#include "store/cover_store.hpp"
#include "store/image_type.hpp"

#include <optional>
#include <stdexcept>
#include <utility>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// What a download brought: the image, or why there is none.
struct download {
    std::string bytes;
    // Engaged only for a usable image; `failed` leaves it empty, and the completion reads
    // `failure` only then.
    std::optional<image_type> type;
    std::string failure;
};

download failed(std::string reason) {
    return {{}, std::nullopt, std::move(reason)};
}

// Every reason it returns follows "could not be downloaded from <host>: " in the answer.
// `deadline` bounds the request; `limit` only words the timeout message.
download fetch_image(const std::string& url, std::chrono::steady_clock::time_point deadline,
                     std::chrono::seconds limit) {
    provider_answer answer;
    try {
        answer = https_get(url, deadline, cover_size_limit);
    } catch (const https_timeout&) {
        return failed("no image within " + std::to_string(limit.count()) + " seconds");
    } catch (const std::exception& error) {
        return failed(error.what());
    }
    // Checked before the status, so an oversized answer of any status reads as too large; `>> 20`
    // gives the limit in whole MiB, rounded down.
    if (answer.cut_short) {
        return failed("the image is larger than " + std::to_string(cover_size_limit >> 20) +
                      " MiB");
    }
    if (answer.status != 200) {
        return failed("the answer had status " + std::to_string(answer.status));
    }
    // The type comes from the bytes alone, not from the address's extension or the answer's
    // headers.
    const auto type = image_type_of(answer.body);
    if (!type) {
        return failed("the answer is not a JPEG, PNG, WebP or GIF image");
    }
    return {std::move(answer.body), type, {}};
}

json error(std::string text) {
    return json{{"error", shortened(std::move(text), error_text_bytes)}};
}

} // namespace

cover_downloads::cover_downloads(boost::asio::any_io_executor server_thread,
                                 relay_settings settings)
    : settings_(std::move(settings)), workers_(std::move(server_thread), 4) {}

void cover_downloads::fetch(const server_state& state, const json& body, completion done) {
    const auto url = body.find("url");
    // A missing or non-text `url` throws the same refusal as a bad address, so the caller handles
    // both alike.
    if (url == body.end() || !url->is_string()) {
        throw cover_address_refused("'url' must be text");
    }
    const cover_address address = read_cover_address(url->get_ref<const std::string&>());
    // The file stem depends only on the address, so a cover asked for again is found here and
    // answered with `new` false, before any worker is used.
    if (const auto stored = stored_cover_path(state.data_dir, address.file_stem)) {
        done(json{{"path", *stored}, {"new", false}}, cover_result::stored);
        return;
    }
    // The address checked is the real one; only its host part may be a stand-in's.
    const std::string& base = address.host == image_host::open_library_covers
                                  ? settings_.open_library_covers_base_url
                                  : settings_.tmdb_images_base_url;
    const auto deadline = std::chrono::steady_clock::now() + settings_.cover_time_limit;
    workers_.run(
        [url = base + address.path, deadline, limit = settings_.cover_time_limit] {
            return fetch_image(url, deadline, limit);
        },
        [&state, address, done = std::move(done)](download image) {
            if (!image.type) {
                done(error("The cover could not be downloaded from " + address.host_name + ": " +
                           image.failure),
                     cover_result::not_downloaded);
                return;
            }
            // A storing failure becomes a `not_stored` answer instead of escaping the completion
            // on the server's thread.
            try {
                const std::string path =
                    store_cover(state.data_dir, address.file_stem, *image.type, image.bytes);
                done(json{{"path", path}, {"new", true}}, cover_result::stored);
            } catch (const std::exception& failure) {
                done(error(std::string("The cover could not be stored: ") + failure.what()),
                     cover_result::not_stored);
            }
        });
}

} // namespace quillora
