// The name lists of the user's reference (docs/reference.md) against the tables they
// document, through the public operations and the development platform: every documented
// name converts to its documented value and back, and every value that the tables convert
// (each bit of the flag masks, the platform's ranges of the other values) is documented with
// the name it converts to. A list is a Markdown table after a line "<!-- names: LIST -->".
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoreUtils.h"
#include "LogCapture.h"

namespace {

using coreutils::testing::LogCapture;
using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::common::V7_0::DeviceAddress;
using velmora::hardware::audio::common::V7_0::PlaybackTrackMetadata;
using velmora::hardware::audio::common::V7_0::RecordTrackMetadata;
using velmora::hardware::audio::common::V7_0::SinkMetadata;
using velmora::hardware::audio::common::V7_0::SourceMetadata;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;

// One row of a documented list: the text of each cell, without its backticks.
using Row = std::vector<std::string>;
using NameList = std::vector<Row>;

// Strips spaces and backticks in any mix from both ends and leaves those inside, so " `a b` "
// gives "a b". A cell of nothing but these characters gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" `");
    if (first == std::string::npos) return "";
    // The backward search cannot fail here, since the forward one has already found a character to
    // keep.
    return text.substr(first, text.find_last_not_of(" `") - first + 1);
}

// Takes the text between each pair of neighbouring bars and drops whatever follows the last one:
// "| `x` | 0x10 |" gives {"x", "0x10"}. A cell therefore cannot hold a bar itself.
Row cellsOf(const std::string& line) {
    Row cells;
    size_t start = line.find('|') + 1;
    for (size_t end = line.find('|', start); end != std::string::npos; end = line.find('|', start)) {
        cells.push_back(trimmed(line.substr(start, end - start)));
        // The bar that closes one cell also opens the next, so the search resumes just behind it.
        start = end + 1;
    }
    return cells;
}

// The rows of the list, after its heading and the heading's rule; empty if there is none.
NameList documented(const std::string& list) {
    // The file is read from its start on every call, so the order in which tests ask for lists
    // does not matter.
    std::ifstream reference(COREUTILS_REFERENCE);
    // EXPECT and not ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. If the file did not open, both loops end at once and the check for rows fails as
    // well.
    EXPECT_TRUE(reference.is_open()) << COREUTILS_REFERENCE;
    // The line has to equal this text in full; a trailing space or an indent would hide the list.
    const std::string marker = "<!-- names: " + list + " -->";
    std::string line;
    while (std::getline(reference, line) && line != marker) {
    }
    NameList rows;
    // The table has to start on the line right after the marker. The first two lines are counted
    // off, and the first line without a bar in column 0 ends the list, as does the end of the
    // file.
    for (int headingLines = 2; std::getline(reference, line) && line.rfind('|', 0) == 0;) {
        if (headingLines > 0) {
            --headingLines;
        } else {
            rows.push_back(cellsOf(line));
        }
    }
    // Tests loop over the rows they get, so without this check a missing or renamed list would let
    // them pass without testing anything.
    EXPECT_FALSE(rows.empty()) << "no list \"" << list << "\" in " << COREUTILS_REFERENCE;
    return rows;
}

// A number as the reference writes it: decimal, or hexadecimal after 0x.
int64_t numberIn(const std::string& cell) {
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: "0x10" gives 16 and "16" gives 16, but a bare
    // leading zero means octal, so "010" would give 8.
    const long long value = std::strtoll(cell.c_str(), &end, 0);
    // The parse has to reach the terminator, so "12abc" fails. The empty cell is tested apart
    // because its end pointer is at the terminator too. The value is returned in either case.
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: \"" << cell << "\"";
    return value;
}

// Finds the first row of that name, or null. The pointer goes into the caller's list and is good
// only while that list lives unchanged; at() throws on a row without cells.
const Row* rowNamed(const NameList& rows, const std::string& name) {
    for (const Row& row : rows) {
        if (row.at(0) == name) return &row;
    }
    return nullptr;
}

// Like rowNamed, but compares the parsed second cell, so the notation does not matter: 0x10 in the
// table is found for 16. The first of several rows with the same value is returned.
const Row* rowOfValue(const NameList& rows, int64_t value) {
    for (const Row& row : rows) {
        if (numberIn(row.at(1)) == value) return &row;
    }
    return nullptr;
}

