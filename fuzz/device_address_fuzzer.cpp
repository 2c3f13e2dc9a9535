// The device-address pair, both ways: a legacy pair (any 32 bytes of address, so also one
// without a NUL) to an interface address and back, and an interface address (names and
// texts of any length, embedded NULs) to a legacy pair and back. Against the model, the
// address text may also be one of the output's own, from any of its bytes.
#include <strings.h>

#include "CoreUtils.h"
#include "FuzzSupport.h"
#include "ModelCheck.h"

namespace {

using namespace coreutils::fuzz;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;

constexpr size_t kField = AUDIO_DEVICE_ADDRESS_SIZE;

bool sameAddressText(const char* lhs, const char* rhs, const DeviceAddress& device) {
    // A MAC address comes back in the common library's spelling of the digits.
    return device.address.kind == DeviceAddress::Address::Kind::mac ? strcasecmp(lhs, rhs) == 0
                                                                    : std::strcmp(lhs, rhs) == 0;
}

// A legacy address field: a known text, or any 32 bytes.
void legacyAddress(Input& in, char (&text)[kField]) {
    if (in.flag()) {
        std::strncpy(text, kAddresses[in.u8() % std::size(kAddresses)], kField);
    } else {
        in.bytes(text, kField);
    }
}

void legacyFirst(Input& in) {
    const audio_devices_t type = in.value(kDeviceValues);
    char text[kField];
    legacyAddress(in, text);
    const auto address = exactField(text, kField);

    DeviceAddress device;
    const status_t status = CoreUtils::deviceAddressFromHal(type, address.get(), &device);
    FUZZ_CHECK(sameBytes(address.get(), text, kField));
    FUZZ_CHECK(isCommonStatus(status));
    if (!terminatedWithin(text, kField)) FUZZ_CHECK(status != 0);
    if (status != 0) return;

    audio_devices_t backType = ~type;
    const auto back = exactField(std::string(kField, 'x').data(), kField);
    FUZZ_CHECK(CoreUtils::deviceAddressToHal(device, &backType, back.get()) == 0);
    FUZZ_CHECK(backType == type);
    FUZZ_CHECK(terminatedWithin(back.get(), kField));
    FUZZ_CHECK(sameAddressText(back.get(), text, device));
}

void interfaceFirst(Input& in) {
    const DeviceAddress device = deviceAddress<DeviceAddress>(in);
    audio_devices_t type = in.u32();
    const auto field = exactField(std::string(kField, static_cast<char>(in.u8() | 1)).data(), kField);

    const status_t status = CoreUtils::deviceAddressToHal(device, &type, field.get());
    FUZZ_CHECK(isCommonStatus(status));
    FUZZ_CHECK(terminatedWithin(field.get(), kField));
    if (status != 0) return;

    // A legacy pair that converts back gives the same legacy pair again.
    DeviceAddress again;
    if (CoreUtils::deviceAddressFromHal(type, field.get(), &again) != 0) return;
    audio_devices_t typeAgain = ~type;
    const auto fieldAgain = exactField(std::string(kField, 'y').data(), kField);
    FUZZ_CHECK(CoreUtils::deviceAddressToHal(again, &typeAgain, fieldAgain.get()) == 0);
    FUZZ_CHECK(typeAgain == type);
    FUZZ_CHECK(sameAddressText(fieldAgain.get(), field.get(), again));
}

// Where the address text lies: in a field of its own, or in one of the output's own texts
// (re-typing a device in place), from any of its bytes up to its terminator.
struct AddressText {
    enum class In { field, deviceType, addressId };
    In in;
    size_t offset;

    static AddressText from(Input& input) {
        static constexpr In kPlaces[] = {In::field, In::field, In::deviceType, In::addressId};
        const In place = kPlaces[input.u8() % std::size(kPlaces)];
        return AddressText{place, input.u16()};
    }
    const char* of(const char* field, const DeviceAddress& device) const {
        if (in == In::field) return field;
        const vesk_string& own = in == In::deviceType ? device.deviceType : device.address.id;
        return own.c_str() + offset % (own.size() + 1);
    }
};

void fromHalAgainstModel(Input& in, Script script) {
    const audio_devices_t type = in.value(kDeviceValues);
    char text[kField];
    legacyAddress(in, text);
    const auto address = exactField(text, kField);
    const DeviceAddress stale = deviceAddress<DeviceAddress>(in);
    const AddressText place = AddressText::from(in);
    compareWithModel("deviceAddressFromHal", script, &CoreUtils::deviceAddressFromHal,
                     &coreutils::model::deviceAddressFromHal, [&](auto operation, Fields* fields) {
                         DeviceAddress device = stale;
                         const status_t status = operation(type, place.of(address.get(), device), &device);
                         describe(fields, "deviceAddress", device);
                         return status;
                     });
}

void toHalAgainstModel(Input& in, Script script) {
    const DeviceAddress device = deviceAddress<DeviceAddress>(in);
    const audio_devices_t earlierType = in.u32();
    const std::string earlierField(kField, static_cast<char>(in.u8()));
    compareWithModel("deviceAddressToHal", script, &CoreUtils::deviceAddressToHal,
                     &coreutils::model::deviceAddressToHal, [&](auto operation, Fields* fields) {
                         audio_devices_t type = earlierType;
                         const auto field = exactField(earlierField.data(), kField);
                         const status_t status = operation(device, &type, field.get());
                         describe(fields, "halDeviceType", type);
                         fields->push_back("halDeviceAddress = " + shownBytes(field.get(), kField));
                         return status;
                     });
}

constexpr Way kWays[] = {{&toHalAgainstModel, &interfaceFirst}, {&fromHalAgainstModel, &legacyFirst}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runWay(kWays, data, size);
}
