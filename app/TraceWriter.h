#pragma once
#include <cstdio>
#include <string>

#include "bus/GameEventBus.h"

// Writes one JSON object per line for every record published on the bus, in publish order:
// "frame", "time" (game seconds), "type" and each field of the record under its own name.
class TraceWriter : public PublishObserver {
public:
    explicit TraceWriter(std::FILE* out) : out_(out) {}
    void OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) override;
    static std::string Line(unsigned long long frame, double time, const char* typeName, const std::string& fields);
    // Game seconds to the microsecond, without trailing zeros: "1.25", "0.016667".
    static std::string Seconds(double time);

private:
    std::FILE* out_;
};
