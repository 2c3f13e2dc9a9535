#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is laid out as the target's reader takes its input (fuzz/FuzzSupport.h and
fuzz/ModelCheck.h): a mode byte, the scriptable platform's answers (a length byte and that
many bytes, tests/fakes/ScriptedPlatform.h), then fields in the order the target reads them.
Run again after changing the targets' input layout, and commit the result.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Seed:
    def __init__(self):
        self.data = bytearray()
        self.script = b""

    def answers(self, *script):  # a copy answered so by the platform, call after call
        seed = Seed()
        seed.data = bytearray(self.data)
        seed.script = b"".join(script)
        assert len(seed.script) < 256
        return seed

    def u8(self, *values):
        self.data += bytes(values)
        return self

    def u16(self, value):
        self.data += struct.pack("<H", value)
        return self

    def u32(self, value):
        self.data += struct.pack("<I", value & 0xFFFFFFFF)
        return self

    def f32(self, value):
        self.data += struct.pack("<f", value)
        return self

    def raw(self, data):
        self.data += data
        return self

    def known(self, index):  # a known name, as it is
        return self.u8(0, index)

    def text(self, data):  # any bytes, up to 255 of them
        return self.u8(4, 0, len(data)).raw(data)

    def run(self, length, char):  # a long run of one byte
        return self.u8(5, 0).u16(length).u8(ord(char))

    def value(self, index):  # a known 32-bit value
        return self.u8(1, index)

    def any_value(self, value):
        return self.u8(0).u32(value)


def field(text, size):
    return text.ljust(size, b"\0")[:size]


# One answer of the scriptable platform: a status and how much of its output it writes.
STATUS = {"ok": 0, "-EINVAL": 4, "-EOVERFLOW": 5, "negative": 6, "positive": 7}
WRITE = {"whole": 0, "part": 1, "none": 2}


def answer(status="ok", write="whole", magnitude=0, part=0):
    return bytes([STATUS[status], magnitude, WRITE[write] + 3 * part])


# The enumeration's answer for one name: the exact flag names, their C-string views too, any
# name, none.
EXACT, LENIENT, ANY, NONE = b"\0", b"\1", b"\2", b"\3"


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    for name, seed in seeds.items():
        data = bytes(seed.data)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data[:1] + bytes([len(seed.script)]) + seed.script + data[1:])


# Indices into the tables of FuzzSupport.h and TrackNames.h.
SPEAKER, A2DP, BUS, BUILTIN_MIC, IN_BUS, DEVICE_NONE = 2, 6, 9, 10, 15, 0
DEV_SPEAKER, DEV_A2DP, DEV_BUS = 1, 5, 8
ADDR_BUS, ADDR_MAC, ADDR_MAC_LOWER, ADDR_31, ADDR_32 = 1, 2, 3, 6, 7

# An address text of the output's own: the output's device type and address id, then the
# text that is passed, in the type (0) or the id (1), from `offset` on (at its size, the
# terminator).
def own_text(stale_id, in_id, offset):
    seed = Seed().u8(1).value(IN_BUS).u8(1, ADDR_BUS).known(DEV_BUS).u8(0).raw(stale_id)
    return seed.u8(3 if in_id else 2).u16(offset)


