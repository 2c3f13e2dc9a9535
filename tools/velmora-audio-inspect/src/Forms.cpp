#include "Forms.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <type_traits>
#include <unordered_set>

namespace inspect {

namespace {

using Address = DeviceAddress::Address;
using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::V7_0::FrequencyResponsePoint;
using velmora::hardware::audio::V7_0::MicrophoneCoordinate;

constexpr size_t kMacSize = 6;
// Six pairs of digits and five colons: 3 * 6 - 1 = 17 characters, without the closing null.
constexpr size_t kMacTextSize = 3 * kMacSize - 1;  // "XX:XX:XX:XX:XX:XX"

// Builds the tree of a JSON text as the parser reads it, in time linear in the text: each
// member is appended (the order-keeping map would search its keys for each), and a key that
// an object holds twice is refused by a set of the keys so far (the parser would take it
// silently, the last value winning). The elements of the list that a ListReader names are
// handed to it one by one and not kept.
// The form that reads what a JSON text cannot hold, for the parse error that such a value
// gives: a raw byte that is not UTF-8, or a bare NaN or Infinity, as other programs write
// them. "" for other errors.
std::string formHint(const std::string& message, const std::string& lastToken) {
    if (message.find("ill-formed UTF-8 byte") != std::string::npos) {
        return "; a text that is not UTF-8 is {\"hex\": \"BYTES\"}, its bytes in hexadecimal";
    }
    // The word that failed, after the last separator, its sign left out: "NaN", "-Infinity", "nan".
    const size_t start = lastToken.find_last_of(":,[ \t\r\n");
    std::string word = lastToken.substr(start == std::string::npos ? 0 : start + 1);
    if (!word.empty() && word[0] == '-') word.erase(0, 1);
    const bool nonFinite = !word.empty() && (std::strchr("NIi", word[0]) != nullptr ||
                                             (word[0] == 'n' && (word.size() < 2 || word[1] != 'u')));
    return nonFinite ? "; a float that is not finite is a string: \"inf\", \"-inf\", \"nan\", \"-nan\" or "
                       "\"nan(0xBITS)\""
                     : "";
}

class TreeBuilder : public nlohmann::json_sax<Json> {
  public:
    TreeBuilder(Json* root, const ListReader* list) : root_(root), list_(list) {}

    bool null() override { return scalar(Json(nullptr)); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return scalar(Json(value)); }
    bool string(string_t& value) override { return scalar(Json(std::move(value))); }
    bool binary(binary_t& value) override { return scalar(Json(std::move(value))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& key) override {
        Frame& object = frames_.back();
        if (!object.keys.insert(key).second) {
            throw Fault("duplicate key \"" + key + "\"", frames_.size() == 1 ? std::string("the input") : path());
        }
        // The list's object has no other member: refused here, before a long tree is built.
        if (list_ != nullptr && list_->key != nullptr && frames_.size() == 1 && key != list_->key) {
            throw Fault("is not a field here", key);
        }
        object.key = key;
        return true;
    }
    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception& fault) override {
        // A parse error, or a number too large for a float. "[json.exception.parse_error.101]
        // parse error at ...": the bracketed id is noise here.
        std::string message = fault.what();
        const size_t end = message.find("] ");
        if (!message.empty() && message[0] == '[' && end != std::string::npos) message.erase(0, end + 2);
        throw Fault("bad JSON: " + message + formHint(message, lastToken));
    }

  private:
    struct Frame {
        Json* value;                           // the object or array being filled
        bool isList;                           // the list whose elements go to the ListReader
        std::unordered_set<std::string> keys;  // an object's keys so far
        std::string key;                       // an object's current key
        size_t index = 0;                      // an array's elements so far
    };

