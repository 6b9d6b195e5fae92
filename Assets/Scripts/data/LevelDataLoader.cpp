/*
 * Turns the JSON text of the level files into config objects, skipping what it cannot use and
 * logging why. The text is checked for nesting depth and parsed; then one read function per record
 * type goes down through sets, combinations and entries, while a Reader shared by all of them
 * checks fields and counts that file's warnings. The bool a read function returns decides whether
 * its record is kept. A config comes back even when nothing could be loaded, and the load
 * functions pass its ownership to the engine. Shell templates must exist before shell sets are
 * read, because entries look them up by name.
 */
#include "data/LevelDataLoader.h"

#include <cstdint>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "data/DataFiles.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Text.h"

namespace {

using Json = nlohmann::json;

// Only consulted when a document failed to parse, for the position and the reason.
class ParseErrorCatcher : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        message = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tagEnd = message.find("] "); message.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos)
            message.erase(0, tagEnd + 2);
        return false;
    }
    std::string message;
};

constexpr std::size_t MaxShown = 40;  // UTF-16 units of a value quoted in a warning

// Writes `value` as compact JSON, but stops soon after `out` holds `limit` bytes: a huge or deeply
// nested value costs no more than a small one. Each level writes a bracket before going deeper, so
// the recursion is as shallow as the limit.
void AppendBounded(const Json& value, std::string& out, std::size_t limit) {
    // A soft bound: a piece already begun is finished and open brackets are still closed on the
    // way back, so `out` may end up somewhat longer than `limit`.
    if (out.size() > limit) return;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // One unit more than will be shown is taken, so that Describe can still tell that the text
        // was cut. The replace handler matters because dump throws on invalid UTF-8 by default.
        const std::string_view shown = eng::Utf16Prefix(text, MaxShown + 1);
        out += Json(std::string(shown)).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (shown.size() < text.size()) out.pop_back();  // no closing quote: the text goes on
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    // The size is tested before each element, so a long list of single digits, two bytes each with
    // the comma, stops after about 80 of them.
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        if (object) out += Json(std::string(eng::Utf16Prefix(it.key(), MaxShown + 1))).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        AppendBounded(*it, out, limit);
    }
    out += object ? '}' : ']';
}

// A string of 50 letters arrives from AppendBounded as a quote and 41 letters, 42 units in all;
// the cut at 40 leaves the quote and 39 letters, followed by "...".
std::string Describe(const Json& value) {
    std::string text;
    AppendBounded(value, text, 4 * MaxShown);  // 160 bytes are always more than 40 UTF-16 units
    // JSON lets DEL stand unescaped in a string; a log line should not.
    for (std::size_t at = text.find('\x7f'); at != std::string::npos; at = text.find('\x7f', at))
        text.replace(at, 1, "\\u007f");
    const std::string_view shown = eng::Utf16Prefix(text, MaxShown);
    return shown.size() < text.size() ? std::string(shown) + "..." : text;
}

// A name from the file, cut and escaped for the log.
std::string Shown(std::string_view text) { return eng::PrintablePrefix(text, MaxShown); }

// Far beyond any run; keeps the level arithmetic of a run away from the int limits.
constexpr int MaxLevel = 1000;

// Lists and objects nested deeper than this are refused before parsing; the level data needs 7.
constexpr int MaxNesting = 32;

// Where the nesting first goes past MaxNesting, or npos. Brackets inside strings do not count.
std::size_t FindTooDeepNesting(std::string_view text) {
    // Both bracket kinds share one counter, and whether they match is left to the parser. With
    // MaxNesting at 32, the index returned is that of the 33rd bracket open at the same time.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is jumped over, so an escaped quote does not end the
            // string and let brackets later in it be counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return eng::Format("line {0}, column {1}", line, column);
}

std::string Quoted(const char* key) { return std::string("'") + key + "'"; }

