// libcurl, loaded on the first AI request rather than at start. Linking it brings in a
// dozen TLS and network libraries that would triple the server's idle memory, while most
// runs of the application never ask an AI provider anything.
#pragma once

#include <curl/curl.h>

namespace quillora {

// The libcurl functions the relay uses.
struct curl_functions {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Loads and initialises libcurl once; nullptr when it can't be loaded, in which case no
// provider's client is available.
const curl_functions* curl_library();

} // namespace quillora