// Copies into standard strings so that gtest can compare whole lists and print them when they
// differ.
std::vector<std::string> textsOf(const vesk_vec<vesk_string>& names) {
    return std::vector<std::string>(names.begin(), names.end());
}

// One kind of name, as the operations carry it: the name of a legacy value, and the legacy
// value of a name, each with the status of the conversion; and the names of a range of
// values in one call, empty for a value that did not convert.
struct NameKind {
    // The LIST part of the marker line in the reference, handed to documented().
    const char* list;
    // Writes the name also when the status is a failure, so callers have to look at the status
    // first.
    status_t (*nameOf)(int64_t value, std::string* name);
    status_t (*valueOf)(const std::string& name, int64_t* value);
    // Returns one entry per value in ascending order, so the name of value v is at index v -
    // first.
    std::vector<std::string> (*namesOf)(int64_t first, int64_t last);
    int64_t first;  // the values walked: first to last
    int64_t last;
};

// Beyond the development platform's highest source, usage and content type (1999, 1003 and
// 1997) and its channel masks (16 bits).
constexpr int64_t kLastNumber = 4095;
// Takes in every combination of the low 16 bits and not just the single bits: 65536 masks, from 0
// to 65535.
constexpr int64_t kLastChannelMask = 0xFFFF;

// A record with all bytes zero apart from its source. It names no destination device, so the
// address conversion has no part in the status, and a failure comes from the field that a caller
// sets afterwards.
record_track_metadata recordTrack() {
    record_track_metadata record;
    std::memset(&record, 0, sizeof(record));
    record.source = AUDIO_SOURCE_DEFAULT;
    return record;
}

RecordTrackMetadata recordTrackNamed(const std::string& source) {
    RecordTrackMetadata track;
    track.source = source;
    return track;
}

// Converts a list of one record. The track is read whatever the status, which relies on the
// operation giving a track for a record that fails too.
status_t sourceNameOf(int64_t value, std::string* name) {
    record_track_metadata record = recordTrack();
    // The cast lets numbers through that are no enumerator, such as -1, which are needed to find
    // out which values convert.
    record.source = static_cast<audio_source_t>(value);
    SinkMetadata sink;
    const status_t status = CoreUtils::sinkMetadataFromHal({record}, &sink);
    *name = sink.tracks[0].source;
    return status;
}

// A track whose source did not convert keeps the empty name it was built with.
std::vector<std::string> sourceNamesOf(int64_t first, int64_t last) {
    // The whole range goes through a single call. Its status is dropped, because values that do
    // not convert are expected in the range and one status could not say which they are.
    std::vector<record_track_metadata> records;
    for (int64_t value = first; value <= last; ++value) {
        records.push_back(recordTrack());
        records.back().source = static_cast<audio_source_t>(value);
    }
    SinkMetadata sink;
    (void)CoreUtils::sinkMetadataFromHal(records, &sink);
    std::vector<std::string> names;
    // Tracks come in the order of the records, so position i belongs to the value first + i.
    for (const RecordTrackMetadata& track : sink.tracks) names.emplace_back(track.source);
    return names;
}

// The reverse of sourceNameOf, through a list of one track.
status_t sourceValueOf(const std::string& name, int64_t* value) {
    SinkMetadata sink;
    sink.tracks = vesk_vec<RecordTrackMetadata>{recordTrackNamed(name)};
    std::vector<record_track_metadata> records;
    // The record is read with at(), so a conversion that appended nothing throws instead of
    // reading past the end of the vector.
    const status_t status = CoreUtils::sinkMetadataToHal(sink, &records);
    *value = records.at(0).source;
    return status;
}

// A playback track whose other name converts: the usage and content type of value 0.
playback_track_metadata playbackTrack() {
    return {AUDIO_USAGE_UNKNOWN, AUDIO_CONTENT_TYPE_UNKNOWN, 1.0f};
}

// Gets its names by converting playbackTrack(), so that both of them are names that convert back.
// A test can then replace one and know that the other does not add a failure.
PlaybackTrackMetadata playbackTrackNamed() {
    SourceMetadata source;
    EXPECT_EQ(CoreUtils::sourceMetadataFromHal({playbackTrack()}, &source), 0);
    return source.tracks[0];
}

