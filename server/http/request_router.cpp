/*
 * Routes requests in two phases. on_header checks duplicated and foreign Host or Origin headers
 * first, then dispatches by method. OPTIONS, GET and HEAD are answered from the header alone,
 * while POSTs to known routes ask for their body. on_body parses the body as bounded JSON and runs
 * the route's handler. Some routes pass their result back later through callbacks, and routes
 * answered at once go on to let sync follow the data folder. Exceptions become JSON error answers
 * whose status depends on the exception type.
 */
#include "http/request_router.hpp"

#include "http/api_routes.hpp"
#include "http/peer_check.hpp"
#include "http/static_files.hpp"
#include "relay/cover_address.hpp"
#include "text/bounded_json.hpp"
#include "text/json_text.hpp"
#include "transfer/folder_presence.hpp"
#include "transfer/refusal.hpp"

#include <exception>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// The preflight answer allows the three methods and the Content-Type header.
answer options_answer(std::string_view origin) {
    auto response = start_response<http::empty_body>(http::status::ok, origin);
    response.set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
    response.set(http::field::access_control_allow_headers, "Content-Type");
    return {http::status::ok, http::message_generator(std::move(response))};
}

// The error text goes in an object under "error", written by the same JSON writer as other
// answers.
answer json_error(http::status status, std::string_view text, std::string_view origin) {
    return json_answer(status, to_json_text(json{{"error", text}}), origin);
}

// Routes are tried in order: JSON GET routes, then stored-file routes, then the page's own files.
outcome answer_get(const request_header& request, const server_state& state, page_files& pages) {
    if (const get_handler handler = find_get_route(request.target())) {
        try {
            return json_answer(http::status::ok, handler(state), state.origin());
        } catch (const std::exception& error) {
            // A failing JSON handler yields no answer, carrying the target and the reason.
            return no_answer{std::string(request.target()) + ": " + error.what()};
        }
    }
    if (const auto route = find_get_file_route(request.target())) {
        try {
            cover_file file = route->handler(state, route->name);
            return stored_file_answer(std::move(file.bytes), file.media_type, state.origin());
        } catch (const std::exception& error) {
            // A stored file that can't be produced becomes a 404 carrying the exception's message.
            return json_error(http::status::not_found, error.what(), state.origin());
        }
    }
    // The last argument is false here and true for HEAD below.
    return serve_file(request, pages, state.origin(), false);
}

// These three routes hand their result to a callback instead of returning it.
bool answers_later(std::string_view target) {
    return target == relay_route || target == covers_route || target == conflict_contents_route;
}

// Used before the body is read, so a POST to an unknown target gets a 404 without reading its
// body.
bool is_post_route(std::string_view target) {
    return find_post_route(target) != nullptr || find_download_route(target) ||
           answers_later(target);
}

http::status refusal_status(refusal_kind kind) {
    switch (kind) {
    case refusal_kind::not_found:
        return http::status::not_found;
    case refusal_kind::conflict:
        return http::status::conflict;
    case refusal_kind::bad_request:
        break;
    }
    // refusal_kind::bad_request, and any value not listed, maps to 400.
    return http::status::bad_request;
}

http::status cover_status(cover_result result) {
    switch (result) {
    case cover_result::stored:
        return http::status::ok;
    case cover_result::not_downloaded:
        return http::status::bad_gateway;
    case cover_result::not_stored:
        break;
    }
    // not_stored, and any value not listed, maps to 500.
    return http::status::internal_server_error;
}

} // namespace

