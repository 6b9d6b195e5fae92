#pragma once
#include <string>

#include "bus/RecordFields.h"

// Writes a record's fields as JSON members ("Name":value,...), without the braces, so that
// callers can put their own members before them.
std::string RecordFieldsToJson(const void* record, void (*visit)(const void*, RecordVisitor&));

// The whole record as one JSON object with its type under "type".
template <class T>
std::string RecordToJson(const T& record) {
    std::string fields = RecordFieldsToJson(&record, [](const void* r, RecordVisitor& v) { static_cast<const T*>(r)->VisitFields(v); });
    return std::string("{\"type\":\"") + T::TypeName + "\"" + (fields.empty() ? "" : "," + fields) + "}";
}

// A JSON string literal for `text` (UTF-8 kept as is).
std::string JsonQuote(const std::string& text);
