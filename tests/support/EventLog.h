#pragma once
#include <string>
#include <vector>

#include "bus/GameEventBus.h"

// Records every record published on the bus, in publish order, as its type name and its JSON.
class EventLog : public PublishObserver {
public:
    struct Entry {
        std::string type;
        std::string json;  // {"type":"...",fields...}
    };

    EventLog();
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) override;

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Types() const;
    // The JSON of the records of one type, in order.
    std::vector<std::string> Of(const std::string& type) const;
    int Count(const std::string& type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    PublishObserver* previous_;
};
