// Records of the common audio package, as generated from its interface definition.
// Callers and this package share their layouts, so every size and offset is fixed.
#ifndef VESK_AUDIO_COMMON_TYPES_H
#define VESK_AUDIO_COMMON_TYPES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "vesk/vesk_string.h"
#include "vesk/vesk_vec.h"

namespace velmora::hardware::audio::common::V7_0 {

// A device in interface form: its type name and its address. The address is either a
// text (`id`) or, for Bluetooth devices, a MAC address; `kind` says which one is meant.
struct DeviceAddress {
    // Both forms have storage of their own side by side, so filling one does not clear the other
    // and readers must look at `kind` first. The sizes add up without padding: 16 for id, 6 for
    // mac and 1 each for kind and reserved make 24.
    struct Address {
        enum class Kind : uint8_t { id = 0, mac = 1 };

        vesk_string id;
        std::array<uint8_t, 6> mac{};
        Kind kind = Kind::id;
        // Occupies the byte that would otherwise be tail padding; operator== does not look at it.
        uint8_t reserved = 0;
    };

    vesk_string deviceType;
    Address address;
};
static_assert(sizeof(DeviceAddress::Address) == 24, "DeviceAddress::Address layout");
static_assert(sizeof(DeviceAddress) == 40, "DeviceAddress layout");
static_assert(offsetof(DeviceAddress, deviceType) == 0, "DeviceAddress layout");
static_assert(offsetof(DeviceAddress, address) == 16, "DeviceAddress layout");

// Compares just the form named by `kind`: two text addresses with the same id are equal even if
// their mac bytes differ, and a text address is never equal to a MAC address.
inline bool operator==(const DeviceAddress::Address& lhs, const DeviceAddress::Address& rhs) {
    if (lhs.kind != rhs.kind) return false;
    return lhs.kind == DeviceAddress::Address::Kind::mac ? lhs.mac == rhs.mac : lhs.id == rhs.id;
}
inline bool operator==(const DeviceAddress& lhs, const DeviceAddress& rhs) {
    return lhs.deviceType == rhs.deviceType && lhs.address == rhs.address;
}

struct RecordTrackMetadata {
    // Where a record track goes: nothing, or a device (discriminator 1).
    class Destination {
      public:
        enum class Discriminator : uint8_t { unspecified = 0, device = 1 };

        // No DeviceAddress is constructed in the union here, which matches the initial unspecified
        // discriminator. The layout check sits in a member function because discriminator_ is
        // private and offsetof needs the complete class.
        Destination() noexcept { static_assert(offsetof(Destination, discriminator_) == 40, "Destination layout"); }
        // Delegating first sets discriminator_ before the assignment reads it; without that,
        // device() could assign to an object that was never constructed.
        Destination(const Destination& other) : Destination() { *this = other; }
        Destination(Destination&& other) noexcept : Destination() { *this = std::move(other); }
        // A union does not destroy its members by itself, so a held device has to be destroyed
        // explicitly.
        ~Destination() { unspecified(); }

        Destination& operator=(const Destination& other) {
            if (this == &other) return *this;
            if (other.holdsDevice()) {
                // The copy is made in a temporary before this object changes, so if copying
                // throws, the old destination stays whole.
                device(DeviceAddress(other.device()));
            } else {
                unspecified();
            }
            return *this;
        }
        Destination& operator=(Destination&& other) noexcept {
            if (this == &other) return *this;
            if (other.holdsDevice()) {
                device(std::move(other.device_));
                // The source ends up unspecified instead of holding a moved-from device.
                other.unspecified();
            } else {
                unspecified();
            }
            return *this;
        }

        uint8_t getDiscriminator() const noexcept { return static_cast<uint8_t>(discriminator_); }
        const DeviceAddress& device() const noexcept { return device_; }  // only while one is held
        void device(DeviceAddress&& address) noexcept {
            if (holdsDevice()) {
                device_ = std::move(address);
            } else {
                // Nothing lives in the union yet, so the device is constructed in place instead of
                // assigned. The discriminator follows, since it decides whether a destructor runs
                // later.
                new (&device_) DeviceAddress(std::move(address));
                discriminator_ = Discriminator::device;
            }
        }
        void unspecified() noexcept {
            // Destroys before the discriminator is reset, as holdsDevice() depends on it. A second
            // call finds no device and changes nothing.
            if (holdsDevice()) device_.~DeviceAddress();
            discriminator_ = Discriminator::unspecified;
        }

        friend bool operator==(const Destination& lhs, const Destination& rhs) {
            if (lhs.discriminator_ != rhs.discriminator_) return false;
            // device_ is read only when both sides hold one; two unspecified destinations are
            // equal.
            return !lhs.holdsDevice() || lhs.device_ == rhs.device_;
        }

      private:
        bool holdsDevice() const noexcept { return discriminator_ == Discriminator::device; }

        // Being in a union, device_ is neither constructed nor destroyed automatically;
        // discriminator_ tells whether it is alive.
        union {
            DeviceAddress device_;
        };
        Discriminator discriminator_ = Discriminator::unspecified;
    };

    vesk_string source;
    float gain = 0.0f;
    Destination destination;
    vesk_string channelMask;
    vesk_vec<vesk_string> tags;
};
// The discriminator at offset 40 ends at 41, and 8-byte alignment rounds the size up to 48.
static_assert(sizeof(RecordTrackMetadata::Destination) == 48, "Destination layout");
static_assert(sizeof(RecordTrackMetadata) == 104, "RecordTrackMetadata layout");
static_assert(offsetof(RecordTrackMetadata, source) == 0, "RecordTrackMetadata layout");
static_assert(offsetof(RecordTrackMetadata, gain) == 16, "RecordTrackMetadata layout");
// gain ends at 20, so four bytes of padding precede the destination.
static_assert(offsetof(RecordTrackMetadata, destination) == 24, "RecordTrackMetadata layout");
static_assert(offsetof(RecordTrackMetadata, channelMask) == 72, "RecordTrackMetadata layout");
static_assert(offsetof(RecordTrackMetadata, tags) == 88, "RecordTrackMetadata layout");

struct SinkMetadata {
    vesk_vec<RecordTrackMetadata> tracks;
};
static_assert(sizeof(SinkMetadata) == 16, "SinkMetadata layout");

struct PlaybackTrackMetadata {
    vesk_string usage;
    vesk_string contentType;
    float gain = 0.0f;
    vesk_string channelMask;
    vesk_vec<vesk_string> tags;
};
static_assert(sizeof(PlaybackTrackMetadata) == 72, "PlaybackTrackMetadata layout");
static_assert(offsetof(PlaybackTrackMetadata, usage) == 0, "PlaybackTrackMetadata layout");
static_assert(offsetof(PlaybackTrackMetadata, contentType) == 16, "PlaybackTrackMetadata layout");
static_assert(offsetof(PlaybackTrackMetadata, gain) == 32, "PlaybackTrackMetadata layout");
// As in the record track, four padding bytes follow gain, which ends at 36.
static_assert(offsetof(PlaybackTrackMetadata, channelMask) == 40, "PlaybackTrackMetadata layout");
static_assert(offsetof(PlaybackTrackMetadata, tags) == 56, "PlaybackTrackMetadata layout");

struct SourceMetadata {
    vesk_vec<PlaybackTrackMetadata> tracks;
};
static_assert(sizeof(SourceMetadata) == 16, "SourceMetadata layout");

}  // namespace velmora::hardware::audio::common::V7_0

#endif  // VESK_AUDIO_COMMON_TYPES_H
