// Runs the worked examples: all of them, or those named on the command line
// (device-address, track-metadata, flags, microphone, log). Exits with 1 when a conversion
// did not come out as its example says.
#include <cstdio>
#include <cstring>

#include "Examples.h"

namespace {

struct Example {
    const char* name;
    bool (*run)();
};

constexpr Example kExamples[] = {
        {"device-address", &examples::deviceAddressExample},
        {"track-metadata", &examples::trackMetadataExample},
        {"flags", &examples::flagsExample},
        {"microphone", &examples::microphoneExample},
        {"log", &examples::logRoutingExample},
};

bool named(const Example& example, int argc, char** argv) {
    if (argc == 1) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], example.name) == 0) return true;
    }
    return false;
}

bool known(const char* name) {
    for (const Example& example : kExamples) {
        if (std::strcmp(name, example.name) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!known(argv[i])) {
            std::fprintf(stderr, "no example named \"%s\"; the examples:", argv[i]);
            for (const Example& example : kExamples) std::fprintf(stderr, " %s", example.name);
            std::fprintf(stderr, "\n");
            return 2;
        }
    }
    bool asExpected = true;
    for (const Example& example : kExamples) {
        if (named(example, argc, argv)) asExpected = example.run() && asExpected;
    }
    return asExpected ? 0 : 1;
}
