// Shared by the fuzz targets: reading structured values out of the fuzz input, legacy
// records in heap buffers of their exact size, a quiet log capture, and the check that
// turns a broken promise into a crash the fuzzer keeps.
#ifndef COREUTILS_FUZZ_SUPPORT_H
#define COREUTILS_FUZZ_SUPPORT_H

#include <strings.h>

#include <algorithm>
#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "vesk/audio/legacy_types.h"
#include "vesk/log.h"
#include "vesk/vesk_string.h"
#include "vesk/vesk_vec.h"

#define FUZZ_CHECK(condition)                                                      \
    do {                                                                           \
        if (!(condition)) ::coreutils::fuzz::fail(__FILE__, __LINE__, #condition); \
    } while (false)

namespace coreutils::fuzz {

using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;

[[noreturn]] inline void fail(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Reads the fuzz input front to back; past its end every read gives zero bytes, so any
// input, also an empty one, decodes to something.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t u8() { return used_ < size_ ? data_[used_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | (static_cast<uint32_t>(u16()) << 16); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    bool flag() { return (u8() & 1) != 0; }
    float f32() {
        const uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void bytes(void* out, size_t count) {
        auto* target = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < count; ++i) target[i] = u8();
    }
    // What is left to read.
    const uint8_t* unread() const { return data_ + used_; }
    size_t unreadSize() const { return size_ - used_; }
    // Passes over `count` bytes, or what is left of them.
    void skip(size_t count) { used_ += std::min(count, unreadSize()); }
    std::string raw(size_t count) {
        std::string text(count, '\0');
        bytes(text.data(), count);
        return text;
    }

    // A name for a text field of an interface record: a known name as it is or slightly
    // off, raw bytes (embedded NULs included), or a long run past every legacy capacity.
    template <typename Names>
    std::string name(const Names& known) {
        const uint8_t mode = u8();
        std::string text = known[u8() % std::size(known)];
        switch (mode % 8) {
            case 0:
            case 1:
            case 2:
            case 3: return text;
            case 4: return raw(u8());
            case 5: return std::string(u16() % 1100, static_cast<char>(u8()));
            case 6: text.insert(u8() % (text.size() + 1), 1, static_cast<char>(u8())); return text;
            default:
                if (!text.empty()) text[u8() % text.size()] ^= 0x20;  // case, or a NUL for '_'
                return text;
        }
    }

    // A 32-bit legacy value: a known one most of the time, else any value.
    template <typename T, size_t N>
    T value(const T (&known)[N]) {
        return (u8() & 3) != 0 ? known[u8() % N] : static_cast<T>(u32());
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

// A copy of `record` alone in a heap buffer of exactly its size, so that ASan reports any
// access past its end.
template <typename Record>
struct Exact {
    explicit Exact(const Record& record) : buffer(new uint8_t[sizeof(Record)]) {
        std::memcpy(buffer.get(), &record, sizeof(Record));
    }
    Record& get() { return *reinterpret_cast<Record*>(buffer.get()); }
    std::unique_ptr<uint8_t[]> buffer;
};

// A copy of `text` in a heap buffer of exactly `size` bytes, not terminated unless it says so.
inline std::unique_ptr<char[]> exactField(const void* text, size_t size) {
    std::unique_ptr<char[]> field(new char[size]);
    std::memcpy(field.get(), text, size);
    return field;
}

// An array that the fuzzer owns and lends to a list, as a caller lends its own array: the
// list views it without owning it. Whatever the operations do with the list, the array's
// elements must stay as they were (`unchanged` compares them with the copy kept here).
template <typename T>
class Lent {
  public:
    // Both copied alike: on i686 a copy of a float may quiet a signalling NaN.
    explicit Lent(const std::vector<T>& elements) : owner_(elements), original_(elements) {}
    void lendTo(vesk_vec<T>* list) { list->setToExternal(owner_.data(), owner_.size()); }
    const std::vector<T>& elements() const { return original_; }
    template <typename Same>
    bool unchanged(Same same) const {
        for (size_t i = 0; i < owner_.size(); ++i) {
            if (!same(owner_[i], original_[i])) return false;
        }
        return true;
    }

  private:
    std::vector<T> owner_;
    const std::vector<T> original_;
};

// `value` in a list that owns its array, or, when `lend` is set, in one viewing `lent`.
template <typename T>
vesk_vec<T> listOf(const std::vector<T>& value, Lent<T>* lent, bool lend) {
    vesk_vec<T> list;
    if (lend) {
        lent->lendTo(&list);
    } else {
        list = value;
    }
    return list;
}

inline bool terminatedWithin(const char* field, size_t size) {
    return std::memchr(field, '\0', size) != nullptr;
}

inline bool sameBytes(const void* lhs, const void* rhs, size_t size) {
    return std::memcmp(lhs, rhs, size) == 0;
}
template <typename T>
bool sameBits(const T& lhs, const T& rhs) {
    return sameBytes(&lhs, &rhs, sizeof(T));
}

// `again` is `record` but for its address text, which may come back respelled: a MAC address
// in the common library's spelling.
template <typename Record>
bool sameButRespelled(const Record& again, const Record& record, char (Record::*address)[AUDIO_DEVICE_ADDRESS_SIZE]) {
    Record expected = record;
    std::memcpy(expected.*address, again.*address, AUDIO_DEVICE_ADDRESS_SIZE);
    return sameBits(again, expected) && strcasecmp(again.*address, record.*address) == 0;
}

inline bool sameText(const vesk_string& lhs, const vesk_string& rhs) {
    return lhs.size() == rhs.size() && sameBytes(lhs.c_str(), rhs.c_str(), lhs.size());
}
inline bool sameTexts(const vesk_vec<vesk_string>& lhs, const vesk_vec<vesk_string>& rhs) {
    if (lhs.size() != rhs.size()) return false;
    for (size_t i = 0; i < lhs.size(); ++i) {
        if (!sameText(lhs[i], rhs[i])) return false;
    }
    return true;
}

// The statuses the common audio conversion library gives, and this library's own.
inline bool isCommonStatus(int32_t status) {
    return status == 0 || status == -EINVAL || status == -EOVERFLOW;
}

struct LogLine {
    int priority;
    bool hasTag;
    std::string text;
};

// Keeps the log lines of one run of a target; also keeps the default sink off stderr.
class Log {
  public:
    Log() {
        clear();
        vesk_log_set_sink(&capture);
    }
    ~Log() {
        vesk_log_set_sink(nullptr);
        clear();
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    static std::vector<LogLine>& lines() {
        static std::vector<LogLine> captured;
        return captured;
    }
    // Releases the storage too, so that a run ends with nothing of its own allocated.
    static void clear() { std::vector<LogLine>().swap(lines()); }

  private:
    static void capture(int priority, const char* tag, const char* text) {
        lines().push_back(LogLine{priority, tag != nullptr, text});
    }
};

// Names the platform layers know, and near misses; the dictionary holds the same.
inline const char* const kDeviceNames[] = {
        "AUDIO_DEVICE_OUT_EARPIECE",
        "AUDIO_DEVICE_OUT_SPEAKER",
        "AUDIO_DEVICE_OUT_WIRED_HEADSET",
        "AUDIO_DEVICE_OUT_WIRED_HEADPHONE",
        "AUDIO_DEVICE_OUT_BLUETOOTH_SCO",
        "AUDIO_DEVICE_OUT_BLUETOOTH_A2DP",
        "AUDIO_DEVICE_OUT_HDMI",
        "AUDIO_DEVICE_OUT_USB_DEVICE",
        "AUDIO_DEVICE_OUT_BUS",
        "AUDIO_DEVICE_IN_BUILTIN_MIC",
        "AUDIO_DEVICE_IN_BLUETOOTH_SCO_HEADSET",
        "AUDIO_DEVICE_IN_WIRED_HEADSET",
        "AUDIO_DEVICE_IN_BACK_MIC",
        "AUDIO_DEVICE_IN_USB_DEVICE",
        "AUDIO_DEVICE_IN_BUS",
        "AUDIO_DEVICE_NONE",
        "",
};
inline const uint32_t kDeviceValues[] = {
        0x0u,       0x1u,        0x2u,        0x4u,        0x8u,        0x10u,       0x80u,       0x400u,      0x4000u,
        0x1000000u, 0x80000004u, 0x80000008u, 0x80000010u, 0x80000080u, 0x80001000u, 0x80100000u, 0x80000000u,
};
inline const char* const kAddresses[] = {
        "",
        "bus0_media_out",
        "00:1A:7D:DA:71:13",
        "00:1a:7d:da:71:13",
        "bottom",
        "card=1;device=0",
        "0123456789012345678901234567890",   // 31 bytes: the longest that fits
        "01234567890123456789012345678901",  // 32 bytes: one too many
};

inline const char* const kVendorTags[] = {
        "VX_ACME_night_mode", "VX_V7_x", "VX__bad", "VX_acme_lower", "VX_ACME_", "plain_tag", "a;b", "",
};

// A MAC address or a text address, as an interface record may hold either.
template <typename DeviceAddress>
DeviceAddress deviceAddress(Input& in) {
    DeviceAddress device;
    device.deviceType = in.name(kDeviceNames);
    if (in.flag()) {
        device.address.kind = DeviceAddress::Address::Kind::mac;
        in.bytes(device.address.mac.data(), device.address.mac.size());
    } else {
        device.address.id = in.name(kAddresses);
    }
    return device;
}

// A list of up to 255 tags, known ones and any others.
inline vesk_vec<vesk_string> tagList(Input& in) {
    std::vector<vesk_string> tags(in.u8() % 64 == 63 ? in.u8() : in.u8() % 6);
    for (auto& tag : tags) tag = in.name(kVendorTags);
    return vesk_vec<vesk_string>(tags);
}

}  // namespace coreutils::fuzz

#endif  // COREUTILS_FUZZ_SUPPORT_H
