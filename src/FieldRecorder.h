// The steps of an operation followed by FailingFields: in LastFailure's place, it keeps each
// failing step as a FailingField with its path and value.
#ifndef COREUTILS_SRC_FIELD_RECORDER_H
#define COREUTILS_SRC_FIELD_RECORDER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreUtils.h"
#include "FailingFields.h"

namespace velmora::hardware::audio::V7_0::implementation::detail {

class FieldRecorder {
  public:
    // The library's own log lines were written by the operation already.
    static constexpr bool kLogs = false;

    // The path of an item's field is `list`[index]`member`.field.
    explicit FieldRecorder(std::string_view list = "", std::string_view member = "") { within(list, member); }
    void within(std::string_view list, std::string_view member);
    void item(size_t index) { item_ = index; }

    // `name(*this, result)` adds the fields the failing step stands for.
    template <typename Name>
    void note(status_t result, const Name& name) {
        if (result != 0) name(*this, result);
    }
    template <typename Name>
    void outrank(status_t result, const Name& name) {
        name(*this, result);
    }

    // A field of the current item, or of the input when there is none; `field` empty for
    // the item itself.
    void add(std::string_view field, const std::string& value, status_t status);
    // The whole list, whichever item came last.
    void addList(const std::string& value, status_t status);
    // The tags of the current item, which one common-library call converted as a list.
    void tagsToHal(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, status_t status);
    void tagsFromHal(const char* halTags, const std::vector<std::string>& converted, bool vendorTagsOnly,
                     status_t status);
    // A legacy device pair: its type when the common library knew no name for it, else its
    // address.
    void deviceFromHal(audio_devices_t type, const char* address, const DeviceAddress& converted,
                       std::string_view typeField, std::string_view addressField, status_t status);
    // An interface device under `member`: its type name when the common library wrote no
    // type for it, else its address.
    void deviceToHal(const DeviceAddress& device, audio_devices_t convertedType, std::string_view member,
                     status_t status);

    // The status of the last field, 0 when there is none.
    status_t value() const { return fields_.empty() ? 0 : fields_.back().status; }
    // Replaces *fields with those kept, and returns value().
    status_t store(vesk_vec<FailingField>* fields) const;

  private:
    std::string path(std::string_view field) const;

    std::string list_;
    std::string member_;
    std::optional<size_t> item_;
    std::vector<FailingField> fields_;
};

// The recorder itself, for FailingFields to store (LastFailure.h's finished()).
inline FieldRecorder finished(FieldRecorder recorder) {
    return recorder;
}

// A legacy text field's text: up to its NUL, or all `size` bytes when it holds none.
std::string legacyText(const char* field, size_t size);
std::string hex(uint32_t value);

// A failing value as FailingField holds it: enumerations of the legacy side in decimal,
// masks in hexadecimal.
inline std::string valueText(const vesk_string& text) {
    return text;
}
inline std::string valueText(int32_t value) {
    return std::to_string(value);
}
inline std::string valueText(uint32_t value) {
    return hex(value);
}

}  // namespace velmora::hardware::audio::V7_0::implementation::detail

// Only the library's sources include this header; they name it without its namespace.
namespace velmora::hardware::audio::V7_0::implementation {
namespace {
using detail::FieldRecorder;
using detail::finished;
using detail::hex;
using detail::legacyText;
using detail::valueText;
}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation

#endif  // COREUTILS_SRC_FIELD_RECORDER_H
