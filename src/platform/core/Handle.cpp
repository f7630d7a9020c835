/*
 * Ends the process when a handle without a live object is dereferenced, after reporting the type
 * and whether the handle was empty or its object removed.
 */
#include "platform/core/Handle.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sb::detail {

void DereferencedDeadHandle(const std::type_info& type, const ObjectLife* life) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the free below; falls back to the raw type name if demangling fails.
    const std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    if (!life) {
        std::fprintf(stderr, "[fatal] Handle<%s> dereferenced while empty\n", name.c_str());
    } else {
        const std::string path = life->path.empty() ? "(path not recorded)" : life->path;
        std::fprintf(stderr, "[fatal] Handle<%s> dereferenced after its object %s was removed\n",
                     name.c_str(), path.c_str());
    }
    std::fflush(stderr);
    std::abort();
}

}  // namespace sb::detail
