/*
 * Opens libcurl at run time and fills a table of its function pointers, once per process.
 * `curl_library` guards `load` with `std::call_once`, so concurrent first calls share one attempt.
 */
#include "relay/curl_library.hpp"

#include <dlfcn.h>
#include <mutex>

namespace quillora {

namespace {

template <class Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

curl_functions* load() {
    // RTLD_NOW resolves every symbol at open time, so a broken library fails here and not inside a
    // request.
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    // Static so the table outlives `load`; it is returned only when every lookup and the global
    // initialisation succeeded.
    static curl_functions functions;
    CURLcode (*global_init)(long) = nullptr;
    const bool complete = resolve(library, "curl_global_init", global_init) &&
                          resolve(library, "curl_easy_init", functions.easy_init) &&
                          resolve(library, "curl_easy_setopt", functions.easy_setopt) &&
                          resolve(library, "curl_easy_perform", functions.easy_perform) &&
                          resolve(library, "curl_easy_getinfo", functions.easy_getinfo) &&
                          resolve(library, "curl_easy_cleanup", functions.easy_cleanup) &&
                          resolve(library, "curl_easy_strerror", functions.easy_strerror) &&
                          resolve(library, "curl_slist_append", functions.slist_append) &&
                          resolve(library, "curl_slist_free_all", functions.slist_free_all);
    if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        ::dlclose(library);
        return nullptr;
    }
    return &functions; // the library stays loaded for the rest of the run
}

} // namespace

const curl_functions* curl_library() {
    static std::once_flag once;
    static const curl_functions* functions = nullptr;
    // A failed load is not retried: every later call returns nullptr.
    std::call_once(once, [] { functions = load(); });
    return functions;
}

} // namespace quillora