// Serves usages and content types alike: the two member pointers select the legacy field and the
// interface field that belong together, and Field is deduced from the first.
template <typename Field>
status_t playbackNameOf(Field playback_track_metadata::*legacy, vesk_string PlaybackTrackMetadata::*interface,
                        int64_t value, std::string* name) {
    playback_track_metadata record = playbackTrack();
    // Only the selected field changes; the other stays at 0, which converts, so the status speaks
    // for the selected field alone.
    record.*legacy = static_cast<Field>(value);
    SourceMetadata source;
    const status_t status = CoreUtils::sourceMetadataFromHal({record}, &source);
    *name = source.tracks[0].*interface;
    return status;
}

// As for sources, each track's other name converts.
template <typename Field>
std::vector<std::string> playbackNamesOf(Field playback_track_metadata::*legacy,
                                         vesk_string PlaybackTrackMetadata::*interface, int64_t first, int64_t last) {
    // One call for the whole range, with the same rule for positions as in sourceNamesOf.
    std::vector<playback_track_metadata> records;
    for (int64_t value = first; value <= last; ++value) {
        records.push_back(playbackTrack());
        records.back().*legacy = static_cast<Field>(value);
    }
    SourceMetadata source;
    (void)CoreUtils::sourceMetadataFromHal(records, &source);
    std::vector<std::string> names;
    for (const PlaybackTrackMetadata& track : source.tracks) names.emplace_back(track.*interface);
    return names;
}

template <typename Field>
status_t playbackValueOf(Field playback_track_metadata::*legacy, vesk_string PlaybackTrackMetadata::*interface,
                         const std::string& name, int64_t* value) {
    SourceMetadata source;
    source.tracks = vesk_vec<PlaybackTrackMetadata>{playbackTrackNamed()};
    // Replaces just the name under test in a track that would otherwise convert completely.
    source.tracks[0].*interface = name;
    std::vector<playback_track_metadata> records;
    const status_t status = CoreUtils::sourceMetadataToHal(source, &records);
    *value = records.at(0).*legacy;
    return status;
}

// The name that every track of a base ...FromHal operation gets.
std::string defaultChannelMask() {
    // Asks the operation for the name instead of spelling it, so the helpers below follow the
    // library if the default changes.
    SinkMetadata sink;
    EXPECT_EQ(CoreUtils::sinkMetadataFromHal({recordTrack()}, &sink), 0);
    return std::string(sink.tracks[0].channelMask);
}

// A track whose channel mask did not convert keeps the default name of the base pass, which
// the mask 0 converts to as well.
template <typename Tracks>
std::vector<std::string> channelMaskNames(int64_t first, const Tracks& tracks) {
    const std::string unconverted = defaultChannelMask();
    std::vector<std::string> names;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string name(tracks[i].channelMask);
        // With first 0, entry 0 keeps the default name because mask 0 really converts to it, while
        // entry 5 with that name becomes empty. This relies on no other mask converting to the
        // default name.
        names.push_back(name == unconverted && first + static_cast<int64_t>(i) != 0 ? std::string() : name);
    }
    return names;
}

// RecordV7 cannot be deduced from the type of its own base member, so callers have to name it.
template <typename RecordV7>
std::vector<RecordV7> withChannelMasks(decltype(RecordV7::base) base, int64_t first, int64_t last) {
    // Both ends count, so equal ends give one record. The last value must not lie below the first,
    // or the size would wrap round to a huge number.
    std::vector<RecordV7> records(static_cast<size_t>(last - first + 1));
    for (size_t i = 0; i < records.size(); ++i) {
        // Clears the tags and any padding, so the mask is the only field of the version-7 part
        // that carries data.
        std::memset(&records[i], 0, sizeof(RecordV7));
        records[i].base = base;
        records[i].channel_mask = static_cast<audio_channel_mask_t>(first + static_cast<int64_t>(i));
    }
    return records;
}

status_t inputMaskNameOf(int64_t value, std::string* name) {
    SinkMetadata sink;
    // A range from value to value makes a single record. When the mask fails, the name read below
    // is the default one from the base pass, so only the status tells the two cases apart.
    const status_t status = CoreUtils::sinkMetadataFromHalV7(
            withChannelMasks<record_track_metadata_v7>(recordTrack(), value, value), false, &sink);
    *name = sink.tracks[0].channelMask;
    return status;
}

