// Each operation beside its floor: the same output built directly from precomputed names
// (...FromHal) or precomputed legacy values (...ToHal), with the allocations the operation
// needs for its output and its temporary of base records, and no name lookup.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounting.h"
#include "CoreUtils.h"
#include "TrackRecords.h"
#include "vesk/policy/AudioPolicyConfig.h"

namespace {

using coreutils::testing::withMaskAndTags;

using coreutils::bench::AllocationsPerIteration;
using velmora::audio::policy::configuration::V7_1::AudioChannelMask;
using velmora::hardware::vesk_string;
using velmora::hardware::vesk_vec;
using velmora::hardware::audio::V7_0::implementation::CoreUtils;
using velmora::hardware::audio::V7_0::implementation::DeviceAddress;
using velmora::hardware::audio::V7_0::implementation::PlaybackTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::RecordTrackMetadata;
using velmora::hardware::audio::V7_0::implementation::SinkMetadata;
using velmora::hardware::audio::V7_0::implementation::SourceMetadata;

const char* const kTags[] = {"VX_ACME_denoise;call", "", "VX_ACME_beam_2;VX_ZOOM9_wind;video"};

struct Sink {
    using HalTrack = record_track_metadata;
    using HalTrackV7 = record_track_metadata_v7;
    using Metadata = SinkMetadata;
    using Track = RecordTrackMetadata;

    static HalTrackV7 halTrack(size_t i) {
        const audio_source_t sources[] = {AUDIO_SOURCE_MIC, AUDIO_SOURCE_VOICE_COMMUNICATION, AUDIO_SOURCE_CAMCORDER};
        HalTrack base{};
        base.source = sources[i % 3];
        base.gain = 1.0f;
        if (i % 2 == 1) {
            base.destination_device = AUDIO_DEVICE_IN_BUS;
            std::snprintf(base.destination_address, AUDIO_DEVICE_ADDRESS_SIZE, "bus%zu_in", i % 8);
        }
        return withMaskAndTags<HalTrackV7>(base, i % 2 == 0 ? AUDIO_CHANNEL_IN_MONO : AUDIO_CHANNEL_IN_STEREO,
                                           kTags[i % 3]);
    }

    // The base fields of `name`, copied into `track`.
    static void copyBase(const Track& name, Track* track) {
        track->source = name.source;
        track->gain = name.gain;
        if (name.destination.getDiscriminator() == 1)
            track->destination.device(DeviceAddress(name.destination.device()));
    }

    static constexpr auto fromHal = CoreUtils::sinkMetadataFromHal;
    static constexpr auto fromHalV7 = CoreUtils::sinkMetadataFromHalV7;
    static constexpr auto toHal = CoreUtils::sinkMetadataToHal;
    static constexpr auto toHalV7 = CoreUtils::sinkMetadataToHalV7;
};

struct Source {
    using HalTrack = playback_track_metadata;
    using HalTrackV7 = playback_track_metadata_v7;
    using Metadata = SourceMetadata;
    using Track = PlaybackTrackMetadata;

    static HalTrackV7 halTrack(size_t i) {
        const HalTrack bases[] = {{AUDIO_USAGE_MEDIA, AUDIO_CONTENT_TYPE_MUSIC, 1.0f},
                                  {AUDIO_USAGE_ASSISTANCE_NAVIGATION_GUIDANCE, AUDIO_CONTENT_TYPE_SPEECH, 0.7f},
                                  {AUDIO_USAGE_GAME, AUDIO_CONTENT_TYPE_SONIFICATION, 0.4f}};
        return withMaskAndTags<HalTrackV7>(bases[i % 3], i % 2 == 0 ? AUDIO_CHANNEL_OUT_STEREO : AUDIO_CHANNEL_OUT_MONO,
                                           kTags[i % 3]);
    }

    static void copyBase(const Track& name, Track* track) {
        track->usage = name.usage;
        track->contentType = name.contentType;
        track->gain = name.gain;
    }

    static constexpr auto fromHal = CoreUtils::sourceMetadataFromHal;
    static constexpr auto fromHalV7 = CoreUtils::sourceMetadataFromHalV7;
    static constexpr auto toHal = CoreUtils::sourceMetadataToHal;
    static constexpr auto toHalV7 = CoreUtils::sourceMetadataToHalV7;
};

// n tracks in both forms; the interface form doubles as the precomputed names.
template <typename Kind>
struct Sample {
    explicit Sample(size_t n) {
        for (size_t i = 0; i < n; ++i) recordsV7.push_back(Kind::halTrack(i));
        for (const auto& record : recordsV7) records.push_back(record.base);
        Kind::fromHalV7(recordsV7, false, &metadata);
    }

