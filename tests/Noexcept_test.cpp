// Built with exception support, unlike the library: an exception thrown inside an operation
// (here by an allocation that fails) must end the process, not reach a caller that catches
// it after unwinding through code that has no cleanups for it.
#include <gtest/gtest.h>
#include <unwind.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CoreUtils.h"
#include "FailingFields.h"
#include "FakeVeskUtils.h"

namespace velmora::hardware::audio::V7_0::implementation {
namespace {

using coreutils::fakes::FakeScope;
using coreutils::testing::FailNextAllocation;

// Longer than any short-string buffer, so that every copy of it allocates.
const std::string kLongText(AUDIO_DEVICE_ADDRESS_SIZE - 1, 'x');

// The text is one character shorter than AUDIO_DEVICE_ADDRESS_SIZE, so with its terminator it just
// fills the HAL address buffer: the longest address that fits.
DeviceAddress longDevice() {
    DeviceAddress device;
    device.deviceType = "device#2";
    device.address.id = kLongText;
    return device;
}

// The arguments of every operation, each of which allocates.
struct Arguments {
    // Inputs and outputs of all operations share one object, so a single function signature serves
    // the whole table. Both tests build a new one for each case, before the failing allocation is
    // armed, so the allocations made here are not the ones that fail.
    DeviceAddress device = longDevice();
    audio_devices_t halDeviceType = AUDIO_DEVICE_NONE;
    char halDeviceAddress[AUDIO_DEVICE_ADDRESS_SIZE] = {};
    // Parentheses ask for one zeroed record. One track is the least that gives an operation
    // something to convert; with an empty vector it could finish without allocating.
    std::vector<record_track_metadata> recordTracks = std::vector<record_track_metadata>(1);
    std::vector<record_track_metadata_v7> recordTracksV7 = std::vector<record_track_metadata_v7>(1);
    std::vector<playback_track_metadata> playbackTracks = std::vector<playback_track_metadata>(1);
    std::vector<playback_track_metadata_v7> playbackTracksV7 = std::vector<playback_track_metadata_v7>(1);
    SinkMetadata sink = sinkOfOneTrack();
    SourceMetadata source = sourceOfOneTrack();
    vesk_vec<vesk_string> inputNames = std::vector<vesk_string>{"AUDIO_INPUT_FLAG_FAST"};
    vesk_vec<vesk_string> outputNames = std::vector<vesk_string>{"AUDIO_OUTPUT_FLAG_FAST"};
    // Output lists start empty, so they have no storage that an operation could reuse in place of
    // allocating.
    vesk_vec<vesk_string> names;
    uint32_t mask = 0;
    std::unique_ptr<audio_microphone_characteristic_t> halMicrophone = microphoneRecord();
    MicrophoneInfo microphone = microphoneOf(longDevice());
    vesk_vec<FailingField> fields;

