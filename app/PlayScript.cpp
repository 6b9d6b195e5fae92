/*
 * Turns the text of a play script into a list of commands, or into one error message that names
 * the script and line. A single table of words drives it all: parsing looks a word up there, the
 * table says which argument must follow, and messages take their spelling from it. Each line is
 * stripped of its comment, split into words, matched to a table row, and then its argument is
 * checked and stored.
 */
#include "PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/Format.h"
#include "core/Text.h"

const std::vector<PlayCommandSpec>& PlayCommandSpecs() {
    using K = PlayCommand::Kind;
    using A = PlayCommand::Argument;
    // Built on first use and kept for the life of the program, so pointers to its rows stay valid.
    static const std::vector<PlayCommandSpec> specs = {
        {"reload", K::Reload, A::None},
        {"shoot-self", K::ShootSelf, A::None},
        {"shoot-enemy", K::ShootEnemy, A::None},
        {"focus", K::Focus, A::Name},
        {"buy", K::Buy, A::Name},
        {"use", K::Use, A::Name},
        {"refresh-shop", K::RefreshShop, A::None},
        {"reward-button", K::RewardButton, A::None},
        {"choose-reward", K::ChooseReward, A::RewardSlot},
        {"cancel-reward", K::CancelReward, A::None},
        {"answer-phone", K::AnswerPhone, A::None},
        {"advance", K::Advance, A::None},
        {"wait", K::Wait, A::Seconds},
        {"idle", K::Idle, A::None},
    };
    return specs;
}

const char* ToString(PlayCommand::Kind kind) {
    for (const PlayCommandSpec& spec : PlayCommandSpecs())
        if (spec.kind == kind) return spec.word;
    // Reached only for a kind that has no row in the table.
    return "?";
}

std::string PlayCommand::Text() const {
    std::string text = ToString(kind);
    if (kind == Kind::Wait) text += " " + eng::ToText(seconds);
    if (kind == Kind::ChooseReward) text += " " + std::to_string(slot);
    // The name is shortened to 40 for the message only; the command keeps it whole.
    if (!name.empty()) text += " " + eng::PrintablePrefix(name, 40);
    return text;
}

namespace {

constexpr double MaxWaitSeconds = 1000000.0;

// A word of the script as an error message quotes it: cut short, control bytes escaped.
std::string Shown(const std::string& word) { return eng::PrintablePrefix(word, 40); }

const PlayCommandSpec* FindSpec(const std::string& word) {
    for (const PlayCommandSpec& spec : PlayCommandSpecs())
        if (word == spec.word) return &spec;
    return nullptr;
}

std::string KnownWords() {
    std::string words;
    const auto& specs = PlayCommandSpecs();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // The last word is joined with "or" and the others with commas, as in "a, b or c".
        if (i > 0) words += i + 1 == specs.size() ? " or " : ", ";
        words += specs[i].word;
    }
    return words;
}

// Fills the command's argument from the words after the command word; false with `error` set
// when they do not fit.
bool ReadArgument(const PlayCommandSpec& spec, const std::vector<std::string>& parts, const std::string& where,
                  PlayCommand& command, std::string& error) {
    const std::string word = spec.word;
    switch (spec.argument) {
        case PlayCommand::Argument::None:
            // The first part is the command word itself, so more than one part means there is
            // something extra.
            if (parts.size() > 1) {
                error = where + ": unexpected '" + Shown(parts[1]) + "' after '" + word + "'";
                return false;
            }
            return true;
        case PlayCommand::Argument::Seconds: {
            char* end = nullptr;
            // The end pointer shows where the number stopped: "10s" leaves it at the "s", and a
            // word that is no number leaves it at its start, so both are refused. It stays null
            // when the word is missing, which is why the count is tested first below. Infinity and
            // NaN do parse, and are caught by the finite check.
            const double seconds = parts.size() > 1 ? std::strtod(parts[1].c_str(), &end) : 0.0;
            // Bounded so that it fits the float it becomes (a run is cut after a few hours anyway).
            if (parts.size() < 2 || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > MaxWaitSeconds) {
                error = where + ": '" + word + "' needs a number of seconds from 0 to " + std::to_string(static_cast<int>(MaxWaitSeconds));
                return false;
            }
            if (parts.size() > 2) {
                error = where + ": unexpected '" + Shown(parts[2]) + "' after '" + word + "'";
                return false;
            }
            command.seconds = static_cast<float>(seconds);
            return true;
        }
        case PlayCommand::Argument::RewardSlot: {
            const std::string given = parts.size() > 1 ? parts[1] : "";
            // Exactly one character is accepted, so "10", "02" and "+1" are refused, and
            // subtracting '0' below turns '2' into 2.
            if (given.size() != 1 || given[0] < '1' || given[0] > '3') {
                error = where + ": '" + word + "' needs the number of a reward on the panel: 1, 2 or 3";
                return false;
            }
            if (parts.size() > 2) {
                error = where + ": unexpected '" + Shown(parts[2]) + "' after '" + word + "'";
                return false;
            }
            command.slot = given[0] - '0';
            return true;
        }
        case PlayCommand::Argument::Name:
            if (parts.size() < 2) {
                error = where + ": '" + word + "' needs the name of a thing on the table";
                return false;
            }
            // A shown name may have blanks; the rest of the line is the name.
            for (std::size_t i = 1; i < parts.size(); ++i) command.name += (i > 1 ? " " : "") + parts[i];
            return true;
    }
    // Each listed argument kind returns inside the switch, so this is reached only with a value
    // outside the enumeration.
    return true;
}

}  // namespace

std::optional<std::vector<PlayCommand>> ParsePlayScript(const std::string& text, const std::string& name, std::string& error) {
    std::vector<PlayCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in an
        // editor.
        ++number;
        // Without a '#' the search gives the largest position and the whole line is kept. The cut
        // is made at any '#', even inside a word, so a name cannot contain one.
        const std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::vector<std::string> parts;
        // Splitting at white space also drops the carriage return of a Windows line ending. Runs
        // of blanks inside a name are lost, and the name is put together again with single ones.
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;
        const std::string where = name + ":" + std::to_string(number);
        const PlayCommandSpec* spec = FindSpec(parts[0]);
        if (!spec) {
            error = where + ": unknown command '" + Shown(parts[0]) + "' (expected " + KnownWords() + ")";
            return std::nullopt;
        }
        PlayCommand command{spec->kind, 0.0f, {}, number};
        // One bad line discards the commands already read, so a script is never played in part.
        if (!ReadArgument(*spec, parts, where, command, error)) return std::nullopt;
        commands.push_back(command);
    }
    // A script with only blanks and comments gives an empty list, which differs from the empty
    // optional of a failure.
    return commands;
}
