/*
 * Turns the text of a store into two maps and back. Parse() tames huge numbers, then lets the JSON
 * library drive StoreReader, whose handlers track their position through depth, skipDepth, section
 * and the last keys seen. A handler that returns false ends the parse and refuses the whole file,
 * while Skip() drops a single entry and lets the parse go on. The header is checked only after the
 * last event, because keys may come in any order and Serialize() itself writes the version last.
 */
#include "engine/prefs/StoreFormat.h"

#include "engine/prefs/JsonText.h"

#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::json;

enum class Section { NONE, INTS, STRINGS };

// Reads the file as SAX events straight into the maps: no tree of hostile data is built,
// and the depth limit stops runaway nesting before it costs memory.
class StoreReader final : public nlohmann::json_sax<Json> {
public:
    StoreParseResult result;

    bool null() override { return OnOther("null"); }
    bool boolean(bool) override { return OnOther("a boolean"); }
    // The library reports negative integers here and the others through number_unsigned.
    bool number_integer(number_integer_t value) override { return OnInteger(FitInt(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        // Compared before the cast, which would otherwise turn 4294967297 into 1.
        return OnInteger(value <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max())
                             ? std::optional<int>(static_cast<int>(value))
                             : std::nullopt);
    }
    bool number_float(number_float_t, const string_t&) override { return OnOther("a fractional number"); }
    bool string(string_t& value) override { return OnString(value); }
    bool binary(binary_t&) override { return OnOther("binary data"); }
    bool start_object(std::size_t) override { return StartContainer(true); }
    bool start_array(std::size_t) override { return StartContainer(false); }
    bool end_object() override { return EndContainer(); }
    bool end_array() override { return EndContainer(); }
    bool key(string_t& name) override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return Fail(ex.what());
    }

    // A file without a version leaves the optional empty, which compares unequal to VERSION, so it
    // is refused too.
    bool CheckHeader() {
        if (!formatOk) return Fail(std::string("format marker is not \"") + StoreFormat::FORMAT_MARKER + "\"");
        if (version != StoreFormat::VERSION) return Fail("unsupported version");
        return true;
    }

private:
    int depth = 0;      // containers open around the next event
    int skipDepth = 0;  // > 0 while inside a value that is being skipped
    Section section = Section::NONE;
    std::string rootKey;
    std::string entryKey;
    bool formatOk = false;
    std::optional<int> version;

    static std::optional<int> FitInt(number_integer_t value) {
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }

    // Keeps the first reason, and returns false so that a handler can pass the result straight on
    // to stop the parser.
    bool Fail(std::string why) {
        if (result.error.empty()) result.error = std::move(why);
        return false;
    }

    // Reached only inside an open section, so anything but INTS means STRINGS here. Counting goes
    // on after the list is full, which bounds the log however many entries are bad.
    void Skip(const std::string& why) {
        result.skipped++;
        if (result.warnings.size() < StoreFormat::MAX_WARNINGS) {
            const char* kind = section == Section::INTS ? "int" : "string";
            result.warnings.push_back(std::string(kind) + " entry \"" + entryKey + "\" skipped: " + why);
        }
    }

    // A key holds one value, so a name already used by the other section is skipped.
    bool TakenByOtherSection() const {
        return section == Section::INTS ? result.strings.count(entryKey) > 0 : result.ints.count(entryKey) > 0;
    }

    bool StartContainer(bool isObject);
    bool EndContainer();
    bool OnRootValue(const char* what);
    bool OnInteger(std::optional<int> value);
    bool OnString(string_t& value);
    bool OnOther(const char* what);
};

bool StoreReader::key(string_t& name) {
    if (skipDepth > 0) return true;
    if (depth == 1)
        rootKey = name;
    else
        entryKey = name;
    return true;
}

// In {"ints":{"a":[[1]]}} the root makes depth 1 and "ints" makes it 2 and opens the section. The
// outer array makes it 3 and starts a skip with skipDepth 1; the inner one raises the two to 4 and
// 2. Both closings bring skipDepth back to 0 at depth 2, where the next entry is read normally.
bool StoreReader::StartContainer(bool isObject) {
    // Tested before the skip branch, so skipped values are bound by the limit as well: the 33rd
    // open container fails.
    if (++depth > StoreFormat::MAX_DEPTH) return Fail("nested too deeply");
    if (skipDepth > 0) {
        skipDepth++;
        return true;
    }
    if (depth == 1) return isObject || Fail("top level is not an object");
    if (depth == 2) {
        bool isSection = rootKey == "ints" || rootKey == "strings";
        if (isSection && !isObject) return Fail("\"" + rootKey + "\" is not an object");
        // Skipping these two as unknown entries would end in the vaguer messages of CheckHeader().
        if (!isSection && (rootKey == "format" || rootKey == "version"))
            return Fail("\"" + rootKey + "\" has the wrong type");
        if (isSection)
            section = rootKey == "ints" ? Section::INTS : Section::STRINGS;
        else
            skipDepth = 1;  // an unknown top-level entry, perhaps from a newer build
        return true;
    }
    Skip(isObject ? "holds an object" : "holds an array");
    skipDepth = 1;
    return true;
}