status_t outputMaskNameOf(int64_t value, std::string* name) {
    SourceMetadata source;
    // The playback operation is what makes the mask an output mask; the same number can have
    // another name as an input mask.
    const status_t status = CoreUtils::sourceMetadataFromHalV7(
            withChannelMasks<playback_track_metadata_v7>(playbackTrack(), value, value), false, &source);
    *name = source.tracks[0].channelMask;
    return status;
}

std::vector<std::string> inputMaskNamesOf(int64_t first, int64_t last) {
    SinkMetadata sink;
    (void)CoreUtils::sinkMetadataFromHalV7(withChannelMasks<record_track_metadata_v7>(recordTrack(), first, last),
                                           false, &sink);
    // The first value goes along so that mask 0 can be told from a mask that failed.
    return channelMaskNames(first, sink.tracks);
}

std::vector<std::string> outputMaskNamesOf(int64_t first, int64_t last) {
    SourceMetadata source;
    (void)CoreUtils::sourceMetadataFromHalV7(withChannelMasks<playback_track_metadata_v7>(playbackTrack(), first, last),
                                             false, &source);
    return channelMaskNames(first, source.tracks);
}

status_t inputMaskValueOf(const std::string& name, int64_t* value) {
    SinkMetadata sink;
    // Starts from a converted record to get a source name that converts back, then replaces the
    // mask name only.
    EXPECT_EQ(CoreUtils::sinkMetadataFromHal({recordTrack()}, &sink), 0);
    sink.tracks[0].channelMask = name;
    std::vector<record_track_metadata_v7> records;
    const status_t status = CoreUtils::sinkMetadataToHalV7(sink, false, &records);
    *value = records.at(0).channel_mask;
    return status;
}

status_t outputMaskValueOf(const std::string& name, int64_t* value) {
    SourceMetadata source;
    // As for input masks, the names of the base part convert, so a failure comes from the mask
    // name set next.
    source.tracks = vesk_vec<PlaybackTrackMetadata>{playbackTrackNamed()};
    source.tracks[0].channelMask = name;
    std::vector<playback_track_metadata_v7> records;
    const status_t status = CoreUtils::sourceMetadataToHalV7(source, false, &records);
    *value = records.at(0).channel_mask;
    return status;
}

// The numbered kinds start at -1 to include a negative value, which makes 4097 values each; the
// masks start at 0. The lambdas capture nothing, so they convert to plain function pointers while
// fixing which pair of members is used.
const NameKind kNameKinds[] = {
        {"sources", &sourceNameOf, &sourceValueOf, &sourceNamesOf, -1, kLastNumber},
        {"usages",
         [](int64_t value, std::string* name) {
             return playbackNameOf(&playback_track_metadata::usage, &PlaybackTrackMetadata::usage, value, name);
         },
         [](const std::string& name, int64_t* value) {
             return playbackValueOf(&playback_track_metadata::usage, &PlaybackTrackMetadata::usage, name, value);
         },
         [](int64_t first, int64_t last) {
             return playbackNamesOf(&playback_track_metadata::usage, &PlaybackTrackMetadata::usage, first, last);
         },
         -1, kLastNumber},
        {"content-types",
         [](int64_t value, std::string* name) {
             return playbackNameOf(&playback_track_metadata::content_type, &PlaybackTrackMetadata::contentType, value,
                                   name);
         },
         [](const std::string& name, int64_t* value) {
             return playbackValueOf(&playback_track_metadata::content_type, &PlaybackTrackMetadata::contentType, name,
                                    value);
         },
         [](int64_t first, int64_t last) {
             return playbackNamesOf(&playback_track_metadata::content_type, &PlaybackTrackMetadata::contentType, first,
                                    last);
         },
         -1, kLastNumber},
        {"input-channel-masks", &inputMaskNameOf, &inputMaskValueOf, &inputMaskNamesOf, 0, kLastChannelMask},
        {"output-channel-masks", &outputMaskNameOf, &outputMaskValueOf, &outputMaskNamesOf, 0, kLastChannelMask},
};

// Goes from the reference to the code. A documented name that the tables lack, or that has another
// value there, fails here.
TEST(ReferenceNamesTest, EveryDocumentedNameConvertsToItsValueAndBack) {
    for (const NameKind& kind : kNameKinds) {
        SCOPED_TRACE(kind.list);
        for (const Row& row : documented(kind.list)) {
            SCOPED_TRACE(row.at(0));
            int64_t value = -1;
            EXPECT_EQ(kind.valueOf(row.at(0), &value), 0);
            EXPECT_EQ(value, numberIn(row.at(1)));
            std::string name;
            // The way back starts from the documented number, not from the value just converted,
            // so a fault in one direction does not hide or cause one in the other.
            EXPECT_EQ(kind.nameOf(numberIn(row.at(1)), &name), 0);
            EXPECT_EQ(name, row.at(0));
        }
    }
}

