// Source metadata (playback tracks), base and version-7 forms, both ways: legacy records
// of any bytes (tags without a NUL, any values) to a SourceMetadata and back, and a
// SourceMetadata with unknown names, long texts and long tag lists to records and back.
#include "TrackTargets.h"

namespace {

using namespace coreutils::fuzz;

struct Source : coreutils::testing::SourceKind {
    using Base = HalTrack;
    using V7 = HalTrackV7;
    static constexpr auto modelFromHal = &coreutils::model::sourceMetadataFromHal;
    static constexpr auto modelFromHalV7 = &coreutils::model::sourceMetadataFromHalV7;
    static constexpr auto modelToHal = &coreutils::model::sourceMetadataToHal;
    static constexpr auto modelToHalV7 = &coreutils::model::sourceMetadataToHalV7;

    static bool sameFields(const Track& lhs, const Track& rhs) {
        return sameText(lhs.usage, rhs.usage) && sameText(lhs.contentType, rhs.contentType);
    }

    static void staleFields(Track* track) {
        track->usage = "stale";
        track->contentType = "stale";
    }

    static Base legacyBase(Input& in) {
        Base record;
        record.usage = in.value(kUsageValues);
        record.content_type = in.value(kContentTypeValues);
        record.gain = in.f32();
        return record;
    }

    static void readFields(Input& in, Track* track) {
        track->usage = in.name(kUsageNames);
        track->contentType = in.name(kContentTypeNames);
        track->gain = in.f32();
    }

    // A playback record has no field that may come back respelled: every byte as it was.
    static void checkBack(const Base& back, const Base& record, const Track&) { FUZZ_CHECK(sameBits(back, record)); }
    static void checkTerminated(const Base&) {}
    static bool sameAgain(const Base& again, const Base& record) { return sameBits(again, record); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runWay(kTrackWays<Source>, data, size);
}