legacy_bus = Seed().u8(1).value(BUS).u8(1, ADDR_BUS)
interface_bus = Seed().u8(0).known(DEV_BUS).u8(0).known(ADDR_BUS).u32(7).u8(0x55)
write("device_address", {
    "legacy_speaker": Seed().u8(1).value(SPEAKER).u8(1, 0),
    "legacy_bus": legacy_bus,
    "legacy_bus_positive_status": legacy_bus.answers(answer("positive", magnitude=3)),
    "legacy_bus_type_alone": legacy_bus.answers(answer("-EINVAL", "part")),
    "legacy_own_id": own_text(bytes([0, ADDR_BUS]), True, 0),
    "legacy_own_id_40": own_text(Seed().run(40, "a").data, True, 0),
    "legacy_own_id_tail": own_text(bytes([0, ADDR_BUS]), True, 5),
    "legacy_own_id_terminator": own_text(bytes([0, ADDR_BUS]), True, len("bus0_media_out")),
    "legacy_own_type": own_text(bytes([0, ADDR_BUS]), False, 0),
    "legacy_own_type_terminator": own_text(bytes([0, ADDR_BUS]), False, len("AUDIO_DEVICE_OUT_BUS")),
    "legacy_mac": Seed().u8(1).value(A2DP).u8(1, ADDR_MAC),
    "legacy_mac_lower_case": Seed().u8(1).value(A2DP).u8(1, ADDR_MAC_LOWER),
    "legacy_address_31": Seed().u8(1).value(BUILTIN_MIC).u8(1, ADDR_31),
    "legacy_address_without_nul": Seed().u8(1).value(BUS).u8(0).raw(b"x" * 32),
    "legacy_no_device": Seed().u8(1).value(DEVICE_NONE).u8(1, ADDR_BUS),
    "legacy_unknown_device": Seed().u8(1).any_value(0x12345).u8(1, ADDR_BUS),
    "interface_bus": interface_bus,
    "interface_bus_address_part": interface_bus.answers(answer("ok", "part", part=5)),
    "interface_bus_negative": interface_bus.answers(answer("negative", "whole", magnitude=18)),
    "interface_mac": Seed().u8(0).known(DEV_A2DP).u8(1).raw(bytes([0, 0x1A, 0x7D, 0xDA, 0x71, 0x13])).u32(0).u8(1),
    "interface_address_32": Seed().u8(0).known(DEV_BUS).u8(0).known(ADDR_32).u32(0).u8(0x55),
    "interface_long_address": Seed().u8(0).known(DEV_SPEAKER).u8(0).run(40, "a").u32(0).u8(0x55),
    "interface_embedded_nul": Seed().u8(0).known(DEV_BUS).u8(0).text(b"ab\0cd").u32(0).u8(0x55),
    "interface_unknown_type": Seed().u8(0).text(b"AUDIO_DEVICE_OUT_NOWHERE").u8(0).known(ADDR_BUS).u32(0).u8(0x55),
})


def flags_names(direction, names, count=None):
    seed = Seed().u8(2 | direction)
    if count is None:
        seed.u8(0, len(names))
    else:
        seed.u8(63).u16(count)
    for name in names:
        seed.raw(name)
    return seed.u32(0xFFFFFFFF)


FAST, RAW, INPUT_NONE, OUT_FAST, OUT_NONE, UNKNOWN, EMPTY = 0, 2, 11, 14, 31, 32, 33
write("flags", {
    "input_mask_0": Seed().u8(0).u32(0),
    "input_mask_fast_raw": Seed().u8(0).u32(0x5),
    "input_mask_unnamed_bit": Seed().u8(0).u32(0x801),
    "input_mask_all": Seed().u8(0).u32(0xFFFFFFFF),
    "output_mask_bit_31": Seed().u8(1).u32(0x80000000),
    "output_mask_unnamed_bits": Seed().u8(1).u32(0x1800),
    "output_mask_all": Seed().u8(1).u32(0xFFFFFFFF),
    "input_names": flags_names(0, [bytes([0, FAST]), bytes([0, UNKNOWN]), bytes([0, RAW])]),
    "input_names_any": flags_names(0, [bytes([0, FAST]), bytes([0, UNKNOWN]), bytes([0, RAW])]).answers(ANY * 3),
    "input_names_none": flags_names(0, [bytes([0, FAST]), bytes([0, RAW])]).answers(NONE, EXACT),
    "input_mask_all_lenient": Seed().u8(0).u32(0xFFFFFFFF).answers(LENIENT * 32),
    "output_mask_all_none": Seed().u8(1).u32(0xFFFFFFFF).answers((NONE + EXACT) * 16),
    "input_names_repeated": flags_names(0, [bytes([0, FAST]), bytes([0, FAST])]),
    "input_name_of_output": flags_names(0, [bytes([0, OUT_FAST])]),
    "output_name_of_input": flags_names(1, [bytes([0, FAST]), bytes([0, OUT_FAST])]),
    "input_none_alone": flags_names(0, [bytes([0, INPUT_NONE])]),
    "output_none_and_others": flags_names(1, [bytes([0, OUT_NONE]), bytes([0, OUT_FAST])]),
    "input_lower_case": flags_names(0, [bytes([7, FAST, 0])]),
    "input_trailing_blank": flags_names(0, [bytes([6, FAST, 21, 0x20])]),
    "input_empty_name": flags_names(0, [bytes([0, EMPTY])]),
    "input_embedded_nul": flags_names(0, [bytes([4, 0, 23]) + b"AUDIO_INPUT_FLAG_FAST\0x"]),
    "input_embedded_nul_lenient": flags_names(0, [bytes([4, 0, 23]) + b"AUDIO_INPUT_FLAG_FAST\0x"]).answers(LENIENT),
    "input_long_list": flags_names(0, [], count=600),
})