bool StoreReader::EndContainer() {
    depth--;
    if (skipDepth > 0)
        skipDepth--;
    else if (depth == 1)
        section = Section::NONE;
    return true;
}

// Plain values under unknown names pass without a warning. A format or version of the wrong plain
// type passes too, but sets nothing, so CheckHeader() refuses the file unless a valid one is also
// present.
bool StoreReader::OnRootValue(const char* what) {
    if (rootKey == "ints" || rootKey == "strings") return Fail("\"" + rootKey + "\" is " + what + ", not an object");
    return true;
}

// Within the section the last int under a repeated key wins. Between sections the first one wins:
// once "a" is read as a string, a later int "a" is skipped.
bool StoreReader::OnInteger(std::optional<int> value) {
    if (skipDepth > 0) return true;
    if (depth == 0) return Fail("top level is a number, not an object");
    if (depth == 1) {
        // A version that does not fit an int becomes -1, which differs from VERSION and is
        // refused.
        if (rootKey == "version") version = value.value_or(-1);
        return OnRootValue("a number");
    }
    if (section != Section::INTS)
        Skip("holds a number");
    else if (!value)
        Skip("is outside the 32-bit range");
    else if (TakenByOtherSection())
        Skip("the key already holds a string");
    else
        result.ints[entryKey] = *value;
    return true;
}

// The library allows a handler to take over the string it passes, so the value is moved rather
// than copied.
bool StoreReader::OnString(string_t& value) {
    if (skipDepth > 0) return true;
    if (depth == 0) return Fail("top level is a string, not an object");
    if (depth == 1) {
        if (rootKey == "format") formatOk = value == StoreFormat::FORMAT_MARKER;
        return OnRootValue("a string");
    }
    if (section != Section::STRINGS)
        Skip("holds a string");
    else if (TakenByOtherSection())
        Skip("the key already holds an int");
    else
        result.strings[entryKey] = std::move(value);
    return true;
}

bool StoreReader::OnOther(const char* what) {
    if (skipDepth > 0) return true;
    if (depth == 0) return Fail(std::string("top level is ") + what + ", not an object");
    if (depth == 1) return OnRootValue(what);
    Skip(std::string("holds ") + what);
    return true;
}

// Parser messages quote the input; keep them short and printable for the log.
std::string Printable(const std::string& text) {
    constexpr size_t MAX_LENGTH = 200;
    std::string out;
    // Bytes from 0x80 up fail this test whether char is signed or not, so a two-byte UTF-8 letter
    // prints as two question marks.
    for (char c : text.substr(0, MAX_LENGTH)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > MAX_LENGTH) out += "...";
    return out;
}

}  // namespace

StoreParseResult StoreFormat::Parse(std::string_view text) {
    StoreReader reader;
    try {
        // One entry of 1e400 is skipped as a fraction instead of refusing the whole file.
        const std::string tamed = JsonText::TameHugeNumbers(text);
        if (Json::sax_parse(tamed, &reader) && reader.CheckHeader()) reader.result.ok = true;
    } catch (const std::exception& ex) {
        reader.result.error = ex.what();
    }
    if (!reader.result.ok) {
        reader.result.error = reader.result.error.empty() ? "unreadable" : Printable(reader.result.error);
        // Entries read before the failure are dropped, so a refused file does not yield half a
        // store.
        reader.result.ints.clear();
        reader.result.strings.clear();
    }
    // A member of a local variable is not moved on return by itself; without std::move both maps
    // would be copied.
    return std::move(reader.result);
}

std::string StoreFormat::Serialize(const std::map<std::string, int>& ints,
                                   const std::map<std::string, std::string>& strings) {
    Json root = Json::object();
    root["format"] = FORMAT_MARKER;
    root["version"] = VERSION;
    // An empty map must still be written as an object. An entry left untouched would come out as
    // null, which Parse() refuses.
    Json& intsJson = root["ints"] = Json::object();
    for (const auto& [key, value] : ints) intsJson[key] = value;
    Json& stringsJson = root["strings"] = Json::object();
    for (const auto& [key, value] : strings) stringsJson[key] = value;
    // The -1 keeps everything on one line, and false writes non-ASCII text as UTF-8 instead of
    // escaping it.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
