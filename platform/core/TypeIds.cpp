/*
 * Numbers types in order of first request: system slots from 0, class ids from 1.
 */
#include "core/TypeIds.h"

#include <typeindex>
#include <unordered_map>

namespace eng::detail {

std::size_t NextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

std::uint32_t DynamicTypeId(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    // A type seen before keeps its number; the new one is not used.
    auto [it, added] = ids.try_emplace(type, static_cast<std::uint32_t>(ids.size() + 1));
    return it->second;
}

}  // namespace eng::detail
