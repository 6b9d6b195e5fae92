/*
 * Sends log entries to one current sink, standard error unless replaced. The level-named calls go
 * through Log::Write, which filters by minimum level and builds the entry. A LogCapture makes
 * itself the sink while it lives and puts the earlier one back when destroyed, so nested captures
 * must end in reverse order of creation.
 */
#include "core/Log.h"

#include <cstdio>

#include "core/Object.h"

namespace eng {

namespace {

class StderrSink : public LogSink {
public:
    void Write(const LogEntry& e) override {
        if (e.context.empty()) {
            std::fprintf(stderr, "[%s] %s\n", ToString(e.level), e.message.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", ToString(e.level), e.message.c_str(), e.context.c_str());
        }
    }
};

StderrSink defaultSink;
// Never null, since SetSink turns null into the default; Write relies on that. The sink is not
// owned and must outlive its time here.
LogSink* currentSink = &defaultSink;
LogLevel minimumLevel = LogLevel::Info;

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Levels compare in declaration order, so a minimum of Warning drops only Info.
    if (level < minimumLevel) return;
    // The name is copied, so a stored entry stays readable after the context object is gone.
    LogEntry entry{level, std::string(message), context ? context->GetName() : std::string()};
    currentSink->Write(entry);
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }
void Log::Exception(std::string_view m, const Object* c) { Write(LogLevel::Exception, m, c); }

LogSink* Log::SetSink(LogSink* sink) {
    LogSink* previous = currentSink;
    currentSink = sink ? sink : &defaultSink;
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }

// entries_ is declared before previous_, so the list already exists when SetSink makes this object
// the target.
LogCapture::LogCapture(bool echo) : previous_(Log::SetSink(this)), echo_(echo) {}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

void LogCapture::Write(const LogEntry& entry) {
    entries_.push_back(entry);
    if (echo_) previous_->Write(entry);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

// Matches the whole message, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message == message) return true;
    return false;
}

}  // namespace eng
