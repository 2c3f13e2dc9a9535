// The record forms the program reads and writes: JSON for the interface records and the
// legacy records, and the legacy records' own bytes.
#ifndef VELMORA_AUDIO_INSPECT_FORMS_H
#define VELMORA_AUDIO_INSPECT_FORMS_H

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CoreUtils.h"
#include "Fault.h"
#include "Fields.h"

namespace inspect {

// Fields keep the order they are given in. Every floating field of the records is a
// float: held as one, a value prints as its shortest exact text and reads back bit for bit.
using Json =
        nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::V7_0::MicrophoneInfo;

// A list in a JSON text whose elements `read` takes one by one, as the parser completes each,
// so that the text's tree is never whole in memory: the member `key` of the top-level object,
// which may have no other member, or the top-level array where `key` is null.
struct ListReader {
    const char* key;
    std::function<void(const Json& element, size_t index)> read;
};

// Parses a whole text as JSON, or throws a Fault that says where and why. An object that
// holds a key twice is refused: nothing would say which of the two values counts. The
// elements of `list` are not in the tree returned, where the list is empty.
Json parseJson(const std::string& text, const ListReader* list = nullptr);
// Two-space indented text with a final newline.
std::string printJson(const Json& value);

// A 32-bit value in hexadecimal with 0x, or in decimal.
bool parseNumber(const std::string& text, uint32_t* value);
// A 32-bit value in hexadecimal with 0x: "0x8806".
std::string hex(uint32_t value);

// The length of the UTF-8 sequence that starts at `at` in `text`, or 0 where none does.
size_t utf8Sequence(const std::string& text, size_t at);
// A float as a JSON number, or, not being finite, as a string that keeps its bits: "inf",
// "-inf", "nan" and "-nan" (the quiet NaNs that arithmetic gives), "nan(0x7FA00000)" (every
// other NaN, with the float's 32 bits).
Json floatJson(const float& value);
// A text as a JSON string, or, not being UTF-8, as {"hex": "626FE9"}: its bytes in hexadecimal.
Json textJson(const std::string& text);
// A legacy bit mask or device type in hexadecimal, as the headers write them: "0x80000004".
Json bitsJson(uint32_t value);

// Reads JSON values into records, throwing a Fault at the first value it cannot read, with
// the path of that value ("tracks[1].gain: ..."). A field left out keeps the record's
// default; a field the record does not have is a fault.
class Reader {
  public:
    [[noreturn]] void fail(const std::string& path, const std::string& what);

    // Checks that `value` is an object whose fields are among `names`, or those that `known` takes.
    void object(const Json& value, const std::string& path, std::initializer_list<const char*> names);
    void object(const Json& value, const std::string& path, bool (*known)(const std::string& name));
    // The field `name` of an object checked by object(), or null when it is left out.
    static const Json* field(const Json& object, const char* name);
    // The path of the field `name` of the object at `path`.
    static std::string join(const std::string& path, const char* name);

    void read(const Json* value, const std::string& path, vesk_string* out);
    void read(const Json* value, const std::string& path, std::string* out);
    void read(const Json* value, const std::string& path, float* out);
    void read(const Json* value, const std::string& path, int32_t* out);
    void read(const Json* value, const std::string& path, uint32_t* out);
    // A legacy bit mask or device type, the `kind` of value named in a fault: a string as
    // bitsJson() writes it (or decimal, as on the command line), or a number.
    void readBits(const Json* value, const std::string& path, const char* kind, uint32_t* out);
    // A legacy text field: at most `size` bytes, the rest zeroed.
    void readField(const Json* value, const std::string& path, char* field, size_t size);

  private:
    void checkObject(const Json& value, const std::string& path, const std::function<bool(const std::string&)>& known);
    int64_t integer(const Json& value, const std::string& path, int64_t low, int64_t high);
};

// A record's JSON, and the record read from it, by its field list (Fields.h): DeviceAddress,
// SinkMetadata, SourceMetadata, MicrophoneInfo and the legacy records.
template <typename Record>
Json toJson(const Record& record);
template <typename Record>
void fromJson(const Json& value, const std::string& path, Reader* reader, Record* record);

// A JSON array of legacy records.
template <typename Record>
void fromJson(const Json& value, const std::string& path, Reader* reader, std::vector<Record>* records) {
    if (!value.is_array()) return reader->fail(path, "expected an array of records");
    records->assign(value.size(), Record{});
    for (size_t i = 0; i < value.size(); ++i) {
        fromJson(value[i], path + "[" + std::to_string(i) + "]", reader, &(*records)[i]);
    }
}

template <typename Record>
Json toJson(const std::vector<Record>& records) {
    Json array = Json::array();
    for (const Record& record : records) array.push_back(toJson(record));
    return array;
}

// Reads a whole JSON text into a value; a list of tracks or of legacy records element by
// element, the text freed before the list is moved into place (see parseJson).
template <typename Value>
void fromJsonText(std::string text, Value* value) {
    Reader reader;
    fromJson(parseJson(text), "", &reader, value);
}
void fromJsonText(std::string text, SinkMetadata* metadata);
void fromJsonText(std::string text, SourceMetadata* metadata);
template <typename Record>
void fromJsonText(std::string text, std::vector<Record>* records) {
    std::vector<Record> read;
    Reader reader;
    const ListReader list{nullptr, [&](const Json& element, size_t index) {
                              read.emplace_back();
                              fromJson(element, "[" + std::to_string(index) + "]", &reader, &read.back());
                          }};
    fromJson(parseJson(text, &list), "", &reader, records);
    if (!read.empty()) *records = std::move(read);
}

// The text of printJson(toJson(value)); a list of tracks or of legacy records element by
// element, so that no tree of the whole list is built.
template <typename Value>
std::string jsonText(const Value& value) {
    return printJson(toJson(value));
}
std::string jsonText(const SinkMetadata& metadata);
std::string jsonText(const SourceMetadata& metadata);
// The elements of a list as its JSON array, indented by `indent` spaces, the array's own line
// not.
std::string listText(size_t count, const std::function<Json(size_t)>& element, size_t indent);
template <typename Record>
std::string jsonText(const std::vector<Record>& records) {
    return listText(
                   records.size(), [&](size_t i) { return toJson(records[i]); }, 0) +
           "\n";
}

// The text of a legacy text field: up to its first NUL, or all of it when it holds none.
std::string fieldText(const char* field, size_t size);
// Writes `text` into a legacy text field of `size` bytes, the rest zeroed; a text longer
// than the field is refused with a Fault at `path` (one of exactly `size` bytes leaves no NUL).
void textToField(const std::string& text, char* field, size_t size, const std::string& path);

// Legacy records as their bytes, laid end to end as a hardware module writes them.
template <typename Record>
std::vector<Record> recordsFromBytes(const std::string& bytes, const char* name) {
    if (bytes.size() % sizeof(Record) != 0) {
        throw Fault("a raw " + std::string(name) + " is " + std::to_string(sizeof(Record)) + " bytes; the input's " +
                    std::to_string(bytes.size()) + " bytes are not a whole number of records");
    }
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), bytes.size());
    return records;
}

template <typename Record>
std::string recordsToBytes(const std::vector<Record>& records) {
    std::string bytes(records.size() * sizeof(Record), '\0');
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_FORMS_H