// Walks one file's document, warning about each problem once, with the path of the record.
class Reader {
public:
    // The name is held by reference, so the string passed in must outlive the Reader.
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}
    // The problems past the first few are only counted.
    ~Reader() {
        // After 25 warnings, 20 have been logged in full and this line reports 5 more.
        if (warnings_ > MaxWarnings)
            eng::Log::Warning(eng::Format("Level data file '{0}': {1} more problems like these are not shown.", fileName_,
                                          warnings_ - MaxWarnings));
    }

    void Warn(const std::string& path, const std::string& problem, const char* consequence) const {
        if (++warnings_ > MaxWarnings) return;
        eng::Log::Warning(eng::Format("Level data file '{0}', {1}: {2}; {3}.", fileName_, path, problem, consequence));
    }

    // The list `listName` of the top-level object, or null (warned).
    const Json* OpenList(std::string_view text, const char* listName, Json& document) const {
        // Depth comes first, so deeper text does not reach the parser. This warning and the one
        // for broken JSON go straight to the log and do not count towards MaxWarnings.
        if (const std::size_t tooDeep = FindTooDeepNesting(text); tooDeep != std::string_view::npos) {
            eng::Log::Warning(eng::Format("Level data file '{0}' nests lists and objects more than {1} deep ({2}); nothing is loaded from it.",
                                          fileName_, MaxNesting, LineAndColumn(text, tooDeep)));
            return nullptr;
        }
        // With exceptions off, broken text yields a discarded value that carries no reason, hence
        // the second pass through the catcher below.
        document = Json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            ParseErrorCatcher catcher;
            Json::sax_parse(text, &catcher);
            eng::Log::Warning(eng::Format("Level data file '{0}' is not valid JSON ({1}); nothing is loaded from it.", fileName_,
                                          eng::PrintablePrefix(catcher.message, 160)));
            return nullptr;
        }
        if (!ExpectObject(document, "top level", "nothing is loaded from it")) return nullptr;
        WarnUnknownFields(document, "top level", {listName});
        auto list = document.find(listName);
        if (list == document.end()) {
            Warn("top level", Quoted(listName) + " is missing", "nothing is loaded from it");
            return nullptr;
        }
        if (!list->is_array()) {
            Warn("top level", Quoted(listName) + " must be a list, found " + Describe(*list), "nothing is loaded from it");
            return nullptr;
        }
        // Points into `document`, so the caller has to keep that object alive and unchanged while
        // it reads the list.
        return &*list;
    }

    bool ExpectObject(const Json& value, const std::string& path, const char* consequence) const {
        if (value.is_object()) return true;
        Warn(path, "must be an object, found " + Describe(value), consequence);
        return false;
    }

    // The record is still read. The warning brings out a misspelt optional field, whose default
    // would otherwise be used silently.
    void WarnUnknownFields(const Json& record, const std::string& path, std::initializer_list<const char*> known) const {
        for (auto it = record.begin(); it != record.end(); ++it) {
            bool isKnown = false;
            for (const char* name : known) isKnown = isKnown || it.key() == name;
            if (!isKnown) Warn(path, "unknown field '" + Shown(it.key()) + "'", "it is ignored");
        }
    }

    // Optional whole number: `value` keeps its default when the field is absent; false (warned)
    // when the field is of another type or outside minimum..maximum.
    bool ReadInt(const Json& record, const char* key, const std::string& path, int minimum, int maximum, const char* consequence,
                 int& value, bool required = false) const {
        auto field = record.find(key);
        if (field == record.end()) {
            if (required) Warn(path, Quoted(key) + " is missing", consequence);
            return !required;
        }
        // A field that is present but null is not absent; it is refused here, as are 3.0 and
        // integers too large for 64 bits, which the library parses as floating point.
        if (!field->is_number_integer()) {
            Warn(path, Quoted(key) + " must be a whole number, found " + Describe(*field), consequence);
            return false;
        }
        // The library stores a parsed number without a minus sign as unsigned, so it is compared
        // that way: 18446744073709551615 read as signed would become -1 and pass this test. The
        // cast needs `maximum` to be zero or more.
        const bool tooBig = field->is_number_unsigned() ? field->get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)
                                                        : field->get<std::int64_t>() > maximum;
        if (tooBig) {
            Warn(path, Quoted(key) + eng::Format(" must be at most {0}, found ", maximum) + Describe(*field), consequence);
            return false;
        }
        if (field->get<std::int64_t>() < minimum) {  // fits now: at most `maximum`
            const std::string rule = minimum == 0 ? " must not be negative" : eng::Format(" must be {0} or more", minimum);
            Warn(path, Quoted(key) + rule + ", found " + Describe(*field), consequence);
            return false;
        }
        // Written only after all the tests, so a refusal leaves the caller's value as it was.
        value = field->get<int>();
        return true;
    }

    // Optional text, like ReadInt.
    bool ReadText(const Json& record, const char* key, const std::string& path, const char* consequence, std::string& value,
                  bool required = false) const {
        auto field = record.find(key);
        if (field == record.end()) {
            if (required) Warn(path, Quoted(key) + " is missing", consequence);
            return !required;
        }
        if (!field->is_string()) {
            Warn(path, Quoted(key) + " must be a text, found " + Describe(*field), consequence);
            return false;
        }
        value = field->get<std::string>();
        return true;
    }

    // Optional list: null when absent; false (warned) when of another type.
    bool ReadList(const Json& record, const char* key, const std::string& path, const char* consequence, const Json*& list) const {
        list = nullptr;
        auto field = record.find(key);
        if (field == record.end()) return true;
        if (!field->is_array()) {
            Warn(path, Quoted(key) + " must be a list, found " + Describe(*field), consequence);
            return false;
        }
        list = &*field;
        return true;
    }

