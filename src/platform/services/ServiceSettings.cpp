/*
 * Looks up dotted keys in a JSON block and converts what it finds to a text, flag or number. The
 * typed readers share Find: a null pointer gives the caller's fallback, and a value of another
 * type throws with the path built by Where.
 */
#include "platform/services/ServiceSettings.h"

#include "platform/core/ContentError.h"

namespace sb {

// The block is held by reference and must outlive this object. A null block is accepted, and every
// non-empty key then reads as absent.
ServiceSettings::ServiceSettings(const Json& services, std::string source)
    : services_(services), source_(std::move(source)) {
    if (!services_.is_null() && !services_.is_object()) {
        throw ContentError(source_ + ": expected an object");
    }
}

const Json* ServiceSettings::Find(std::string_view key) const {
    const Json* node = &services_;
    // "store.outcome" steps into "store", then "outcome"; an empty key returns the whole block.
    while (!key.empty()) {
        size_t dot = key.find('.');
        std::string part(key.substr(0, dot));
        // A path that runs through a plain value counts as absent, so the reader gives its
        // fallback and does not throw.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
    }
    return node;
}

std::string ServiceSettings::Where(std::string_view key) const {
    return source_ + "." + std::string(key);
}

std::string ServiceSettings::String(std::string_view key, std::string_view fallback) const {
    const Json* v = Find(key);
    if (!v) return std::string(fallback);
    // A key present with a JSON null also lands here; only a missing key gets the fallback.
    if (!v->is_string()) throw ContentError(Where(key) + ": expected a text");
    return v->get<std::string>();
}

bool ServiceSettings::Bool(std::string_view key, bool fallback) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw ContentError(Where(key) + ": expected true or false");
    return v->get<bool>();
}

double ServiceSettings::Number(std::string_view key, double fallback) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) throw ContentError(Where(key) + ": expected a number");
    return v->get<double>();
}

}  // namespace sb
