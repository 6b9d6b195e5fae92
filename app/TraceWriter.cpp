/*
 * Turns each published record into one JSON line: OnPublished takes the frame and time from the
 * engine, Line puts the object together and Seconds shortens the time.
 */
#include "TraceWriter.h"

#include "bus/RecordJson.h"
#include "core/Engine.h"

std::string TraceWriter::Seconds(double time) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", time);
    std::string text = buffer;
    // The six decimals shield the whole part's zeros: 10.0 goes from "10.000000" to "10." and then
    // "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string TraceWriter::Line(unsigned long long frame, double time, const char* typeName, const std::string& fields) {
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + Seconds(time) + ",\"type\":" + JsonQuote(typeName);
    // Fields arrive as finished JSON members; a record without any must not leave a trailing
    // comma.
    if (!fields.empty()) line += "," + fields;
    return line + "}";
}

void TraceWriter::OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) {
    const std::string line = Line(static_cast<unsigned long long>(eng::Time::FrameCount()), eng::Time::Now(), typeName,
                                  RecordFieldsToJson(record, visit));
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
}