def microphone_record(device_id=b"builtin_mic", device=0x80000004, address=b"bottom", channels=(1, 0, 2),
                      count=3, id_value=0x11111111):
    data = bytearray()
    data += field(device_id, 32)
    data += struct.pack("<iI", id_value, device)
    data += field(address, 32)
    data += struct.pack("<30i", *(list(channels) + [0] * (30 - len(channels))))
    data += struct.pack("<iiifffiI", 1, 2, 3, -37.0, 120.0, 10.0, 1, count)
    data += struct.pack("<256f", *[100.0 * (i + 1) for i in range(256)])
    data += struct.pack("<256f", *[-float(i) for i in range(256)])
    data += struct.pack("<6f", 0.1, 0.2, 0.3, 0.0, 0.0, 1.0)
    assert len(data) == 2296
    return bytes(data)


def microphone_info(device_id, address, channels, points):
    seed = Seed().u8(0).raw(device_id).raw(address)
    seed.u8(0, len(channels))
    for channel in channels:
        seed.u8(1).u32(channel) if channel else seed.u8(0)
    seed.u32(1).u32(2).u32(3).f32(-37.0).f32(120.0).f32(10.0).u32(1)
    if points < 200:
        seed.u8(points)
    else:
        seed.u8(255).u16(points)
    for i in range(points):
        seed.f32(100.0 * i).f32(-1.0 * i)
    seed.f32(0.1).f32(0.2).f32(0.3).f32(0.0).f32(0.0).f32(1.0)
    return seed.u8(0x5A)


MIC_ID, ID_31, ID_32 = 1, 2, 3
mic_address = bytes([0, BUILTIN_MIC - 1, 0, 0, 4])  # AUDIO_DEVICE_IN_BUILTIN_MIC, address "bottom"
SIGNALLING_NANS = 3  # every float of the record a signalling NaN, against the model
legacy_microphone = Seed().u8(1).raw(microphone_record()).u8(1)
write("microphone", {
    "legacy_record": legacy_microphone,
    "legacy_record_positive_status": legacy_microphone.answers(answer("positive", magnitude=2)),
    "legacy_record_type_alone": legacy_microphone.answers(answer("-EINVAL", "part")),
    "legacy_record_signalling_nans": Seed().raw(legacy_microphone.data).u8(0, SIGNALLING_NANS),
    "legacy_no_channels_no_points": Seed().u8(1).raw(microphone_record(channels=(), count=0)).u8(1),
    "legacy_all_points": Seed().u8(1).raw(microphone_record(channels=[0] * 29 + [5], count=256)).u8(0),
    "legacy_count_past_capacity": Seed().u8(1).raw(microphone_record(count=257)).u8(0),
    "legacy_id_without_nul": Seed().u8(1).raw(microphone_record(device_id=b"m" * 32)).u8(1),
    "legacy_address_without_nul": Seed().u8(1).raw(microphone_record(address=b"a" * 32)).u8(1),
    "legacy_unknown_device": Seed().u8(1).raw(microphone_record(device=0x7)).u8(1),
    "interface_record": microphone_info(bytes([0, MIC_ID]), mic_address, [3, 0, 1], 10),
    "interface_record_positive_status": microphone_info(bytes([0, MIC_ID]), mic_address, [3, 0, 1], 10).answers(
        answer("positive", magnitude=4)),
    "interface_record_signalling_nans": microphone_info(bytes([0, MIC_ID]), mic_address, [3, 0, 1], 10).raw(
        bytes(2 * 256 * 4)).u8(SIGNALLING_NANS),
    "interface_record_address_part": microphone_info(bytes([0, MIC_ID]), mic_address, [3, 0, 1], 10).answers(
        answer("ok", "part", part=3)),
    "interface_id_31": microphone_info(bytes([0, ID_31]), mic_address, [], 0),
    "interface_id_32": microphone_info(bytes([0, ID_32]), mic_address, [1], 1),
    "interface_id_embedded_nul": microphone_info(bytes([4, 0, 40]) + b"ab\0" + b"c" * 37, mic_address, [], 0),
    "interface_channels_30": microphone_info(bytes([0, MIC_ID]), mic_address, list(range(1, 31)), 2),
    "interface_channels_31": microphone_info(bytes([0, MIC_ID]), mic_address, list(range(1, 32)), 2),
    "interface_points_256": microphone_info(bytes([0, MIC_ID]), mic_address, [1], 256),
    "interface_points_257": microphone_info(bytes([0, MIC_ID]), mic_address, [1], 257),
    "interface_unknown_device": microphone_info(bytes([0, MIC_ID]), bytes([4, 0, 3]) + b"bad" + bytes([0, 0, 4]),
                                                [1], 1),
})

