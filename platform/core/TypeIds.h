#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace eng::detail {

// Small dense numbers for types, so that hot type queries index arrays instead of hashing a
// type_index or walking a dynamic_cast (which compares type names).

// The next free engine-system slot.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}

// The number of a concrete (most-derived) class; the same for the whole process, from 1 up.
std::uint32_t DynamicTypeId(const std::type_info& type);

// Bumped whenever the shape of any hierarchy changes: a component added or removed, enabled or
// disabled, an object activated, deactivated, re-parented, re-ordered or freed. Caches of
// "which component is above me" hold while it stays the same. The engine runs on one thread.
inline std::uint64_t hierarchyVersion = 1;
inline void HierarchyChanged() { ++hierarchyVersion; }

// Bumped whenever a watched Transform (see Transform::Watch) changes its placement or content.
inline std::uint64_t watchedVersion = 1;

// Bumped whenever an object or a component is freed: pointers kept since may dangle.
inline std::uint64_t freeVersion = 1;

// Bumped whenever the set of components an engine queries changes (one registered or dropped, an
// engine made): lists of "every component of type T" hold while it stays the same.
inline std::uint64_t registryVersion = 1;

// Bumped whenever any Transform's local placement changes: while it stays the same, no world
// placement anywhere has changed.
inline std::uint64_t placementVersion = 1;

}  // namespace eng::detail
