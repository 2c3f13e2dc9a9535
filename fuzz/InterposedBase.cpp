/*
 * An operation defined here passes its own address to forward, which finds the library's
 * definition for it, runs that and then cuts or extends the record list to the count in gLeaves,
 * if one is set. BaseOperationsLeave sets that count here and in the model together, and its
 * destructor clears both, so the two sides stay in step.
 */
#include "InterposedBase.h"

#include <cstdlib>
#include <vector>

#include "CoreUtils.h"
#include "Model.h"
#include "NextDefinition.h"

namespace {

std::optional<size_t> gLeaves;

// The library's definition of the operation, then what the interposer leaves in `records`.
template <typename Function, typename Argument, typename Output, typename List>
status_t forward(Function self, const Argument& argument, Output* output, List* records) {
    // The static belongs to one instantiation, so the lookup runs once per function type. That
    // works because the four operations have four different signatures; two with the same
    // signature would share whichever definition was looked up first.
    static const Function library = coreutils::fakes::nextDefinition(self);
    if (library == nullptr) std::abort();
    const status_t status = library(argument, output);
    // The library's status is returned even when the count changes: three records with a count of
    // 1 lose the last two. A null list has nothing to resize.
    if (records != nullptr && gLeaves.has_value()) records->resize(*gLeaves);
    return status;
}

}  // namespace

namespace coreutils::fuzz {

BaseOperationsLeave::BaseOperationsLeave(std::optional<size_t> records) {
    gLeaves = records;
    model::leaveFromBaseOperations(records);
}

BaseOperationsLeave::~BaseOperationsLeave() {
    gLeaves.reset();
    model::leaveFromBaseOperations(std::nullopt);
}

}  // namespace coreutils::fuzz

namespace velmora::hardware::audio::V7_0::implementation {

status_t CoreUtils::sinkMetadataFromHal(const std::vector<record_track_metadata>& halTracks,
                                        SinkMetadata* sinkMetadata) noexcept {
    return forward(&CoreUtils::sinkMetadataFromHal, halTracks, sinkMetadata, &sinkMetadata->tracks);
}

status_t CoreUtils::sinkMetadataToHal(const SinkMetadata& sinkMetadata,
                                      std::vector<record_track_metadata>* halTracks) noexcept {
    return forward(&CoreUtils::sinkMetadataToHal, sinkMetadata, halTracks, halTracks);
}

status_t CoreUtils::sourceMetadataFromHal(const std::vector<playback_track_metadata>& halTracks,
                                          SourceMetadata* sourceMetadata) noexcept {
    return forward(&CoreUtils::sourceMetadataFromHal, halTracks, sourceMetadata, &sourceMetadata->tracks);
}

status_t CoreUtils::sourceMetadataToHal(const SourceMetadata& sourceMetadata,
                                        std::vector<playback_track_metadata>* halTracks) noexcept {
    return forward(&CoreUtils::sourceMetadataToHal, sourceMetadata, halTracks, halTracks);
}

}  // namespace velmora::hardware::audio::V7_0::implementation
