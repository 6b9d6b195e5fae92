/*
 * Installs itself as the bus's publish observer for its lifetime and turns each record it is
 * handed into a type name and a JSON line that tests can query. The destructor puts the previous
 * observer back, so nested logs must be destroyed in reverse order of creation.
 */
#include "EventLog.h"

#include "bus/RecordJson.h"

EventLog::EventLog() : previous_(GameEventBus::SetPublishObserver(this)) {}

EventLog::~EventLog() { GameEventBus::SetPublishObserver(previous_); }

void EventLog::OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) {
    std::string fields = RecordFieldsToJson(record, visit);
    // Without fields the comma is dropped too, leaving {"type":"Name"}.
    entries_.push_back({typeName, std::string("{\"type\":\"") + typeName + "\"" + (fields.empty() ? "" : "," + fields) + "}"});
}

std::vector<std::string> EventLog::Types() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.type);
    return out;
}

std::vector<std::string> EventLog::Of(const std::string& type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.type == type) out.push_back(e.json);
    return out;
}

int EventLog::Count(const std::string& type) const {
    int n = 0;
    for (const auto& e : entries_) n += e.type == type;
    return n;
}