    std::vector<typename Kind::HalTrackV7> recordsV7;
    std::vector<typename Kind::HalTrack> records;
    typename Kind::Metadata metadata;
    const vesk_string defaultChannelMask{toString(static_cast<AudioChannelMask>(0))};
};

template <typename Record>
std::vector<decltype(Record::base)> baseRecords(const std::vector<Record>& records) {
    std::vector<decltype(Record::base)> bases;
    bases.reserve(records.size());
    for (const Record& record : records) bases.push_back(record.base);
    return bases;
}

template <typename Kind>
void buildTracks(const Sample<Kind>& sample, bool v7, typename Kind::Metadata* out) {
    const auto& names = sample.metadata.tracks;
    out->tracks.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        typename Kind::Track track;
        Kind::copyBase(names[i], &track);
        // Every track first gets the default name: the version-7 form only replaces it.
        track.channelMask = sample.defaultChannelMask;
        if (v7) {
            track.channelMask = names[i].channelMask;
            // The tags reach the interface form through a std::vector<std::string>.
            const std::vector<std::string> tags(names[i].tags.begin(), names[i].tags.end());
            track.tags.resize(tags.size());
            for (size_t tag = 0; tag < tags.size(); ++tag) track.tags[tag] = tags[tag];
        }
        out->tracks[i] = std::move(track);
    }
}

void reportTracks(benchmark::State& state, size_t n) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    state.SetComplexityN(static_cast<int64_t>(n));
    state.counters["time/track"] = benchmark::Counter(
            static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Kind>
void FromHal(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    typename Kind::Metadata out;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kind::fromHal(sample.records, &out));
        benchmark::ClobberMemory();
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void FromHalFloor(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    typename Kind::Metadata out;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        buildTracks(sample, false, &out);
        benchmark::ClobberMemory();
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void FromHalV7(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    typename Kind::Metadata out;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kind::fromHalV7(sample.recordsV7, false, &out));
        benchmark::ClobberMemory();
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void FromHalV7Floor(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    typename Kind::Metadata out;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        const auto bases = baseRecords(sample.recordsV7);
        benchmark::DoNotOptimize(bases.data());
        buildTracks(sample, true, &out);
        benchmark::ClobberMemory();
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHal(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        std::vector<typename Kind::HalTrack> out;
        benchmark::DoNotOptimize(Kind::toHal(sample.metadata, &out));
        benchmark::DoNotOptimize(out.data());
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHalFloor(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        std::vector<typename Kind::HalTrack> out;
        out.reserve(sample.records.size());
        for (const auto& precomputed : sample.records) {
            typename Kind::HalTrack record{};
            record = precomputed;
            out.push_back(record);
        }
        benchmark::DoNotOptimize(out.data());
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHalV7(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        std::vector<typename Kind::HalTrackV7> out;
        benchmark::DoNotOptimize(Kind::toHalV7(sample.metadata, false, &out));
        benchmark::DoNotOptimize(out.data());
    }
    reportTracks(state, sample.records.size());
}

template <typename Kind>
void ToHalV7Floor(benchmark::State& state) {
    const Sample<Kind> sample(state.range(0));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        const auto bases = baseRecords(sample.recordsV7);
        std::vector<typename Kind::HalTrackV7> out;
        out.reserve(bases.size());
        for (size_t i = 0; i < bases.size(); ++i) {
            typename Kind::HalTrackV7 record{};
            record.base = bases[i];
            record.channel_mask = sample.recordsV7[i].channel_mask;
            std::memcpy(record.tags, sample.recordsV7[i].tags, AUDIO_TAGS_SIZE);
            out.push_back(record);
        }
        benchmark::DoNotOptimize(out.data());
    }
    reportTracks(state, sample.records.size());
}

void trackCounts(benchmark::internal::Benchmark* benchmark) {
    for (int n : {1, 16, 256, 1024, 4096}) benchmark->Arg(n);
}

// Linear in n up to a million tracks: the fitted complexity and its RMS show it.
void manyTracks(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(4)
            ->Range(1 << 10, 1 << 20)
            ->Complexity(benchmark::oN)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
}

#define TRACK_BENCHMARKS(Kind, prefix)                                                                     \
    BENCHMARK_TEMPLATE(FromHal, Kind)->Name(#prefix "MetadataFromHal")->Apply(trackCounts);                \
    BENCHMARK_TEMPLATE(FromHalFloor, Kind)->Name(#prefix "MetadataFromHal/floor")->Apply(trackCounts);     \
    BENCHMARK_TEMPLATE(FromHalV7, Kind)->Name(#prefix "MetadataFromHalV7")->Apply(trackCounts);            \
    BENCHMARK_TEMPLATE(FromHalV7Floor, Kind)->Name(#prefix "MetadataFromHalV7/floor")->Apply(trackCounts); \
    BENCHMARK_TEMPLATE(ToHal, Kind)->Name(#prefix "MetadataToHal")->Apply(trackCounts);                    \
    BENCHMARK_TEMPLATE(ToHalFloor, Kind)->Name(#prefix "MetadataToHal/floor")->Apply(trackCounts);         \
    BENCHMARK_TEMPLATE(ToHalV7, Kind)->Name(#prefix "MetadataToHalV7")->Apply(trackCounts);                \
    BENCHMARK_TEMPLATE(ToHalV7Floor, Kind)->Name(#prefix "MetadataToHalV7/floor")->Apply(trackCounts);     \
    BENCHMARK_TEMPLATE(FromHalV7, Kind)->Name(#prefix "MetadataFromHalV7/linear")->Apply(manyTracks);      \
    BENCHMARK_TEMPLATE(ToHalV7, Kind)->Name(#prefix "MetadataToHalV7/linear")->Apply(manyTracks)

TRACK_BENCHMARKS(Sink, Sink);
TRACK_BENCHMARKS(Source, Source);

}  // namespace