private:
    static constexpr int MaxWarnings = 20;
    const std::string& fileName_;
    mutable int warnings_ = 0;
};

// An empty path stands for the top level and adds no dot. Nested calls build paths such as
// levelBulletCombinations[0].bulletCombinations[2].bulletEntries[1], with indexes from 0.
std::string Indexed(const std::string& path, const char* list, std::size_t index) {
    return path + (path.empty() ? "" : ".") + list + "[" + std::to_string(index) + "]";
}

// Reads every element of `list` with `read`, keeping the records it accepts.
template <class Record, class ReadRecord>
void ReadEach(const Reader& reader, const Json& list, const std::string& path, const char* listName, ReadRecord read,
              std::vector<Record>& records) {
    // Each record starts as a fresh default object, which supplies the values of absent optional
    // fields; a refused one is dropped with whatever was already filled in. The index is the place
    // in the file, so skipped records do not shift the paths in later warnings.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Record record;
        if (read(reader, list[i], Indexed(path, listName, i), record)) records.push_back(std::move(record));
    }
}

// The match against ToString is exact, including upper and lower case. The loop relies on Electric
// being the last kind and on the values running from 0 without gaps; a kind added after it would
// be refused until this bound is moved.
bool TryParseShellKind(const std::string& name, ShotGunShellKind& kind) {
    for (int value = 0; value <= static_cast<int>(ShotGunShellKind::Electric); ++value) {
        if (name == ToString(static_cast<ShotGunShellKind>(value))) {
            kind = static_cast<ShotGunShellKind>(value);
            return true;
        }
    }
    return false;
}

bool ReadBulletEntry(const Reader& reader, const Json& record, const std::string& path, BulletSpawnEntry& entry) {
    constexpr const char* skipped = "the entry is skipped";
    if (!reader.ExpectObject(record, path, skipped)) return false;
    reader.WarnUnknownFields(record, path, {"bulletTemplate", "shellKind", "count"});
    std::string templateName;
    // Starting from the default kind's name lets an absent "shellKind" go through the same parse
    // below as a written one.
    std::string kindName = ToString(entry.shellKind);
    if (!reader.ReadText(record, "bulletTemplate", path, skipped, templateName, true)) return false;
    if (!reader.ReadText(record, "shellKind", path, skipped, kindName)) return false;
    if (!reader.ReadInt(record, "count", path, 0, BulletSpawnCombination::MaxShellCount, skipped, entry.count)) return false;
    // The shell templates must have been created by now, or the entry is refused as naming an
    // unknown one.
    entry.bulletTemplate = eng::FindTemplate(templateName);
    if (!entry.bulletTemplate) {
        reader.Warn(path, "unknown shell template \"" + Shown(templateName) + "\"", skipped);
        return false;
    }
    if (!TryParseShellKind(kindName, entry.shellKind)) {
        reader.Warn(path, "unknown shell kind \"" + Shown(kindName) + "\" (expected Live, Blank, EmpoweredLive, Healing or Electric)",
                    skipped);
        return false;
    }
    return true;
}

bool ReadCombination(const Reader& reader, const Json& record, const std::string& path, BulletSpawnCombination& combination) {
    constexpr const char* skipped = "the combination is skipped";
    if (!reader.ExpectObject(record, path, skipped)) return false;
    reader.WarnUnknownFields(record, path, {"name", "bulletEntries"});
    const Json* entries = nullptr;
    if (!reader.ReadText(record, "name", path, skipped, combination.name)) return false;
    if (!reader.ReadList(record, "bulletEntries", path, skipped, entries)) return false;
    // A combination without a list is kept, with no entries.
    if (!entries) return true;
    // The entries together must still fit one box and one gun.
    int total = 0;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const std::string entryPath = Indexed(path, "bulletEntries", i);
        BulletSpawnEntry entry;
        if (!ReadBulletEntry(reader, (*entries)[i], entryPath, entry)) continue;
        // `total` counts kept entries only and so stays within the maximum. Were the maximum 8,
        // counts of 5, 4 and 3 would keep the first and the last: 4 is more than the 3 places
        // left, while 3 just fits.
        if (entry.count > BulletSpawnCombination::MaxShellCount - total) {
            reader.Warn(entryPath, eng::Format("'count' {0} brings the combination to {1} shells, more than the {2} a box holds",
                                               entry.count, total + entry.count, BulletSpawnCombination::MaxShellCount),
                        "the entry is skipped");
            continue;
        }
        total += entry.count;
        combination.bulletEntries.push_back(std::move(entry));
    }
    return true;
}

