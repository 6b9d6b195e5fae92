#include "PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/Text.h"

const char* ToString(PlayCommand::Kind kind) {
    switch (kind) {
        case PlayCommand::Kind::Reload: return "reload";
        case PlayCommand::Kind::ShootSelf: return "shoot-self";
        case PlayCommand::Kind::ShootEnemy: return "shoot-enemy";
        case PlayCommand::Kind::Wait: return "wait";
        case PlayCommand::Kind::Idle: return "idle";
    }
    return "?";
}

namespace {

// A word of the script as an error message quotes it: cut short, control bytes escaped.
std::string Shown(const std::string& word) { return eng::PrintablePrefix(word, 40); }

}  // namespace

std::optional<std::vector<PlayCommand>> ParsePlayScript(const std::string& text, const std::string& name, std::string& error) {
    std::vector<PlayCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        const std::string where = name + ":" + std::to_string(number);
        const std::string& word = parts[0];
        PlayCommand command{PlayCommand::Kind::Idle, 0.0f, number};
        std::size_t expected = 1;
        if (word == "reload") {
            command.kind = PlayCommand::Kind::Reload;
        } else if (word == "shoot-self") {
            command.kind = PlayCommand::Kind::ShootSelf;
        } else if (word == "shoot-enemy") {
            command.kind = PlayCommand::Kind::ShootEnemy;
        } else if (word == "idle") {
            command.kind = PlayCommand::Kind::Idle;
        } else if (word == "wait") {
            command.kind = PlayCommand::Kind::Wait;
            expected = 2;
            char* end = nullptr;
            const double seconds = parts.size() > 1 ? std::strtod(parts[1].c_str(), &end) : 0.0;
            if (parts.size() < 2 || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0) {
                error = where + ": 'wait' needs a number of seconds of zero or more";
                return std::nullopt;
            }
            command.seconds = static_cast<float>(seconds);
        } else {
            error = where + ": unknown command '" + Shown(word) + "' (expected reload, shoot-self, shoot-enemy, wait or idle)";
            return std::nullopt;
        }
        if (parts.size() > expected) {
            error = where + ": unexpected '" + Shown(parts[expected]) + "' after '" + Shown(word) + "'";
            return std::nullopt;
        }
        commands.push_back(command);
    }
    return commands;
}
