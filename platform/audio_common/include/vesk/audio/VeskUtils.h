// Conversions between legacy audio values and their interface names.
//
// Statuses: 0 on success; -EINVAL for a value or name that has no counterpart, a
// malformed address or tag, or a legacy text field holding no NUL; -EOVERFLOW for a text
// that does not fit its legacy field. After a failure the output holds what the
// operation documents below; nothing is ever written or read past a legacy field.
//
// Tags: a legacy tag text is the tags joined by kTagSeparator (';'). A tag is non-empty
// text without the separator or NUL. A vendor tag has the form "VX_<VENDOR>_<value>",
// where <VENDOR> is one or more upper-case letters or digits and <value> is non-empty.
#ifndef VESK_AUDIO_VESKUTILS_H
#define VESK_AUDIO_VESKUTILS_H

#include <string>
#include <vector>

#include "vesk/audio/common_types.h"
#include "vesk/audio/export.h"
#include "vesk/audio/legacy_types.h"

namespace velmora::hardware::audio::common::V7_0::implementation {

class VESK_AUDIO_EXPORT VeskUtils {
  public:
    static constexpr char kTagSeparator = ';';

    VeskUtils() = delete;

    // Writes the device type and the address text (terminated, the rest of the 32 bytes
    // zeroed). An unknown type name writes AUDIO_DEVICE_NONE and gives -EINVAL; an address
    // that does not fit is cut to 31 bytes and gives -EOVERFLOW; an address holding a NUL
    // is cut there and gives -EINVAL (-EOVERFLOW if the text before the NUL does not fit).
    static status_t deviceAddressToHal(const DeviceAddress& device, audio_devices_t* halDeviceType,
                                       char* halDeviceAddress);
    // Reads at most 32 bytes of `halDeviceAddress` (null reads as empty). Bluetooth devices
    // take a MAC address "XX:XX:XX:XX:XX:XX"; every other device takes the text as it is.
    // The device is replaced whole; on failure the fields that could not be converted are
    // left empty.
    static status_t deviceAddressFromHal(audio_devices_t halDeviceType, const char* halDeviceAddress,
                                         DeviceAddress* device);

    // Name lookups: the ...ToHal forms never allocate. A failed lookup leaves the output
    // untouched.
    static status_t audioSourceFromHal(audio_source_t halSource, vesk_string* source);
    static status_t audioSourceToHal(const vesk_string& source, audio_source_t* halSource);
    static status_t audioUsageFromHal(audio_usage_t halUsage, vesk_string* usage);
    static status_t audioUsageToHal(const vesk_string& usage, audio_usage_t* halUsage);
    static status_t audioContentTypeFromHal(audio_content_type_t halContentType, vesk_string* contentType);
    static status_t audioContentTypeToHal(const vesk_string& contentType, audio_content_type_t* halContentType);
    static status_t audioChannelMaskFromHal(audio_channel_mask_t halChannelMask, bool isInput,
                                            vesk_string* channelMask);
    static status_t audioChannelMaskToHal(const vesk_string& channelMask, audio_channel_mask_t* halChannelMask);

    // Reads at most AUDIO_TAGS_SIZE bytes, stopping at the first NUL; empty pieces are skipped.
    // A field that holds no NUL gives one more, last piece: its tail after the last separator
    // (possibly empty) followed by one NUL, the mark that the two operations below recognise.
    static std::vector<std::string> splitAudioTags(const char* halTags);
    // Keeps the vendor tags in order, and a marked tail as it is, whatever it holds.
    static std::vector<std::string> filterOutNonVendorTags(const std::vector<std::string>& tags);
    static vesk_vec<vesk_string> filterOutNonVendorTags(const vesk_vec<vesk_string>& tags);
    // Copies every tag; gives -EINVAL if any of them is not a valid tag, and -EOVERFLOW
    // (which wins) if the tags joined would not fit a legacy tag field with its NUL or the
    // last one is a marked tail. A marked tail is copied without its mark when not empty, so
    // a field without NUL gives -EOVERFLOW and the same tail, filtered first or not.
    static status_t audioTagsFromHal(const std::vector<std::string>& tags, vesk_vec<vesk_string>* halTags);
    // Writes the valid tags joined, terminated, and zeroes the rest of the 256 bytes. An
    // invalid tag is left out and gives -EINVAL; a text that does not fit is cut to 255
    // bytes and gives -EOVERFLOW, which wins over -EINVAL.
    static status_t audioTagsToHal(const vesk_vec<vesk_string>& tags, char* halTags);
};

}  // namespace velmora::hardware::audio::common::V7_0::implementation

#endif  // VESK_AUDIO_VESKUTILS_H