# Track metadata: indices into TrackNames.h.
SRC_MIC, SRC_HOTWORD, SRC_UNKNOWN = 1, 13, 14
MASK_NONE, MASK_OUT_STEREO, MASK_IN_STEREO, MASK_UNKNOWN = 0, 2, 8, 13
TAGS_EMPTY, TAGS_VENDOR, TAGS_MIXED, TAGS_EMPTY_PIECES = 0, 1, 2, 3


def sink_record(source, device, address, gain=0.5):
    seed = Seed().value(source).f32(gain).value(device)
    return seed.u8(1, address) if isinstance(address, int) else seed.u8(0).raw(address)


def sink_legacy(records, v7=None):
    seed = Seed().u8(0 if v7 is None else 1)
    if v7 is not None:
        seed.u8(v7)
    seed.u8(0, len(records))
    for record in records:
        seed.raw(record.data)
    return seed


def sink_v7_record(source, device, address, mask, tags):
    seed = sink_record(source, device, address)
    seed.value(mask)
    return seed.u8(1, tags) if isinstance(tags, int) else seed.u8(0).raw(tags)


def track_tags(names):
    seed = Seed().u8(0, len(names))
    for name in names:
        seed.raw(name)
    return seed.data


VENDOR_TAG, PLAIN_TAG, TAG_WITH_SEPARATOR = 0, 5, 6


def sink_track(source, device, mask, tags, gain=0.25):
    seed = Seed().raw(source).f32(gain)
    seed.u8(1).raw(device) if device is not None else seed.u8(0)
    return seed.raw(mask).raw(track_tags(tags))


def interface(tracks, vendor=0, earlier=(0, 0)):
    seed = Seed().u8(2).u8(0, len(tracks))
    for track in tracks:
        seed.raw(track.data)
    seed.u8(vendor)
    for count in earlier:
        seed.u8(count, *([0x77] * count))
    return seed


# Answers for the calls of two tracks: a positive status, parts of outputs, failures.
UNUSUAL = (answer("positive", magnitude=1), answer("ok", "part", part=2), answer("-EOVERFLOW", "none"),
           answer("ok", "part", part=1), answer("negative", magnitude=60), answer("ok", "none"),
           answer("positive", "part", magnitude=9, part=4), answer("-EINVAL"))


# The base operations, interposed, leave `shift` (-2 to 2) records more than they were given.
def base_leaves(shift):
    return 3 + 4 * (shift + 2)


def from_hal_v7_left(seed, shift):
    return Seed().raw(seed.data).u8(0, base_leaves(shift))


