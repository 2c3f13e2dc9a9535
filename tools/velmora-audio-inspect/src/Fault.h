// What the program refuses: a command line, an input or a value in it that it cannot read.
// Nothing is converted then; the command's one handler prints the fault and exits 2.
#ifndef VELMORA_AUDIO_INSPECT_FAULT_H
#define VELMORA_AUDIO_INSPECT_FAULT_H

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace inspect {

class Fault : public std::exception {
  public:
    // `path` names the value at fault ("tracks[1].gain", "the input"); "" where none does.
    explicit Fault(std::string message, std::string path = "")
        : path_(std::move(path)), message_(path_.empty() ? std::move(message) : path_ + ": " + message) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& path() const { return path_; }

    // Lines printed before the fault's message: what most likely went wrong.
    std::vector<std::string> hints;

  private:
    std::string path_;
    std::string message_;
};

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_FAULT_H
