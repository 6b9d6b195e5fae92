/*
 * Holds the parts of the bus that don't depend on a record type. Each type's slot registers two
 * functions here on first use, which lets Clear and EntryCount reach every slot.
 */
#include "bus/GameEventBus.h"

#include "core/Format.h"
#include "core/Log.h"

namespace {

struct TypeEntry {
    void (*clear)();
    bool (*hasEntry)();
};

std::vector<TypeEntry>& Types() {
    static std::vector<TypeEntry> types;
    return types;
}

}  // namespace

void GameEventBus::RegisterClearer(void (*clear)(), bool (*hasEntry)()) { Types().push_back({clear, hasEntry}); }

// Empties the slots but keeps the type list, since a slot registers only once.
void GameEventBus::Clear() {
    for (const TypeEntry& t : Types()) t.clear();
}

int GameEventBus::EntryCount() {
    int count = 0;
    // Each true adds 1.
    for (const TypeEntry& t : Types()) count += t.hasEntry();
    return count;
}

void GameEventBus::ReportHandlerFailure(const char* recordName, const char* what) {
    eng::Log::Exception(eng::Format("A handler of {0} failed: {1}", recordName, what));
}

PublishObserver*& GameEventBus::Observer() {
    static PublishObserver* observer = nullptr;
    return observer;
}

// Returns the previous observer, so a caller can restore it.
PublishObserver* GameEventBus::SetPublishObserver(PublishObserver* observer) {
    return std::exchange(Observer(), observer);
}