outcome request_router::on_header(const request_header& request) {
    const std::string origin = state_.origin();
    // Duplicates are checked first because refusal_reason reads only one Host or Origin header.
    if (const auto reason = ambiguity_reason(request)) {
        answer refusal = error_page(http::status::bad_request, *reason, origin);
        refusal.note = "refused: " + *reason;
        return refusal;
    }
    if (const auto reason = refusal_reason(request, state_.port)) {
        answer refusal = error_page(http::status::forbidden, *reason, origin);
        refusal.note = "refused: " + *reason;
        return refusal;
    }
    switch (request.method()) {
    case http::verb::options:
        return options_answer(origin);
    case http::verb::get:
        // The event stream is the only GET answered by opening a stream.
        if (request.target() == events_route) {
            return open_stream{};
        }
        return answer_get(request, state_, pages_);
    case http::verb::head:
        return serve_file(request, pages_, origin, true);
    case http::verb::post:
        if (!is_post_route(request.target())) {
            return empty_answer(http::status::not_found, origin);
        }
        if (request.find(http::field::content_length) == request.end()) {
            // A POST without Content-Length is dropped, and its body is never read.
            return no_answer{"POST " + std::string(request.target()) + " has no Content-Length"};
        }
        return needs_body{};
    // Every method other than OPTIONS, GET, HEAD and POST gets 501 naming the method.
    default:
        return error_page(http::status::not_implemented,
                          "Method " + std::string(request.method_string()) + " is not supported",
                          origin);
    }
}

void request_router::on_body(const request_header& request, std::string_view body,
                             std::function<void(outcome)> done) {
    // Captures the origin by value, so the answer can still be built after a deferred callback
    // fires.
    const auto api_answer = [origin = state_.origin()](const json& result, bool success) {
        return json_answer(success ? http::status::ok : http::status::internal_server_error,
                           to_json_text(result), origin);
    };
    json parsed;
    try {
        parsed = parse_bounded_json(body);
    } catch (const json::exception& error) {
        // Malformed JSON is dropped without an answer, while JSON that is well formed but over
        // bounds gets a 500 JSON error.
        done(no_answer{"POST " + std::string(request.target()) +
                       ": body is not JSON: " + error.what()});
        return;
    } catch (const json_out_of_bounds& error) {
        // Well-formed JSON that no page sends (nested too deep, a text too long, an object
        // too wide): refused like any other body the handlers can't take.
        done(api_answer(json{{"error", std::string("the request body ") + error.what()}}, false));
        return;
    }
    try {
        // Non-object bodies go to the generic handler below and become 500 JSON errors.
        if (!parsed.is_object()) {
            throw std::runtime_error("request body must be a JSON object");
        }
        // The data folder is made ready before any handler that needs it runs.
        if (needs_data_folder(request.target(), parsed)) {
            ready_data_folder(state_);
        }
        if (request.target() == relay_route) {
            relay_.relay(state_, parsed, [done, api_answer](json result, bool success) {
                done(api_answer(result, success));
            });
            // The deferred routes return here, so the folder follow step at the end is not reached
            // for them.
            return;
        }
        if (request.target() == covers_route) {
            covers_.fetch(state_, parsed,
                          [done, origin = state_.origin()](json result, cover_result outcome) {
                              done(
                                  json_answer(cover_status(outcome), to_json_text(result), origin));
                          });
            return;
        }
        if (request.target() == conflict_contents_route) {
            sync_.conflict_copies().read(
                state_.data_dir, [done, origin = state_.origin()](conflict_readers::result read) {
                    if (read.read) {
                        done(json_answer(http::status::ok, std::move(read.text), origin));
                    } else {
                        done(json_error(read.over_budget ? http::status::payload_too_large
                                                         : http::status::internal_server_error,
                                        read.text, origin));
                    }
                });
            return;
        }
        if (const auto download = find_download_route(request.target())) {
            done(download_answer(download->handler(state_, parsed), download->media_type,
                                 download->file_name, state_.origin()));
            return;
        }
        // find_post_route is non-null here: on_header admitted only POST routes, download routes
        // and the three deferred routes, and the latter two kinds returned above.
        done(api_answer(find_post_route(request.target())(state_, parsed), true));
    } catch (const cover_address_refused& refusal) {
        done(json_error(http::status::bad_request, refusal.what(), state_.origin()));
    } catch (const request_refused& refusal) {
        done(json_error(refusal_status(refusal.kind()), refusal.what(), state_.origin()));
    } catch (const std::exception& error) {
        done(api_answer(json{{"error", error.what()}}, false));
    }
    // The watches follow the data folder when a setup or a switch changed it, even one that
    // failed part way, or when it came back; never one that is not there to use.
    if (state_.folder_state == data_folder_state::open) {
        sync_.follow(state_.data_dir);
    }
}

} // namespace quillora