// The range is converted in one call; each value it names is converted alone as well.
TEST(ReferenceNamesTest, EveryValueThatConvertsIsDocumentedWithItsName) {
    for (const NameKind& kind : kNameKinds) {
        SCOPED_TRACE(kind.list);
        const NameList rows = documented(kind.list);
        // Avoids a walk over all rows for each of up to 65536 values. The map points into rows,
        // which therefore has to outlive it; of two rows with one value the later is kept.
        std::map<int64_t, const Row*> rowsByValue;
        for (const Row& row : rows) rowsByValue[numberIn(row.at(1))] = &row;
        const std::vector<std::string> names = kind.namesOf(kind.first, kind.last);
        // Fatal, because the loop indexes names by value: -1 to 4095 needs 4097 entries, and value
        // -1 is entry 0.
        ASSERT_EQ(names.size(), static_cast<size_t>(kind.last - kind.first + 1));
        for (int64_t value = kind.first; value <= kind.last; ++value) {
            const std::string& name = names[static_cast<size_t>(value - kind.first)];
            const auto found = rowsByValue.find(value);
            const Row* row = found != rowsByValue.end() ? found->second : nullptr;
            // Empty stands for a value that did not convert, so the reference must not list it.
            if (name.empty()) {
                EXPECT_EQ(row, nullptr) << "documented, but does not convert: " << value;
                continue;
            }
            // The range call gave no usable status, so the value is converted again alone, where
            // the status must be 0 and the name the same.
            std::string alone;
            EXPECT_EQ(kind.nameOf(value, &alone), 0) << value;
            EXPECT_EQ(alone, name) << value;
            EXPECT_NE(row, nullptr) << "converts to " << name << ", but is not documented: " << value;
            // EXPECT_NE does not stop the test, so the row needs this guard before it is read.
            if (row != nullptr) {
                EXPECT_EQ(row->at(0), name) << value;
            }
        }
    }
}

// The same single name has to come out for record and playback tracks, as the base records have no
// mask of their own to convert.
TEST(ReferenceNamesTest, BaseTracksGetTheDocumentedDefaultChannelMask) {
    const NameList rows = documented("default-channel-mask");
    ASSERT_EQ(rows.size(), 1u);
    SinkMetadata sink;
    ASSERT_EQ(CoreUtils::sinkMetadataFromHal({recordTrack()}, &sink), 0);
    EXPECT_EQ(std::string(sink.tracks[0].channelMask), rows[0].at(0));
    SourceMetadata source;
    ASSERT_EQ(CoreUtils::sourceMetadataFromHal({playbackTrack()}, &source), 0);
    EXPECT_EQ(std::string(source.tracks[0].channelMask), rows[0].at(0));
}

// Devices: the address form tells whether a MAC address is required.
constexpr char kMacAddress[] = "00:1A:7D:DA:71:13";
constexpr char kTextAddress[] = "bus0";
// The bytes of kMacAddress, in the same order. The two have to be changed together, since a test
// puts these in and expects that text out.
constexpr uint8_t kMac[] = {0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};

// The device type is copied out on failure too, and then holds whatever the operation left in it.
status_t deviceNameOf(int64_t value, const char* address, std::string* name) {
    DeviceAddress device;
    const status_t status = CoreUtils::deviceAddressFromHal(static_cast<audio_devices_t>(value), address, &device);
    *name = device.deviceType;
    return status;
}

