// Holds the product against the model (tests/model) on one input: both run the same
// operation on equal copies of the input and output, each under the same script of the
// scriptable platform (tests/fakes/ScriptedPlatform.h). Their statuses, every field of the
// outputs, the log lines and the platform calls must agree; any difference ends the run
// with the two sides printed.
#ifndef COREUTILS_FUZZ_MODEL_CHECK_H
#define COREUTILS_FUZZ_MODEL_CHECK_H

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CoreUtils.h"
#include "Fields.h"
#include "FuzzSupport.h"
#include "Model.h"
#include "ScriptedPlatform.h"

namespace coreutils::fuzz {

using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;

// An output as lines "path = value", one per field, in a fixed order.
using Fields = std::vector<std::string>;

// Gives two digits per byte, high half first, in memory order. On a little-endian machine the
// float 1.0 therefore reads 0000803f, not 3f800000.
inline std::string shownBytes(const void* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = static_cast<const uint8_t*>(data)[i];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

namespace walk = inspect::fields;

// Each form of output, described field by field: a record by walking its field list, every
// other value by its kind. Declared first, as they call each other.
template <typename T>
void describe(Fields* f, const std::string& path, const vesk_vec<T>& list);
template <typename T>
void describe(Fields* f, const std::string& path, const std::vector<T>& list);
template <typename Record>
auto describe(Fields* f, const std::string& path, const Record& record)
        -> std::enable_if_t<walk::IsRecord<Record>::value>;
inline void describe(Fields* f, const std::string& path, const DeviceAddress::Address& address);
inline void describe(Fields* f, const std::string& path, const RecordTrackMetadata::Destination& destination);
template <typename T>
void describe(Fields* f, const std::string& path, walk::Bits<T> bits);
template <typename C>
void describe(Fields* f, const std::string& path, walk::Chars<C> text);
template <typename T>
void describe(Fields* f, const std::string& path, walk::Entries<T> entries);
template <typename Row, typename Count>
void describe(Fields* f, const std::string& path, walk::Responses<Row, Count> responses);

inline void describe(Fields* f, const std::string& path, const vesk_string& text) {
    f->push_back(path + " = \"" + fakes::ScriptedPlatform::printable(std::string_view(text.c_str(), text.size())) +
                 "\" (" + std::to_string(text.size()) + ")");
}
inline void describe(Fields* f, const std::string& path, int32_t value) {
    f->push_back(path + " = " + std::to_string(value));
}
inline void describe(Fields* f, const std::string& path, uint32_t value) {
    f->push_back(path + " = " + std::to_string(value));
}
inline void describe(Fields* f, const std::string& path, float value) {
    f->push_back(path + " = " + shownBytes(&value, sizeof(value)));
}
template <typename T>
void describe(Fields* f, const std::string& path, const vesk_vec<T>& list) {
    f->push_back(path + ".size = " + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i) describe(f, path + "[" + std::to_string(i) + "]", list[i]);
}
template <typename T>
void describe(Fields* f, const std::string& path, const std::vector<T>& list) {
    f->push_back(path + ".size = " + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i) describe(f, path + "[" + std::to_string(i) + "]", list[i]);
}
template <typename Record>
auto describe(Fields* f, const std::string& path, const Record& record)
        -> std::enable_if_t<walk::IsRecord<Record>::value> {
    walk::forEachField(record, [&](const char* name, const auto& value) { describe(f, path + "." + name, value); });
}
// Both forms of the address, whichever it holds, so that a stale one shows.
inline void describe(Fields* f, const std::string& path, const DeviceAddress::Address& address) {
    describe(f, path + ".id", address.id);
    f->push_back(path + ".mac = " + shownBytes(address.mac.data(), address.mac.size()));
    f->push_back(path + ".kind = " + std::to_string(static_cast<int>(address.kind)));
}
inline void describe(Fields* f, const std::string& path, const RecordTrackMetadata::Destination& destination) {
    const uint8_t discriminator = destination.getDiscriminator();
    f->push_back(path + ".discriminator = " + std::to_string(discriminator));
    if (discriminator == 1) describe(f, path + ".device", destination.device());
}
template <typename T>
void describe(Fields* f, const std::string& path, walk::Bits<T> bits) {
    describe(f, path, bits.value);
}
// Every byte of a legacy text field, those after its NUL too.
template <typename C>
void describe(Fields* f, const std::string& path, walk::Chars<C> text) {
    f->push_back(path + " = " + shownBytes(text.data, text.size));
}
template <typename T>
void describe(Fields* f, const std::string& path, walk::Entries<T> entries) {
    for (size_t i = 0; i < entries.size; ++i) describe(f, path + "[" + std::to_string(i) + "]", entries.data[i]);
}
// Both rows whole, the entries past the count too.
template <typename Row, typename Count>
void describe(Fields* f, const std::string& path, walk::Responses<Row, Count> responses) {
    for (size_t row = 0; row < 2; ++row) {
        f->push_back(path + "[" + std::to_string(row) +
                     "] = " + shownBytes(responses.rows[row], sizeof(responses.rows[row])));
    }
}

// What one side did: its status, its output, its log lines and its platform calls.
struct Run {
    status_t status = 0;
    Fields fields;
    std::vector<std::string> log;
    std::vector<std::string> calls;
};

// The platform's answers for one run, a part of the fuzz input.
struct Script {
    // Borrowed from the fuzz input, not copied, so the input must outlive the runs. Both runs can
    // play the same bytes because the script is only read through this pointer.
    const uint8_t* data;
    size_t size;
};

// The front of every input: the byte that picks the operations, then the script, a length
// byte and that many bytes. The operations' arguments follow, so that a mutation of the
// front changes the platform's answers from the first call on.
struct Front {
    uint8_t mode;
    Script script;
};
// Bytes 05 02 AA BB CC give mode 5, the script AA BB, and arguments that start at CC. The bytes
// are read in separate statements because the order of evaluation within one expression might not
// be the order of the input.
inline Front frontOf(Input& in) {
    const uint8_t mode = in.u8();
    const size_t length = in.u8();
    // Taken before the skip, while the unread bytes still begin with the script. The length is cut
    // to what is left: a length byte of 200 with 50 bytes unread gives a script of 50.
    const Script script{in.unread(), std::min(length, in.unreadSize())};
    in.skip(length);
    return Front{mode, script};
}

// The operation is handed to `body` as an argument, so one generic lambda can serve the product's
// and the model's function. What `body` returns becomes the status, and what it describes becomes
// the fields.
template <typename Operation, typename Body>
Run runScripted(Script script, Operation operation, Body body) {
    Run run;
    fakes::ScriptedPlatform::play(script.data, script.size);
    // Cleared after the script is set and just before the operation, so that the lines collected
    // below belong to this run and not to an earlier one.
    Log::clear();
    run.status = body(operation, &run.fields);
    for (const LogLine& line : Log::lines()) {
        // The line says whether there was a tag but not which one, so a difference in the tag's
        // text alone is not reported; priority and message must match.
        run.log.push_back("priority " + std::to_string(line.priority) + (line.hasTag ? ", a tag: " : ", no tag: ") +
                          fakes::ScriptedPlatform::printable(line.text));
    }
    // The calls are copied out before passThrough ends the scripted state, and before the second
    // side's run starts a script of its own.
    run.calls = fakes::ScriptedPlatform::calls();
    fakes::ScriptedPlatform::passThrough();
    // Leaves no line behind: runTrackTarget checks at its end that the log is empty, and lines
    // logged under a script would otherwise fail that check.
    Log::clear();
    return run;
}

// The first positions where the two lists differ (after one, the rest are often shifted).
inline void listDifferences(const char* what, const std::vector<std::string>& product,
                            const std::vector<std::string>& model, std::string* report) {
    constexpr size_t kShown = 3;
    size_t differing = 0;
    // Runs to the longer list, so an entry that one side lacks counts as a difference and is
    // printed as "(none)".
    for (size_t i = 0; i < std::max(product.size(), model.size()); ++i) {
        const std::string* p = i < product.size() ? &product[i] : nullptr;
        const std::string* m = i < model.size() ? &model[i] : nullptr;
        if (p != nullptr && m != nullptr && *p == *m) continue;
        // Goes on counting past the limit so that the closing line has the right number: with five
        // differing fields, three are printed and then "and 2 more fields that differ".
        if (++differing > kShown) continue;
        *report += std::string("  ") + what + " " + std::to_string(i) + ":\n    product " +
                   (p != nullptr ? *p : "(none)") + "\n    model   " + (m != nullptr ? *m : "(none)") + "\n";
    }
    if (differing > kShown) {
        *report += "  and " + std::to_string(differing - kShown) + " more " + what + "s that differ\n";
    }
}

// Runs `body` with the product's operation, then with the model's, under the same script;
// `body` runs the operation on its own copies of the arguments and describes the output.
template <typename Product, typename Model, typename Body>
void compareWithModel(const char* name, Script script, Product product, Model model, Body body) {
    // The product runs first, then the model, with the same `body`. It must therefore leave its
    // captured arguments as they were and read nothing from the fuzz input, or the second side
    // would start from something else.
    const Run p = runScripted(script, product, body);
    const Run m = runScripted(script, model, body);
    std::string report;
    if (p.status != m.status) {
        report += "  status:\n    product " + std::to_string(p.status) + "\n    model   " + std::to_string(m.status) +
                  "\n";
    }
    listDifferences("field", p.fields, m.fields, &report);
    listDifferences("log line", p.log, m.log, &report);
    listDifferences("platform call", p.calls, m.calls, &report);
    // The report stays empty only if the status and the three lists agree, so it doubles as the
    // flag for a difference.
    if (report.empty()) return;
    std::fprintf(stderr, "%s: the product and the model differ\n%s  platform calls of the model:\n", name,
                 report.c_str());
    // The model's calls are printed in full, even when they agree, because the script's answers
    // are easier to follow next to the calls that used them. The abort then makes the fuzzer keep
    // the input.
    for (const std::string& call : m.calls) std::fprintf(stderr, "    %s\n", call.c_str());
    std::abort();
}

// Whether two values hold the same fields, as the describer gives them.
template <typename T>
bool sameFields(const T& lhs, const T& rhs) {
    Fields left;
    Fields right;
    describe(&left, "", lhs);
    describe(&right, "", rhs);
    return left == right;
}

// One way of a target through the operations. `againstModel` holds the product against the
// model under the script, the one source of expected values; `properties` then runs the
// product alone on the real platform and checks what holds whatever the values are: round
// trips, terminated texts, inputs left unchanged. Each reads the arguments after the script.
struct Way {
    void (*againstModel)(Input& in, Script script);
    void (*properties)(Input& in);
};

// One run of a target: the mode byte picks the way.
template <size_t N>
int runWay(const Way (&ways)[N], const uint8_t* data, size_t size) {
    Log log;
    Input in(data, size);
    const Front front = frontOf(in);
    const Way& way = ways[front.mode % N];
    Input scripted = in;
    way.againstModel(scripted, front.script);
    fakes::ScriptedPlatform::passThrough();
    way.properties(in);
    return 0;
}

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_MODEL_CHECK_H