bool ReadCombinationSet(const Reader& reader, const Json& record, const std::string& path, LevelBulletSpawnCombinationSet& set) {
    constexpr const char* skipped = "the set is skipped";
    if (!reader.ExpectObject(record, path, skipped)) return false;
    reader.WarnUnknownFields(record, path, {"level", "bulletCombinations"});
    const Json* combinations = nullptr;
    // Required, since a set is looked up by its level; numbering starts at 1, so 0 is refused. Two
    // sets with the same level are both kept here.
    if (!reader.ReadInt(record, "level", path, 1, MaxLevel, skipped, set.level, true)) return false;
    if (!reader.ReadList(record, "bulletCombinations", path, skipped, combinations)) return false;
    // Bad combinations are dropped one by one; the set itself stays, even if none is left.
    if (combinations) ReadEach(reader, *combinations, path, "bulletCombinations", ReadCombination, set.bulletCombinations);
    return true;
}

bool ReadRewardEntry(const Reader& reader, const Json& record, const std::string& path, LevelRewardEntry& entry) {
    constexpr const char* skipped = "the entry is skipped";
    if (!reader.ExpectObject(record, path, skipped)) return false;
    reader.WarnUnknownFields(record, path, {"level", "goldReward"});
    // When the level is refused the reward is not looked at, so the two values give at most one
    // warning. An absent "goldReward" leaves the default.
    return reader.ReadInt(record, "level", path, 1, MaxLevel, skipped, entry.level, true) &&
           reader.ReadInt(record, "goldReward", path, 0, LevelRewardEntry::MaxGoldReward, skipped, entry.goldReward);
}

bool ReadFile(const std::string& fileName, std::string& text) {
    std::string reason;
    if (DataFiles::TryRead(fileName, text, &reason)) return true;
    eng::Log::Warning(eng::Format("Level data file '{0}' cannot be read from \"{1}\" ({2}); nothing is loaded from it.", fileName,
                                  DataFiles::PathOf(fileName), reason));
    return false;
}

}  // namespace

std::unique_ptr<LevelBulletSpawnConfig> LevelDataLoader::ParseBulletSpawnConfig(std::string_view json, const std::string& fileName) {
    auto config = std::make_unique<LevelBulletSpawnConfig>(fileName);
    // Destroyed on return, so its count of unshown warnings is logged after the last problem found
    // in the list.
    const Reader reader(fileName);
    Json document;
    if (const Json* sets = reader.OpenList(json, "levelBulletCombinations", document))
        ReadEach(reader, *sets, "", "levelBulletCombinations", ReadCombinationSet, config->levelBulletCombinations);
    return config;
}

std::unique_ptr<LevelRewardConfig> LevelDataLoader::ParseRewardConfig(std::string_view json, const std::string& fileName) {
    auto config = std::make_unique<LevelRewardConfig>(fileName);
    const Reader reader(fileName);
    Json document;
    if (const Json* rewards = reader.OpenList(json, "levelRewards", document))
        ReadEach(reader, *rewards, "", "levelRewards", ReadRewardEntry, config->levelRewards);
    return config;
}

// The engine owns the result, so the caller must not delete it. An unreadable file gives a config
// without sets, which LevelDataCheck then reports as holding no shell sets.
LevelBulletSpawnConfig* LevelDataLoader::LoadBulletSpawnConfig(const std::string& fileName) {
    std::string text;
    auto config = ReadFile(fileName, text) ? ParseBulletSpawnConfig(text, fileName) : std::make_unique<LevelBulletSpawnConfig>(fileName);
    return eng::Engine::Current().Adopt(std::move(config));
}

// Apart from the log, an unreadable file looks to the caller like one with an empty reward list.
LevelRewardConfig* LevelDataLoader::LoadRewardConfig(const std::string& fileName) {
    std::string text;
    auto config = ReadFile(fileName, text) ? ParseRewardConfig(text, fileName) : std::make_unique<LevelRewardConfig>(fileName);
    return eng::Engine::Current().Adopt(std::move(config));
}