TEST(ReferenceNamesTest, EveryDocumentedDeviceConvertsToItsValueAndBack) {
    for (const Row& row : documented("devices")) {
        SCOPED_TRACE(row.at(0));
        const bool mac = row.at(2) == "MAC";
        // The third cell may hold one of two words; a spelling slip stops the test here instead of
        // being taken for a text address.
        ASSERT_TRUE(mac || row.at(2) == "text") << row.at(2);
        DeviceAddress device;
        device.deviceType = row.at(0);
        if (mac) {
            // The kind selects which form of the address counts. For a text address it stays as
            // the constructor set it.
            device.address.kind = DeviceAddress::Address::Kind::mac;
            std::memcpy(device.address.mac.data(), kMac, sizeof(kMac));
        } else {
            device.address.id = kTextAddress;
        }
        audio_devices_t type = AUDIO_DEVICE_NONE;
        char address[AUDIO_DEVICE_ADDRESS_SIZE] = {};
        EXPECT_EQ(CoreUtils::deviceAddressToHal(device, &type, address), 0);
        EXPECT_EQ(type, numberIn(row.at(1)));
        EXPECT_STREQ(address, mac ? kMacAddress : kTextAddress);

        // Feeds the legacy result back in, so the comparison covers type, address kind and address
        // together.
        DeviceAddress back;
        EXPECT_EQ(CoreUtils::deviceAddressFromHal(type, address, &back), 0);
        EXPECT_TRUE(back == device);
        std::string name;
        // A text address has to be refused exactly when the row says MAC; the two sides of the
        // comparison are both truth values.
        EXPECT_EQ(deviceNameOf(type, kTextAddress, &name) == 0, !mac) << "a text address";
    }
}

TEST(ReferenceNamesTest, EveryDeviceThatConvertsIsDocumentedWithItsNameAndAddressForm) {
    const NameList rows = documented("devices");
    // 63 values in all: no device, and each of the bits 0 to 30 once alone and once with the input
    // bit.
    std::vector<int64_t> values = {AUDIO_DEVICE_NONE};
    for (uint32_t bit = 0; bit < 31; ++bit) {
        values.push_back(int64_t{1} << bit);
        // Unsigned arithmetic keeps the sum positive when it widens to 64 bits: bit 0 gives
        // 0x80000001, or 2147483649, just as numberIn reads it from the table.
        values.push_back(AUDIO_DEVICE_BIT_IN | (uint32_t{1} << bit));
    }
    for (const int64_t value : values) {
        SCOPED_TRACE(value);
        std::string name;
        const bool text = deviceNameOf(value, kTextAddress, &name) == 0;
        // Writes name a second time, so the name compared below is the one from the MAC call.
        const bool mac = deviceNameOf(value, kMacAddress, &name) == 0;
        const Row* row = rowOfValue(rows, value);
        if (!text && !mac) {
            EXPECT_EQ(row, nullptr) << "documented, but does not convert";
            continue;
        }
        EXPECT_NE(row, nullptr) << "converts to " << name << ", but is not documented";
        if (row == nullptr) continue;
        EXPECT_EQ(row->at(0), name);
        // A device that takes "bus0" counts as text even if the MAC spelling converts too, because
        // to such a device that spelling is just another text.
        EXPECT_EQ(row->at(2), text ? "text" : "MAC");
    }
}

TEST(ReferenceNamesTest, DocumentedTagsAreKeptOrDroppedAsTheirKindSays) {
    const NameList separator = documented("tag-separator");
    // The separator is read from the reference as well, so a wrong one there would make the split
    // below give other tags.
    ASSERT_EQ(separator.size(), 1u);
    for (const Row& row : documented("tags")) {
        SCOPED_TRACE(row.at(0));
        const bool vendor = row.at(1) == "vendor";
        ASSERT_TRUE(vendor || row.at(1) == "other") << row.at(1);
        // To the interface form: the tag beside an other tag, filtered.
        record_track_metadata_v7 record;
        std::memset(&record, 0, sizeof(record));
        record.base = recordTrack();
        const std::string text = row.at(0) + separator[0].at(0) + "call";
        // At most the size less one is copied into a zeroed field, which leaves the last byte as
        // terminator.
        std::strncpy(record.tags, text.c_str(), AUDIO_TAGS_SIZE - 1);
        SinkMetadata sink;
        EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7({record}, false, &sink), 0);
        EXPECT_EQ(textsOf(sink.tracks[0].tags), (std::vector<std::string>{row.at(0), "call"}));
        EXPECT_EQ(CoreUtils::sinkMetadataFromHalV7({record}, true, &sink), 0);
        // The added "call" is no vendor tag and goes in any case, so one tag is left for a vendor
        // row and none for an other row.
        EXPECT_EQ(sink.tracks[0].tags.size(), vendor ? 1u : 0u);

        // To the legacy form.
        sink.tracks[0].tags = vesk_vec<vesk_string>{vesk_string(row.at(0))};
        std::vector<record_track_metadata_v7> records;
        // A tag that the filter drops is no failure: the status stays 0 and the tags field is an
        // empty string.
        EXPECT_EQ(CoreUtils::sinkMetadataToHalV7(sink, true, &records), 0);
        EXPECT_STREQ(records.at(0).tags, vendor ? row.at(0).c_str() : "");
    }
}