    // Where a value that begins goes: the root, a member, the next element or, in the list,
    // the element being read.
    Json* place(Json&& value) {
        if (frames_.empty()) return &(*root_ = std::move(value));
        Frame& parent = frames_.back();
        if (parent.value->is_object()) {
            auto& members = static_cast<Json::object_t::Container&>(parent.value->get_ref<Json::object_t&>());
            return &members.emplace_back(parent.key, std::move(value)).second;
        }
        ++parent.index;
        if (parent.isList) return &(element_ = std::move(value));
        return &parent.value->get_ref<Json::array_t&>().emplace_back(std::move(value));
    }
    bool scalar(Json&& value) {
        place(std::move(value));
        return handOver();
    }
    bool open(Json&& container) {
        Json* value = place(std::move(container));
        frames_.push_back(Frame{value, isList(*value), {}, {}, 0});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return handOver();
    }
    // The list is the top-level array, or the top-level object's member that the reader names.
    bool isList(const Json& value) const {
        if (list_ == nullptr || !value.is_array()) return false;
        if (list_->key == nullptr) return frames_.empty();
        return frames_.size() == 1 && frames_[0].value->is_object() && frames_[0].key == list_->key;
    }
    // A whole element of the list goes to the reader.
    bool handOver() {
        if (!frames_.empty() && frames_.back().isList) {
            list_->read(element_, frames_.back().index - 1);
            element_ = Json();
        }
        return true;
    }
    // The path of the innermost object, as the readers write paths.
    std::string path() const {
        std::string result;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.value->is_object()) {
                result += (result.empty() ? "" : ".") + frame.key;
            } else {
                result += "[" + std::to_string(frame.index - 1) + "]";
            }
        }
        return result;
    }

    Json* root_;
    const ListReader* list_;
    std::vector<Frame> frames_;
    Json element_;
};