def to_hal_v7_left(seed, shift):
    # Read as the version-7 conversion: not validating, all tags, no earlier records.
    v7 = Seed().raw(seed.data)
    v7.data[0] = 3
    return v7.u8(base_leaves(shift))


bus = bytes([0, DEV_BUS, 0, ADDR_BUS])
sink_v7 = sink_legacy([sink_v7_record(SRC_MIC, BUS, ADDR_BUS, MASK_IN_STEREO, TAGS_MIXED),
                       sink_v7_record(SRC_MIC, 0, 0, MASK_NONE, TAGS_EMPTY_PIECES)], v7=0)
sink_interface = interface([sink_track(bytes([0, 1]), bus, bytes([0, 5]), [bytes([0, VENDOR_TAG])]),
                            sink_track(bytes([0, 0]), None, bytes([0, 0]), [])])
write("sink_metadata", {
    "v7_tracks_unusual_answers": sink_v7.answers(*UNUSUAL),
    "v7_base_left_fewer": from_hal_v7_left(sink_v7, -1),
    "v7_base_left_more": from_hal_v7_left(sink_v7, 1),
    "interface_unusual_answers": sink_interface.answers(*UNUSUAL),
    "interface_v7_base_left_fewer": to_hal_v7_left(sink_interface, -1),
    "interface_v7_base_left_more": to_hal_v7_left(sink_interface, 1),
    "legacy_empty": sink_legacy([]),
    "legacy_tracks": sink_legacy([sink_record(SRC_MIC, BUS, ADDR_BUS), sink_record(SRC_HOTWORD, 0, ADDR_MAC)]),
    "legacy_mac": sink_legacy([sink_record(SRC_MIC, A2DP, ADDR_MAC_LOWER)]),
    "legacy_address_without_nul": sink_legacy([sink_record(SRC_MIC, BUS, b"z" * 32)]),
    "legacy_unknown_source": sink_legacy([sink_record(SRC_UNKNOWN, BUS, ADDR_BUS)]),
    "v7_tracks": sink_legacy([sink_v7_record(SRC_MIC, BUS, ADDR_BUS, MASK_IN_STEREO, TAGS_MIXED),
                              sink_v7_record(SRC_MIC, 0, 0, MASK_NONE, TAGS_EMPTY_PIECES)], v7=0),
    "v7_vendor_only": sink_legacy([sink_v7_record(SRC_MIC, BUS, ADDR_BUS, MASK_IN_STEREO, TAGS_MIXED)], v7=1),
    "v7_output_mask": sink_legacy([sink_v7_record(SRC_MIC, 0, 0, MASK_OUT_STEREO, TAGS_VENDOR)], v7=0),
    "v7_tags_without_nul": sink_legacy([sink_v7_record(SRC_MIC, 0, 0, MASK_NONE, b"t" * 256)], v7=0),
    "interface_tracks": interface([sink_track(bytes([0, 1]), bus, bytes([0, 5]), [bytes([0, VENDOR_TAG])]),
                                   sink_track(bytes([0, 0]), None, bytes([0, 0]), [])], earlier=(1, 2)),
    "interface_vendor_only": interface([sink_track(bytes([0, 1]), None, bytes([0, 6]),
                                                   [bytes([0, VENDOR_TAG]), bytes([0, PLAIN_TAG])])], vendor=1),
    "interface_invalid_tag": interface([sink_track(bytes([0, 1]), None, bytes([0, 6]),
                                                   [bytes([0, TAG_WITH_SEPARATOR])])]),
    "interface_long_tag": interface([sink_track(bytes([0, 1]), None, bytes([0, 6]), [bytes([5, 0, 0, 1, 0x41])])]),
    "interface_unknown_names": interface([sink_track(bytes([4, 0, 3]) + b"x\0y", bytes([0, DEV_BUS, 0]) +
                                                     bytes([5, 0, 40, 0, 0x62]), bytes([4, 0, 0]), [])]),
})


def source_record(usage, content, gain=0.5):
    return Seed().value(usage).value(content).f32(gain)


