/*
 * Turns the failing status of a conversion into records that each hold a path, the offending value
 * as text and a status. The tag methods convert each tag again on its own to find which ones fail,
 * and fall back to one record for the whole list. The device methods instead judge from what the
 * conversion left in its output how far it got. All of them append through add, which builds the
 * path from the list, item and member set beforehand, and store hands the records over at the end.
 */
#include "FieldRecorder.h"

#include <cstdio>
#include <cstring>

#include "vesk/audio/VeskUtils.h"

namespace velmora::hardware::audio::V7_0::implementation::detail {

using common::V7_0::implementation::VeskUtils;

namespace {

constexpr std::string_view kTags = "tags";

std::string indexed(std::string_view name, size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

std::string_view view(const vesk_string& text) {
    return std::string_view(text.c_str(), text.size());
}

// Where each of `picked` lies in `all`, of which the common library's filter kept it; the
// filter keeps the order, so one pass finds them all, a repeated tag at its own place.
// nullopt where `all` holds it no more.
template <typename Picked, typename All, typename View>
std::vector<std::optional<size_t>> placesOf(const Picked& picked, const All& all, View view) {
    std::vector<std::optional<size_t>> places;
    places.reserve(picked.size());
    size_t next = 0;
    for (const auto& tag : picked) {
        // A miss leaves next where it was, so later tags can still be found. Picking {a, a} out of
        // {a, b, a} gives places 0 and 2.
        size_t at = next;
        while (at < all.size() && view(all[at]) != view(tag)) ++at;
        if (at < all.size()) {
            places.emplace_back(at);
            next = at + 1;
        } else {
            places.emplace_back();
        }
    }
    return places;
}

std::string macText(const DeviceAddress::Address& address) {
    // sizeof counts the terminator: 18 characters for six digit pairs, five colons and the NUL.
    char text[sizeof("XX:XX:XX:XX:XX:XX")];
    const auto& mac = address.mac;
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

}  // namespace

std::string legacyText(const char* field, size_t size) {
    // A field without a NUL gives exactly size characters, which is how tagsFromHal recognises
    // one.
    return field == nullptr ? std::string() : std::string(field, strnlen(field, size));
}

std::string hex(uint32_t value) {
    char text[sizeof("0xFFFFFFFF")];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

void FieldRecorder::within(std::string_view list, std::string_view member) {
    list_ = list;
    member_ = member;
    // An index left from the previous list would otherwise appear in paths of the new one.
    item_.reset();
}

std::string FieldRecorder::path(std::string_view field) const {
    // With list "tracks", item 2, an empty member and field "tags" this gives "tracks[2].tags".
    // The member follows the index directly, so it must bring its own dot. Without an item the
    // path is the field alone, or the list's name if the field is empty too.
    std::string path = item_ ? indexed(list_, *item_) + member_ : std::string();
    if (!field.empty()) path += (path.empty() ? "" : ".") + std::string(field);
    return item_ || !field.empty() ? path : list_;
}

void FieldRecorder::add(std::string_view field, const std::string& value, status_t status) {
    FailingField& failing = fields_.emplace_back();
    failing.path = path(field);
    failing.value = value;
    failing.status = status;
}

void FieldRecorder::addList(const std::string& value, status_t status) {
    // Without an item and a field, path returns the bare list name.
    item_.reset();
    add("", value, status);
}

void FieldRecorder::tagsToHal(const vesk_vec<vesk_string>& tags, bool vendorTagsOnly, status_t status) {
    const vesk_vec<vesk_string> converted = vendorTagsOnly ? VeskUtils::filterOutNonVendorTags(tags) : tags;
    const auto places = placesOf(converted, tags, [](const vesk_string& tag) { return view(tag); });
    const size_t before = fields_.size();
    std::string joined;
    char scratch[AUDIO_TAGS_SIZE];
    for (size_t i = 0; i < converted.size(); ++i) {
        const vesk_string& tag = converted[i];
        if (i != 0) joined += VeskUtils::kTagSeparator;
        joined.append(tag.c_str(), tag.size());
        const status_t alone = VeskUtils::audioTagsToHal(vesk_vec<vesk_string>{tag}, scratch);
        if (alone != 0) add(places[i] ? indexed(kTags, *places[i]) : std::string(kTags), std::string(tag), alone);
    }
    // Tags that each convert alone can still fail together, and a lone failure may have another
    // status than the whole. In both cases the joined text is recorded too, so the last record
    // carries `status`.
    if (fields_.size() == before || fields_.back().status != status) add(kTags, joined, status);
}

void FieldRecorder::tagsFromHal(const char* halTags, const std::vector<std::string>& converted, bool vendorTagsOnly,
                                status_t status) {
    const std::string text = legacyText(halTags, AUDIO_TAGS_SIZE);
    const size_t before = fields_.size();
    // A field without a NUL fails as a whole; its last tag is cut.
    if (text.size() < AUDIO_TAGS_SIZE) {
        const std::vector<std::string> split =
                vendorTagsOnly ? VeskUtils::splitAudioTags(halTags) : std::vector<std::string>();
        // The filtered tags are looked up in the full split, so that an index counts the tags
        // dropped as well; unfiltered, each tag's place is its own index.
        const std::vector<std::string>& all = vendorTagsOnly ? split : converted;
        const auto places = placesOf(converted, all, [](const std::string& tag) { return std::string_view(tag); });
        vesk_vec<vesk_string> scratch;
        for (size_t i = 0; i < converted.size(); ++i) {
            const status_t alone = VeskUtils::audioTagsFromHal({converted[i]}, &scratch);
            if (alone != 0) add(places[i] ? indexed(kTags, *places[i]) : std::string(kTags), converted[i], alone);
        }
    }
    if (fields_.size() == before || fields_.back().status != status) add(kTags, text, status);
}

void FieldRecorder::deviceFromHal(audio_devices_t type, const char* address, const DeviceAddress& converted,
                                  std::string_view typeField, std::string_view addressField, status_t status) {
    // An empty deviceType means that the type itself was not converted; once it is filled in, the
    // address is to blame.
    if (converted.deviceType.empty()) {
        add(typeField, hex(type), status);
    } else {
        add(addressField, legacyText(address, AUDIO_DEVICE_ADDRESS_SIZE), status);
    }
}

void FieldRecorder::deviceToHal(const DeviceAddress& device, audio_devices_t convertedType, std::string_view member,
                                status_t status) {
    const std::string prefix(member);
    // This relies on the caller setting the type to AUDIO_DEVICE_NONE before converting, as
    // failing::deviceAddressToHal does.
    if (convertedType == AUDIO_DEVICE_NONE) {
        add(prefix + "deviceType", std::string(device.deviceType), status);
    } else if (device.address.kind == DeviceAddress::Address::Kind::id) {
        add(prefix + "address.id", std::string(device.address.id), status);
    } else {
        add(prefix + "address.mac", macText(device.address), status);
    }
}

status_t FieldRecorder::store(vesk_vec<FailingField>* fields) const {
    *fields = fields_;
    return value();
}

}  // namespace velmora::hardware::audio::V7_0::implementation::detail
