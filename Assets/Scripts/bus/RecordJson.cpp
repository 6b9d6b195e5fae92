/*
 * Serialises a record's fields to compact JSON text by letting the record drive a visitor. The
 * visit callback calls the writer once per field, nested records and lists call back into it
 * between a begin and an end, and everything is appended to one string. Commas are decided from
 * what has been written so far, so calls must come in output order with begins and ends paired.
 */
#include "bus/RecordJson.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Format.h"

namespace {

class JsonWriter : public RecordVisitor {
public:
    std::string out;

    void Int(const char* n, long long v) override { Member(n, std::to_string(v)); }
    void Bool(const char* n, bool v) override { Member(n, v ? "true" : "false"); }
    void Float(const char* n, double v) override { Member(n, Number(v)); }
    void Text(const char* n, const std::string& v) override { Member(n, JsonQuote(v)); }
    void EnumName(const char* n, const char* v) override { Member(n, JsonQuote(v)); }
    void Vector3(const char* n, eng::Vec3 v) override {
        Member(n, "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "]");
    }
    void ObjectName(const char* n, const std::string& v) override { Member(n, JsonQuote(v)); }
    void Null(const char* n) override { Member(n, "null"); }
    void BeginObject(const char* n) override { Open(n, '{'); }
    void EndObject() override { Close('}'); }
    void BeginArray(const char* n) override { Open(n, '['); }
    void EndArray() override { Close(']'); }

private:
    static std::string Number(double v) {
        // JSON has no literal for NaN or infinity, so these become null to keep the output
        // parseable.
        if (!std::isfinite(v)) return "null";
        return eng::ToText(static_cast<float>(v));
    }
    void Separator() {
        // At the top level there is no open container, so a comma is due once anything has been
        // written. Inside one, its own flag decides: for 1 then 2 in a list, the first clears the
        // flag and the second gets the comma, giving [1,2].
        if (!first_.empty() ? !first_.back() : !out.empty()) out += ',';
        if (!first_.empty()) first_.back() = false;
    }
    void Member(const char* n, const std::string& value) {
        Separator();
        if (n) out += JsonQuote(n) + ":";
        out += value;
    }
    void Open(const char* n, char bracket) {
        // The bracket is written as a member of the parent before the new level is pushed; pushing
        // first would consult the wrong flag and lose the parent's comma.
        Member(n, std::string(1, bracket));
        first_.push_back(true);
    }
    void Close(char bracket) {
        out += bracket;
        first_.pop_back();
    }
    std::vector<bool> first_;  // per open container: nothing written in it yet
};

}  // namespace

std::string RecordFieldsToJson(const void* record, void (*visit)(const void*, RecordVisitor&)) {
    JsonWriter writer;
    if (visit) visit(record, writer);
    return writer.out;
}

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall into the control
    // character branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}