def source_legacy(records, v7=None):
    return sink_legacy(records, v7)


def source_v7_record(usage, content, mask, tags):
    seed = source_record(usage, content).value(mask)
    return seed.u8(1, tags) if isinstance(tags, int) else seed.u8(0).raw(tags)


def source_track(usage, content, mask, tags, gain=0.25):
    return Seed().raw(usage).raw(content).f32(gain).raw(mask).raw(track_tags(tags))


USAGE_MEDIA, USAGE_UNKNOWN_VALUE, CONTENT_MUSIC, CONTENT_UNKNOWN_VALUE = 1, 16, 2, 6
MASK_OUT_STEREO_VALUE = 2
source_v7 = source_legacy([source_v7_record(USAGE_MEDIA, CONTENT_MUSIC, MASK_OUT_STEREO_VALUE, TAGS_MIXED),
                           source_v7_record(0, 0, MASK_NONE, TAGS_EMPTY_PIECES)], v7=0)
source_interface = interface([source_track(bytes([0, 1]), bytes([0, 2]), bytes([0, 2]), [bytes([0, VENDOR_TAG])]),
                              source_track(bytes([0, 0]), bytes([0, 0]), bytes([0, 0]), [])])
write("source_metadata", {
    "v7_tracks_unusual_answers": source_v7.answers(*UNUSUAL),
    "v7_base_left_fewer": from_hal_v7_left(source_v7, -1),
    "v7_base_left_more": from_hal_v7_left(source_v7, 1),
    "interface_unusual_answers": source_interface.answers(*UNUSUAL),
    "interface_v7_base_left_fewer": to_hal_v7_left(source_interface, -1),
    "interface_v7_base_left_more": to_hal_v7_left(source_interface, 1),
    "legacy_empty": source_legacy([]),
    "legacy_tracks": source_legacy([source_record(USAGE_MEDIA, CONTENT_MUSIC), source_record(0, 0)]),
    "legacy_unknown_usage": source_legacy([source_record(USAGE_UNKNOWN_VALUE, CONTENT_MUSIC)]),
    "legacy_unknown_content": source_legacy([source_record(USAGE_MEDIA, CONTENT_UNKNOWN_VALUE)]),
    "v7_tracks": source_legacy([source_v7_record(USAGE_MEDIA, CONTENT_MUSIC, MASK_OUT_STEREO_VALUE, TAGS_MIXED),
                                source_v7_record(0, 0, MASK_NONE, TAGS_EMPTY_PIECES)], v7=0),
    "v7_vendor_only": source_legacy([source_v7_record(USAGE_MEDIA, CONTENT_MUSIC, 2, TAGS_MIXED)], v7=1),
    "v7_input_mask": source_legacy([source_v7_record(USAGE_MEDIA, CONTENT_MUSIC, MASK_IN_STEREO, TAGS_VENDOR)], v7=0),
    "v7_tags_without_nul": source_legacy([source_v7_record(USAGE_MEDIA, CONTENT_MUSIC, 2, b"t" * 256)], v7=0),
    "interface_tracks": interface([source_track(bytes([0, 1]), bytes([0, 2]), bytes([0, 2]),
                                                [bytes([0, VENDOR_TAG])]),
                                   source_track(bytes([0, 0]), bytes([0, 0]), bytes([0, 0]), [])], earlier=(2, 1)),
    "interface_vendor_only": interface([source_track(bytes([0, 1]), bytes([0, 2]), bytes([0, 1]),
                                                     [bytes([0, VENDOR_TAG]), bytes([0, PLAIN_TAG])])], vendor=1),
    "interface_unknown_names": interface([source_track(bytes([0, 8]), bytes([4, 0, 2]) + b"\0m", bytes([0, 5]),
                                                       [bytes([0, TAG_WITH_SEPARATOR])])]),
    "interface_long_tags": interface([source_track(bytes([0, 1]), bytes([0, 2]), bytes([0, 1]),
                                                   [bytes([5, 0, 200, 0, 0x41]), bytes([5, 0, 100, 0, 0x42])])]),
})