std::string item(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

Json text(const vesk_string& value) {
    return textJson(static_cast<std::string>(value));
}

// For a fixed-size legacy text field. The text ends at the first null byte, so bytes behind it do
// not show in the JSON.
Json fieldJson(const char* field, size_t size) {
    return textJson(fieldText(field, size));
}

std::string macText(const std::array<uint8_t, kMacSize>& mac) {
    // One byte more than the text for the null that snprintf writes. Each byte prints as exactly
    // two digits, so the text fills the buffer.
    char buffer[kMacTextSize + 1];
    std::snprintf(buffer, sizeof(buffer), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return buffer;
}

// Takes exactly the form that macText writes, with digits of either case. On failure `mac` may
// already hold the leading bytes, so the caller must not use it then.
bool parseMac(const std::string& value, std::array<uint8_t, kMacSize>* mac) {
    // The fixed length keeps the offsets below in range: pair i starts at 3 * i, so the last one
    // takes characters 15 and 16.
    if (value.size() != kMacTextSize) return false;
    for (size_t i = 0; i < kMacSize; ++i) {
        const char* first = value.data() + 3 * i;
        // The last pair has no colon after it.
        if (i + 1 < kMacSize && first[2] != ':') return false;
        // Both characters are checked first because from_chars stops quietly at a bad one: "0G"
        // would read as 0. The casts are needed because isxdigit is undefined for negative char
        // values.
        if (!std::isxdigit(static_cast<unsigned char>(first[0])) ||
            !std::isxdigit(static_cast<unsigned char>(first[1]))) {
            return false;
        }
        std::from_chars(first, first + 2, (*mac)[i], 16);
    }
    return true;
}

// A JSON array read element by element into a vesk_vec.
template <typename T, typename ReadOne>
void readList(const Json* value, const std::string& path, Reader* reader, vesk_vec<T>* list, ReadOne readOne) {
    if (value == nullptr) return;
    if (!value->is_array()) return reader->fail(path, "expected an array, got " + std::string(value->type_name()));
    list->resize(value->size());
    for (size_t i = 0; i < value->size(); ++i) readOne((*value)[i], item(path, i), &(*list)[i]);
}

// A JSON array of at most `size` legacy values; the entries past it keep their values.
template <typename T>
void readArray(const Json* value, const std::string& path, Reader* reader, T* array, size_t size) {
    if (value == nullptr) return;
    if (!value->is_array()) return reader->fail(path, "expected an array, got " + std::string(value->type_name()));
    if (value->size() > size) {
        return reader->fail(
                path, "holds " + std::to_string(value->size()) + " entries; the field holds " + std::to_string(size));
    }
    for (size_t i = 0; i < value->size(); ++i) reader->read(&(*value)[i], item(path, i), &array[i]);
}

}  // namespace

Json parseJson(const std::string& text, const ListReader* list) {
    Json root;
    TreeBuilder builder(&root, list);
    Json::sax_parse(text, &builder);
    return root;
}

// Indents by two spaces, writes characters outside ASCII as they are and ends with a newline.
std::string printJson(const Json& value) {
    // Every text is UTF-8 by textJson(), so nothing is replaced.
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Accepts decimal, or hexadecimal after 0x or 0X, and the whole text must be used: "0x1F" gives
// 31, while "12ab", "-1", " 1" and "4294967296" are refused. `value` may have been written even
// when the result is false, as 12 is for "12ab".
bool parseNumber(const std::string& text, uint32_t* value) {
    // The prefix counts only with something behind it. "0x" alone is read as decimal, stops at the
    // x and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    const auto [end, fault] = std::from_chars(first, last, *value, hex ? 16 : 10);
    return first != last && fault == std::errc() && end == last;
}

std::string hex(uint32_t value) {
    // The longest text, "0xFFFFFFFF", takes 11 bytes with its null. Smaller values print without
    // leading zeros.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%" PRIX32, value);
    return buffer;
}

// Gives the length, 1 to 4, of the well-formed UTF-8 sequence that starts at `at`, or 0 if the
// bytes there are malformed or cut short. `at` must be below the size of the text.
size_t utf8Sequence(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // The well-formed sequences of Unicode: the lead byte gives the length and the range of
    // the second byte (no overlong forms, no surrogates, nothing past U+10FFFF).
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        size_t length;
    };
    // The lead ranges do not overlap, so the first matching row decides. E2 82 AC matches the
    // third row and gives 3; ED A0 80, a surrogate, fails on its second byte. Leads 80 to C1 and
    // F5 to FF are in no row and give 0.
    static constexpr Form kForms[] = {{0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
                                      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
                                      {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
                                      {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4}};
    for (const Form& form : kForms) {
        if (lead < form.leadLow || lead > form.leadHigh) continue;
        // Must come before the reads below, or a sequence cut off at the end of the text would be
        // read past it.
        if (text.size() - at < form.length) return 0;
        if (byte(at + 1) < form.secondLow || byte(at + 1) > form.secondHigh) return 0;
        // The row limits only the second byte; the later ones can be any continuation byte.
        for (size_t i = 2; i < form.length; ++i) {
            if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
        }
        return form.length;
    }
    return 0;
}

namespace {

// The single key of the object that stands for a text that is not UTF-8. textJson writes it and
// Reader::read takes it back.
constexpr const char* kHexKey = "hex";
// The single-precision NaN with only the quiet bit set in its fraction. Other NaNs are printed
// with their bits.
constexpr uint32_t kQuietNan = 0x7FC00000;
constexpr uint32_t kSignBit = 0x80000000;

bool isUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Sequence(text, at);
        // A length of 0 must end the loop, since `at` would no longer advance.
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Copies the bytes and does no arithmetic, so the payload and sign of a NaN come through.
uint32_t bitsOf(const float& value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The texts of the floats that JSON has no number for, with their bits.
constexpr std::pair<const char*, uint32_t> kNonFinite[] = {
        {"inf", 0x7F800000}, {"-inf", 0xFF800000}, {"nan", kQuietNan}, {"-nan", kQuietNan | kSignBit}};

constexpr const char* kNanPrefix = "nan(";

// Reads the texts that floatJson writes for values that are not finite: the four names, then
// nan(BITS). `bits` may be changed even when the result is false.
bool nonFiniteFromText(const std::string& text, uint32_t* bits) {
    for (const auto& [name, value] : kNonFinite) {
        if (text == name) {
            *bits = value;
            return true;
        }
    }
    const size_t prefix = std::strlen(kNanPrefix);
    // Needs at least one character between the parentheses: "nan()" has 5 characters, which is
    // prefix + 1, and is refused.
    if (text.size() <= prefix + 1 || text.compare(0, prefix, kNanPrefix) != 0 || text.back() != ')') return false;
    float value = 0.0f;
    if (!parseNumber(text.substr(prefix, text.size() - prefix - 1), bits)) return false;
    std::memcpy(&value, bits, sizeof(value));
    // The bits must really be a NaN: "nan(0x7FC00001)" passes, but "nan(0x3F800000)" is 1.0 and is
    // refused.
    return std::isnan(value);
}

}  // namespace

Json floatJson(const float& value) {
    if (std::isfinite(value)) return value;
    const uint32_t bits = bitsOf(value);
    for (const auto& [name, named] : kNonFinite) {
        // Compares bits because a NaN never equals itself, and so that -nan stays apart from nan.
        if (bits == named) return name;
    }
    // A NaN with other bits, for example nan(0x7FC00001), which nonFiniteFromText reads back to
    // the same bits.
    return kNanPrefix + hex(bits) + ")";
}

// One malformed sequence turns the whole text into digits, not just the bad bytes: 41 FF becomes
// {"hex": "41FF"}.
Json textJson(const std::string& text) {
    if (isUtf8(text)) return text;
    std::string digits;
    for (const char c : text) {
        char pair[3];
        // Without the cast a negative char would widen to something like FFFFFF80, and the
        // three-byte buffer would keep only "FF".
        std::snprintf(pair, sizeof(pair), "%02X", static_cast<unsigned char>(c));
        digits += pair;
    }
    return {{kHexKey, digits}};
}

// For legacy masks and device types. The result is a JSON string, which readBits accepts besides a
// plain number.
Json bitsJson(uint32_t value) {
    return hex(value);
}

void Reader::fail(const std::string& path, const std::string& what) {
    throw Fault(what, path.empty() ? std::string("the input") : path);
}

void Reader::object(const Json& value, const std::string& path, std::initializer_list<const char*> names) {
    checkObject(value, path, [&](const std::string& key) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return key == name; });
    });
}

void Reader::object(const Json& value, const std::string& path, bool (*known)(const std::string& name)) {
    checkObject(value, path, known);
}

void Reader::checkObject(const Json& value, const std::string& path,
                         const std::function<bool(const std::string&)>& known) {
    if (!value.is_object()) fail(path, "expected an object, got " + std::string(value.type_name()));
    for (const auto& entry : value.items()) {
        if (!known(entry.key())) fail(Reader::join(path, entry.key().c_str()), "is not a field here");
    }
}

// The root has an empty path, so its fields have no leading dot: "" and "tracks" give "tracks",
// and "tracks[0]" and "gain" give "tracks[0].gain".
std::string Reader::join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// Null means that the key is absent. A key whose value is JSON null gives a pointer to that null
// value, so readers see the two cases apart. The pointer is into `object` and lasts no longer than
// it.
const Json* Reader::field(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

int64_t Reader::integer(const Json& value, const std::string& path, int64_t low, int64_t high) {
    if (const auto* unsignedValue = value.get_ptr<const Json::number_unsigned_t*>()) {
        if (*unsignedValue <= static_cast<uint64_t>(high)) return static_cast<int64_t>(*unsignedValue);
    } else if (const auto* signedValue = value.get_ptr<const Json::number_integer_t*>()) {
        if (*signedValue >= low && *signedValue <= high) return *signedValue;
    } else {
        fail(path, "expected an integer, got " + (value.is_number() ? value.dump() : std::string(value.type_name())));
    }
    fail(path, "is out of range " + std::to_string(low) + " to " + std::to_string(high));
}

void Reader::read(const Json* value, const std::string& path, vesk_string* out) {
    std::string bytes;
    read(value, path, &bytes);
    if (value != nullptr) *out = bytes;
}

void Reader::read(const Json* value, const std::string& path, std::string* out) {
    if (value == nullptr) return;
    if (const auto* string = value->get_ptr<const Json::string_t*>()) {
        *out = *string;
        return;
    }
    if (!value->is_object()) fail(path, "expected a string, got " + std::string(value->type_name()));
    object(*value, path, {kHexKey});
    const Json* digits = field(*value, kHexKey);
    const auto* text = digits != nullptr ? digits->get_ptr<const Json::string_t*>() : nullptr;
    const std::string digitsPath = join(path, kHexKey);
    if (text == nullptr || text->size() % 2 != 0)
        return fail(digitsPath, "expected a string of hexadecimal byte pairs");
    std::string bytes;
    for (size_t i = 0; i < text->size(); i += 2) {
        uint8_t byte = 0;
        const char* first = text->data() + i;
        const auto [end, fault] = std::from_chars(first, first + 2, byte, 16);
        if (fault != std::errc() || end != first + 2) {
            return fail(digitsPath, "expected a string of hexadecimal byte pairs");
        }
        bytes += static_cast<char>(byte);
    }
    *out = bytes;
}

void Reader::read(const Json* value, const std::string& path, float* out) {
    if (value == nullptr) return;
    // The order matters as in integer(): an unsigned value would also match the signed test and
    // could come out negative there.
    if (const auto* number = value->get_ptr<const Json::number_float_t*>()) {
        *out = *number;
    } else if (const auto* unsignedValue = value->get_ptr<const Json::number_unsigned_t*>()) {
        *out = static_cast<float>(*unsignedValue);
    } else if (const auto* signedValue = value->get_ptr<const Json::number_integer_t*>()) {
        *out = static_cast<float>(*signedValue);
    } else if (const auto* text = value->get_ptr<const Json::string_t*>()) {
        uint32_t bits = 0;
        if (!nonFiniteFromText(*text, &bits)) {
            return fail(path, "expected a number, inf, -inf, nan, -nan or nan(0xBITS), got \"" + *text + "\"");
        }
        // Copies the bits straight into the target, so the payload of a NaN is kept.
        std::memcpy(out, &bits, sizeof(bits));
    } else {
        fail(path, "expected a number, got " + std::string(value->type_name()));
    }
}

void Reader::read(const Json* value, const std::string& path, int32_t* out) {
    if (value == nullptr) return;
    *out = static_cast<int32_t>(
            integer(*value, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Reader::read(const Json* value, const std::string& path, uint32_t* out) {
    if (value != nullptr) *out = static_cast<uint32_t>(integer(*value, path, 0, std::numeric_limits<uint32_t>::max()));
}

// Takes text such as "0x10" or "16", or a JSON number. `kind` only serves the message, for
// example: "abc" is not a 32-bit channel mask.
void Reader::readBits(const Json* value, const std::string& path, const char* kind, uint32_t* out) {
    const auto* text = value != nullptr ? value->get_ptr<const Json::string_t*>() : nullptr;
    // Everything that is not a string goes to the uint32_t reader, which leaves `out` alone when
    // there is no value and reports any wrong type.
    if (text == nullptr) return read(value, path, out);
    if (!parseNumber(*text, out)) fail(path, "\"" + *text + "\" is not a 32-bit " + kind);
}

void Reader::readField(const Json* value, const std::string& path, char* field, size_t size) {
    if (value == nullptr) return;
    std::string bytes;
    read(value, path, &bytes);
    textToField(bytes, field, size, path);
}

void textToField(const std::string& text, char* field, size_t size, const std::string& path) {
    if (text.size() > size) {
        throw Fault("text of " + std::to_string(text.size()) + " bytes does not fit the " + std::to_string(size) +
                            "-byte field",
                    path);
    }
    std::fill(std::copy(text.begin(), text.end(), field), field + size, '\0');
}

// Searches no further than `size`, so a full field without a null is read whole and not past its
// end.
std::string fieldText(const char* field, size_t size) {
    return std::string(field, std::find(field, field + size, '\0'));
}

namespace {

using fields::Bits;
using fields::Chars;
using fields::Entries;
using fields::forEachField;
using fields::IsRecord;
using fields::Responses;
using Destination = RecordTrackMetadata::Destination;

// Whether `key` names a field of the record, the only keys that its object may hold.
template <typename Record>
bool isField(const std::string& key) {
    bool found = false;
    const Record record{};
    forEachField(record, [&](const char* name, auto&&) { found = found || key == name; });
    return found;
}

// The name of a record's first field: the list of the track metadata.
template <typename Record>
const char* firstField() {
    const char* first = nullptr;
    const Record record{};
    forEachField(record, [&](const char* name, auto&&) { first = first != nullptr ? first : name; });
    return first;
}

template <typename Record>
std::enable_if_t<IsRecord<Record>::value, Json> valueJson(const Record& record);

Json valueJson(const vesk_string& value) {
    return text(value);
}

Json valueJson(const float& value) {
    return floatJson(value);
}

Json valueJson(const int32_t& value) {
    return value;
}

Json valueJson(const uint32_t& value) {
    return value;
}

template <typename T>
Json arrayJson(const T* array, size_t size) {
    Json result = Json::array();
    for (size_t i = 0; i < size; ++i) result.push_back(valueJson(array[i]));
    return result;
}

Json valueJson(const Bits<const uint32_t>& value) {
    return bitsJson(value.value);
}

Json valueJson(const Chars<const char>& value) {
    return fieldJson(value.data, value.size);
}

template <typename T>
Json valueJson(const Entries<const T>& value) {
    return arrayJson(value.data, value.size);
}

template <typename Row, typename Count>
Json valueJson(const Responses<Row, Count>& value) {
    const size_t points = std::min<size_t>(value.count, std::extent_v<Row>);
    return {arrayJson(value.rows[0], points), arrayJson(value.rows[1], points)};
}

Json valueJson(const Address& address) {
    return address.kind == Address::Kind::mac ? Json{{"mac", macText(address.mac)}} : Json{{"id", text(address.id)}};
}

Json valueJson(const Destination& destination) {
    const bool device = destination.getDiscriminator() == static_cast<uint8_t>(Destination::Discriminator::device);
    return device ? valueJson(destination.device()) : Json(nullptr);
}

template <typename T>
Json valueJson(const vesk_vec<T>& list) {
    Json array = Json::array();
    for (const T& element : list) array.push_back(valueJson(element));
    return array;
}

template <typename Record>
std::enable_if_t<IsRecord<Record>::value, Json> valueJson(const Record& record) {
    Json object = Json::object();
    forEachField(record, [&](const char* name, const auto& value) { object[name] = valueJson(value); });
    return object;
}

template <typename Record>
std::enable_if_t<IsRecord<Record>::value> readValue(const Json& value, const std::string& path, Reader* reader,
                                                    Record& record);

template <typename T>
std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, vesk_string>> readValue(const Json& value,
                                                                                      const std::string& path,
                                                                                      Reader* reader, T& out) {
    reader->read(&value, path, &out);
}

void readValue(const Json& value, const std::string& path, Reader* reader, Bits<uint32_t> out) {
    reader->readBits(&value, path, out.kind, &out.value);
}

void readValue(const Json& value, const std::string& path, Reader* reader, Chars<char> out) {
    reader->readField(&value, path, out.data, out.size);
}

template <typename T>
void readValue(const Json& value, const std::string& path, Reader* reader, Entries<T> out) {
    readArray(&value, path, reader, out.data, out.size);
}

template <typename Row, typename Count>
void readValue(const Json& value, const std::string& path, Reader* reader, Responses<Row, Count> out) {
    if (!value.is_array() || value.size() != 2) {
        reader->fail(path, "expected two arrays, the frequencies and the levels");
    }
    for (size_t row = 0; row < 2; ++row)
        readArray(&value[row], item(path, row), reader, out.rows[row], std::extent_v<Row>);
}

// An id or a MAC address, not both.
void readValue(const Json& value, const std::string& path, Reader* reader, Address& address) {
    reader->object(value, path, {"id", "mac"});
    const Json* id = Reader::field(value, "id");
    const Json* mac = Reader::field(value, "mac");
    if (id != nullptr && mac != nullptr) reader->fail(path, "holds both id and mac");
    if (mac == nullptr) {
        address.kind = Address::Kind::id;
        return reader->read(id, Reader::join(path, "id"), &address.id);
    }
    std::string macValue;
    reader->read(mac, Reader::join(path, "mac"), &macValue);
    if (!parseMac(macValue, &address.mac)) {
        reader->fail(Reader::join(path, "mac"), "expected six hexadecimal bytes as XX:XX:XX:XX:XX:XX");
    }
    address.kind = Address::Kind::mac;
}

// A device, or null for none.
void readValue(const Json& value, const std::string& path, Reader* reader, Destination& destination) {
    if (value.is_null()) return;
    DeviceAddress device;
    readValue(value, path, reader, device);
    destination.device(std::move(device));
}

template <typename T>
void readValue(const Json& value, const std::string& path, Reader* reader, vesk_vec<T>& list) {
    readList(&value, path, reader, &list,
             [reader](const Json& element, const std::string& at, T* out) { readValue(element, at, reader, *out); });
}

template <typename Record>
std::enable_if_t<IsRecord<Record>::value> readValue(const Json& value, const std::string& path, Reader* reader,
                                                    Record& record) {
    reader->object(value, path, isField<Record>);
    forEachField(record, [&](const char* name, auto&& field) {
        if (const Json* member = Reader::field(value, name))
            readValue(*member, Reader::join(path, name), reader, field);
    });
}

// The tracks read one by one as the parser completes each (see parseJson), held in a deque,
// which grows without copying them, until they are all read and the text is freed.
template <typename Metadata>
void readTracksText(std::string text, Metadata* metadata) {
    using Track = std::remove_reference_t<decltype(metadata->tracks[0])>;
    const char* key = firstField<Metadata>();
    std::deque<Track> tracks;
    Reader reader;
    const ListReader list{key, [&](const Json& element, size_t index) {
                              tracks.emplace_back();
                              readValue(element, item(key, index), &reader, tracks.back());
                          }};
    readValue(parseJson(text, &list), "", &reader, *metadata);
    std::string().swap(text);
    if (tracks.empty()) return;
    metadata->tracks.resize(tracks.size());
    for (size_t i = 0; !tracks.empty(); ++i) {
        metadata->tracks[i] = std::move(tracks.front());
        tracks.pop_front();
    }
}

template <typename Metadata>
std::string tracksText(const Metadata& metadata) {
    return "{\n  \"" + std::string(firstField<Metadata>()) + "\": " +
           listText(
                   metadata.tracks.size(), [&](size_t i) { return valueJson(metadata.tracks[i]); }, 2) +
           "\n}\n";
}

}  // namespace

template <typename Record>
Json toJson(const Record& record) {
    return valueJson(record);
}

template <typename Record>
void fromJson(const Json& value, const std::string& path, Reader* reader, Record* record) {
    readValue(value, path, reader, *record);
}

// The records that the program reads and writes, each by its field list.
template Json toJson(const DeviceAddress&);
template Json toJson(const SinkMetadata&);
template Json toJson(const SourceMetadata&);
template Json toJson(const MicrophoneInfo&);
template Json toJson(const record_track_metadata&);
template Json toJson(const record_track_metadata_v7&);
template Json toJson(const playback_track_metadata&);
template Json toJson(const playback_track_metadata_v7&);
template Json toJson(const audio_microphone_characteristic_t&);
template void fromJson(const Json&, const std::string&, Reader*, DeviceAddress*);
template void fromJson(const Json&, const std::string&, Reader*, SinkMetadata*);
template void fromJson(const Json&, const std::string&, Reader*, SourceMetadata*);
template void fromJson(const Json&, const std::string&, Reader*, MicrophoneInfo*);
template void fromJson(const Json&, const std::string&, Reader*, record_track_metadata*);
template void fromJson(const Json&, const std::string&, Reader*, record_track_metadata_v7*);
template void fromJson(const Json&, const std::string&, Reader*, playback_track_metadata*);
template void fromJson(const Json&, const std::string&, Reader*, playback_track_metadata_v7*);
template void fromJson(const Json&, const std::string&, Reader*, audio_microphone_characteristic_t*);

void fromJsonText(std::string text, SinkMetadata* metadata) {
    readTracksText(std::move(text), metadata);
}

void fromJsonText(std::string text, SourceMetadata* metadata) {
    readTracksText(std::move(text), metadata);
}

std::string jsonText(const SinkMetadata& metadata) {
    return tracksText(metadata);
}

std::string jsonText(const SourceMetadata& metadata) {
    return tracksText(metadata);
}

std::string listText(size_t count, const std::function<Json(size_t)>& element, size_t indent) {
    if (count == 0) return "[]";
    const std::string margin(indent + 2, ' ');
    std::string text = "[\n";
    for (size_t i = 0; i < count; ++i) {
        text += margin;
        for (const char c : printJson(element(i))) {
            text += c;
            if (c == '\n') text += margin;
        }
        // printJson's final newline, indented, becomes the separator.
        text.resize(text.size() - margin.size() - 1);
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + std::string(indent, ' ') + "]";
}

}  // namespace inspect