    static SinkMetadata sinkOfOneTrack() {
        SinkMetadata sink;
        // The track has to exist before it is indexed below; operator[] does not grow the vector.
        sink.tracks.resize(1);
        sink.tracks[0].source = "source#1";
        return sink;
    }
    static SourceMetadata sourceOfOneTrack() {
        SourceMetadata source;
        source.tracks.resize(1);
        source.tracks[0].usage = "usage#1";
        return source;
    }
    static std::unique_ptr<audio_microphone_characteristic_t> microphoneRecord() {
        // make_unique value-initializes the record, so every byte starts at zero. Setting just the
        // first character below therefore gives a terminated, non-empty device_id.
        auto record = std::make_unique<audio_microphone_characteristic_t>();
        record->device_id[0] = 'm';
        return record;
    }
    static MicrophoneInfo microphoneOf(DeviceAddress device) {
        MicrophoneInfo microphone;
        microphone.deviceAddress = std::move(device);
        return microphone;
    }
};

// A plain function pointer: the call does not know the operation is noexcept, so what ends
// the process is the library, not a caller's handler tables.
using Operation = status_t (*)(Arguments&);

struct Case {
    const char* name;
    Operation call;
};

// Each lambda captures nothing, which is what lets it convert to a plain function pointer, and
// adapts one signature to Operation by picking its arguments out of the shared object. The table
// is written by hand: an operation without a row here is not run by either death test.
const Case kOperations[] = {
        {"deviceAddressToHal",
         [](Arguments& a) { return CoreUtils::deviceAddressToHal(a.device, &a.halDeviceType, a.halDeviceAddress); }},
        {"deviceAddressFromHal",
         [](Arguments& a) {
             return CoreUtils::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, kLongText.c_str(), &a.device);
         }},
        {"sinkMetadataFromHal", [](Arguments& a) { return CoreUtils::sinkMetadataFromHal(a.recordTracks, &a.sink); }},
        {"sinkMetadataFromHalV7",
         [](Arguments& a) { return CoreUtils::sinkMetadataFromHalV7(a.recordTracksV7, false, &a.sink); }},
        {"sinkMetadataToHal", [](Arguments& a) { return CoreUtils::sinkMetadataToHal(a.sink, &a.recordTracks); }},
        {"sinkMetadataToHalV7",
         [](Arguments& a) { return CoreUtils::sinkMetadataToHalV7(a.sink, false, &a.recordTracksV7); }},
        {"sourceMetadataFromHal",
         [](Arguments& a) { return CoreUtils::sourceMetadataFromHal(a.playbackTracks, &a.source); }},
        {"sourceMetadataFromHalV7",
         [](Arguments& a) { return CoreUtils::sourceMetadataFromHalV7(a.playbackTracksV7, false, &a.source); }},
        {"sourceMetadataToHal",
         [](Arguments& a) { return CoreUtils::sourceMetadataToHal(a.source, &a.playbackTracks); }},
        {"sourceMetadataToHalV7",
         [](Arguments& a) { return CoreUtils::sourceMetadataToHalV7(a.source, false, &a.playbackTracksV7); }},
        {"audioInputFlagsFromHal",
         [](Arguments& a) { return CoreUtils::audioInputFlagsFromHal(AUDIO_INPUT_FLAG_FAST, &a.names); }},
        {"audioInputFlagsToHal", [](Arguments& a) { return CoreUtils::audioInputFlagsToHal(a.inputNames, &a.mask); }},
        {"audioOutputFlagsFromHal",
         [](Arguments& a) { return CoreUtils::audioOutputFlagsFromHal(AUDIO_OUTPUT_FLAG_FAST, &a.names); }},
        {"audioOutputFlagsToHal",
         [](Arguments& a) { return CoreUtils::audioOutputFlagsToHal(a.outputNames, &a.mask); }},
        {"microphoneInfoFromHal",
         [](Arguments& a) { return CoreUtils::microphoneInfoFromHal(*a.halMicrophone, &a.microphone); }},
        {"microphoneInfoToHal",
         [](Arguments& a) { return CoreUtils::microphoneInfoToHal(a.microphone, a.halMicrophone.get()); }},
        {"FailingFields::deviceAddressToHal",
         [](Arguments& a) { return FailingFields::deviceAddressToHal(a.device, &a.fields); }},
        {"FailingFields::deviceAddressFromHal",
         [](Arguments& a) {
             return FailingFields::deviceAddressFromHal(AUDIO_DEVICE_OUT_BUS, kLongText.c_str(), &a.fields);
         }},
        {"FailingFields::sinkMetadataFromHal",
         [](Arguments& a) { return FailingFields::sinkMetadataFromHal(a.recordTracks, &a.fields); }},
        {"FailingFields::sinkMetadataFromHalV7",
         [](Arguments& a) { return FailingFields::sinkMetadataFromHalV7(a.recordTracksV7, false, &a.fields); }},
        {"FailingFields::sinkMetadataToHal",
         [](Arguments& a) { return FailingFields::sinkMetadataToHal(a.sink, &a.fields); }},
        {"FailingFields::sinkMetadataToHalV7",
         [](Arguments& a) { return FailingFields::sinkMetadataToHalV7(a.sink, false, &a.fields); }},
        {"FailingFields::sourceMetadataFromHal",
         [](Arguments& a) { return FailingFields::sourceMetadataFromHal(a.playbackTracks, &a.fields); }},
        {"FailingFields::sourceMetadataFromHalV7",
         [](Arguments& a) { return FailingFields::sourceMetadataFromHalV7(a.playbackTracksV7, false, &a.fields); }},
        {"FailingFields::sourceMetadataToHal",
         [](Arguments& a) { return FailingFields::sourceMetadataToHal(a.source, &a.fields); }},
        {"FailingFields::sourceMetadataToHalV7",
         [](Arguments& a) { return FailingFields::sourceMetadataToHalV7(a.source, false, &a.fields); }},
        {"FailingFields::audioInputFlagsFromHal",
         [](Arguments& a) { return FailingFields::audioInputFlagsFromHal(AUDIO_INPUT_FLAG_FAST, &a.fields); }},
        {"FailingFields::audioInputFlagsToHal",
         [](Arguments& a) { return FailingFields::audioInputFlagsToHal(a.inputNames, &a.fields); }},
        {"FailingFields::audioOutputFlagsFromHal",
         [](Arguments& a) { return FailingFields::audioOutputFlagsFromHal(AUDIO_OUTPUT_FLAG_FAST, &a.fields); }},
        {"FailingFields::audioOutputFlagsToHal",
         [](Arguments& a) { return FailingFields::audioOutputFlagsToHal(a.outputNames, &a.fields); }},
        {"FailingFields::microphoneInfoFromHal",
         [](Arguments& a) { return FailingFields::microphoneInfoFromHal(*a.halMicrophone, &a.fields); }},
        {"FailingFields::microphoneInfoToHal",
         [](Arguments& a) { return FailingFields::microphoneInfoToHal(a.microphone, &a.fields); }},
};

// Since C++17 noexcept is part of a function's type. A pointer to a noexcept function could
// convert to either parameter type, but this overload matches without a conversion and wins.
template <typename... Parameters>
constexpr bool isNoexcept(status_t (*)(Parameters...) noexcept) {
    return true;
}
// Chosen for functions not declared noexcept, because a pointer to one cannot convert to the
// noexcept type above.
template <typename... Parameters>
constexpr bool isNoexcept(status_t (*)(Parameters...)) {
    return false;
}
// Checks the declarations at compile time, while the death tests below check what really happens
// when an exception is thrown inside.
static_assert(isNoexcept(&CoreUtils::deviceAddressToHal) && isNoexcept(&CoreUtils::deviceAddressFromHal) &&
                      isNoexcept(&CoreUtils::sinkMetadataFromHal) && isNoexcept(&CoreUtils::sinkMetadataFromHalV7) &&
                      isNoexcept(&CoreUtils::sinkMetadataToHal) && isNoexcept(&CoreUtils::sinkMetadataToHalV7) &&
                      isNoexcept(&CoreUtils::sourceMetadataFromHal) &&
                      isNoexcept(&CoreUtils::sourceMetadataFromHalV7) && isNoexcept(&CoreUtils::sourceMetadataToHal) &&
                      isNoexcept(&CoreUtils::sourceMetadataToHalV7) && isNoexcept(&CoreUtils::audioInputFlagsFromHal) &&
                      isNoexcept(&CoreUtils::audioInputFlagsToHal) && isNoexcept(&CoreUtils::audioOutputFlagsFromHal) &&
                      isNoexcept(&CoreUtils::audioOutputFlagsToHal) && isNoexcept(&CoreUtils::microphoneInfoFromHal) &&
                      isNoexcept(&CoreUtils::microphoneInfoToHal),
              "every operation is declared noexcept");

// The frames on the calling thread's stack.
int stackDepth() {
    int depth = 0;
    // The unwinder calls the lambda once per frame, and _URC_NO_REASON tells it to go on. The
    // callback is a C function pointer and cannot capture, so the counter travels through the void
    // pointer. The absolute number varies with inlining and the platform; only a comparison of two
    // counts has meaning.
    _Unwind_Backtrace(
            [](_Unwind_Context*, void* frames) {
                ++*static_cast<int*>(frames);
                return _URC_NO_REASON;
            },
            &depth);
    return depth;
}

// Global because a terminate handler takes no arguments. It is written just before the throw and
// read by the handler on the same thread.
int gDepthAtThrow = 0;

[[noreturn]] void throwBadAlloc() {
    // The depth must be taken before the throw, while the failing frame is still in place to be
    // counted.
    gDepthAtThrow = stackDepth();
    throw std::bad_alloc();
}

// A core dump shows where the allocation failed only if nothing unwound before the end: the
// handler then runs above the throwing frame.
[[noreturn]] void reportStackAtTermination() {
    // Both counts include the frame of stackDepth itself, so that cancels out. If the throw
    // happened at depth 40 and nothing unwound, the runtime's frames and this handler lie above
    // it, say 44 > 40. Had the stack first unwound to an outer function at depth 30, the handler
    // would run at about 33, and the comparison would fail.
    const bool whole = stackDepth() > gDepthAtThrow;
    // Written to stderr because that is the stream EXPECT_DEATH matches its pattern against.
    std::fputs(whole ? "ended with the throwing frame on the stack\n" : "ended after unwinding\n", stderr);
    // A terminate handler must not return, and ending by a signal counts as a death for
    // EXPECT_DEATH.
    std::abort();
}

// The first allocation inside the operation throws; a caller that catches it would go on.
void callCatchingBadAlloc(Operation operation, Arguments* arguments) {
    // Armed directly before the call so that no allocation of the test itself uses up the failure.
    const FailNextAllocation fail(&throwBadAlloc);
    // If the exception did escape, the handler would swallow it and this function would return
    // normally. EXPECT_DEATH then reports that the statement failed to die, which is how a missing
    // noexcept barrier shows up.
    try {
        // No status to check: the call never returns.
        static_cast<void>(operation(*arguments));
    } catch (const std::bad_alloc&) {
    }
}

// Runs inside the EXPECT_DEATH statement, hence in the child process, so the replaced terminate
// handler does not leak into the parent or into later cases. It has to be installed before the
// operation is called.
void callReportingTheStackAtTermination(Operation operation, Arguments* arguments) {
    std::set_terminate(&reportStackAtTermination);
    callCatchingBadAlloc(operation, arguments);
}

// Dying is not enough here: the handler also ends the process after an unwind, but with the other
// message, which does not match the pattern.
TEST(OperationsDeathTest, AnAllocationThatThrowsInsideAnOperationEndsTheProcessBeforeUnwinding) {
    const FakeScope fakes;
    for (const Case& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        // Declared inside the loop and after the fakes, so each case starts from fresh values that
        // are destroyed while the fakes are still in place.
        Arguments arguments;
        EXPECT_DEATH(callReportingTheStackAtTermination(operation.call, &arguments),
                     "ended with the throwing frame on the stack");
    }
}

// Keeps the default terminate handler, whose message in the common C++ runtimes names the type of
// the uncaught exception. Matching std::bad_alloc shows that the failed allocation ended the
// process and not some unrelated crash; whether the stack was unwound first is left to the test
// above.
TEST(OperationsDeathTest, AnAllocationThatThrowsInsideAnOperationEndsTheProcess) {
    const FakeScope fakes;
    for (const Case& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        Arguments arguments;
        EXPECT_DEATH(callCatchingBadAlloc(operation.call, &arguments), "std::bad_alloc");
    }
}

}  // namespace
}  // namespace velmora::hardware::audio::V7_0::implementation