// Flags: this library's tables, walked bit by bit.
struct FlagDirection {
    // The LIST part of the marker, as in NameKind.
    const char* list;
    status_t (*fromHal)(uint32_t, vesk_vec<vesk_string>*);
    status_t (*toHal)(const vesk_vec<vesk_string>&, uint32_t*);
};

constexpr FlagDirection kFlagDirections[] = {
        {"input-flags", &CoreUtils::audioInputFlagsFromHal, &CoreUtils::audioInputFlagsToHal},
        {"output-flags", &CoreUtils::audioOutputFlagsFromHal, &CoreUtils::audioOutputFlagsToHal},
};
constexpr uint32_t kFlagBits = 32;

// Checks the reference against itself as well as against the code, since it gives both the value
// and the bit number.
TEST(ReferenceNamesTest, EveryDocumentedFlagConvertsToItsBitAndBack) {
    for (const FlagDirection& direction : kFlagDirections) {
        SCOPED_TRACE(direction.list);
        for (const Row& row : documented(direction.list)) {
            SCOPED_TRACE(row.at(0));
            const int64_t value = numberIn(row.at(1));
            // Bit 3 has to go with value 8, and "none" with 0. The 64-bit shift keeps bit 31
            // positive, at 2147483648.
            EXPECT_EQ(row.at(2) == "none" ? 0 : int64_t{1} << numberIn(row.at(2)), value) << "value and bit";
            // Starts with all bits set, so the test notices an operation that adds to the old mask
            // or leaves it as it was.
            uint32_t mask = ~0u;
            EXPECT_EQ(direction.toHal(vesk_vec<vesk_string>{vesk_string(row.at(0))}, &mask), 0);
            EXPECT_EQ(mask, value);
            if (value == 0) continue;  // the _NONE name: no bit gives it back
            vesk_vec<vesk_string> names;
            EXPECT_EQ(direction.fromHal(static_cast<uint32_t>(value), &names), 0);
            EXPECT_EQ(textsOf(names), std::vector<std::string>{row.at(0)});
        }
    }
}

TEST(ReferenceNamesTest, EveryFlagBitThatConvertsIsDocumentedWithItsName) {
    // Lives until the end of the test, over the conversions of bits that have no name; its lines
    // are not checked here.
    const LogCapture unnamedBits;
    for (const FlagDirection& direction : kFlagDirections) {
        SCOPED_TRACE(direction.list);
        const NameList rows = documented(direction.list);
        for (uint32_t bit = 0; bit < kFlagBits; ++bit) {
            SCOPED_TRACE(bit);
            const uint32_t value = uint32_t{1} << bit;
            vesk_vec<vesk_string> names;
            // The unsigned value widens without a sign, so bit 31 is looked up as 2147483648.
            const Row* row = rowOfValue(rows, value);
            if (direction.fromHal(value, &names) != 0) {
                EXPECT_EQ(row, nullptr) << "documented, but does not convert";
                continue;
            }
            // Fatal, because the first name is read below. One bit has to give exactly one name.
            ASSERT_EQ(names.size(), 1u);
            EXPECT_NE(row, nullptr) << "converts to " << names[0].c_str() << ", but is not documented";
            if (row != nullptr) {
                EXPECT_EQ(row->at(0), names[0].c_str());
            }
        }
    }
}

// Leaves out the two lists that other tests require to have a single row.
TEST(ReferenceNamesTest, NamesOfOneListAreDocumentedOnce) {
    for (const char* list : {"sources", "usages", "content-types", "input-channel-masks", "output-channel-masks",
                             "devices", "tags", "input-flags", "output-flags"}) {
        SCOPED_TRACE(list);
        const NameList rows = documented(list);
        // rowNamed returns the first row of a name, so a repeated name gives its second row
        // another address than its own. Both sides point into the same list, which makes the
        // comparison valid.
        for (const Row& row : rows) EXPECT_EQ(rowNamed(rows, row.at(0)), &row) << row.at(0) << " twice";
    }
}

}  // namespace
