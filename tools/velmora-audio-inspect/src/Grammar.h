// The command line's grammar: each family's ways, their options and operands, stated once in
// a table that the parser, the help texts and the shell completion all read.
#ifndef VELMORA_AUDIO_INSPECT_GRAMMAR_H
#define VELMORA_AUDIO_INSPECT_GRAMMAR_H

#include <string>
#include <vector>

#include "Inspect.h"

namespace inspect {

struct Way;

// A command line past its family, as the grammar read it.
struct Command {
    std::string context;   // "flags input from-hal", for messages
    std::string selector;  // "input", in a family that takes a word before the way
    const Way* way = nullptr;
    std::vector<std::string> words;  // the operands
    std::vector<std::string> options;

    bool has(const char* option) const;
};

struct Option {
    const char* name;
    const char* help;  // its lines, the first beside the name
    // Another option that this one needs, or that it rules out (each then ruling out the
    // other), and the message that refuses a line without it or with both.
    const char* needs = nullptr;
    const char* rulesOut = nullptr;
    const char* refusal = nullptr;
};

// An option that takes other operands than the way's own.
struct Switch {
    const char* option;
    const char* operands;
};

struct Way {
    const char* name;
    std::vector<const char*> options;  // in the synopsis' order
    // As the synopsis writes them: "TYPE ADDRESS", "NAME..." or "[FILE]".
    const char* operands;
    std::vector<Switch> switches;
    int (*run)(const Command& command, Io* io);
    // The words that an operand may be, for the completion; null for files.
    std::vector<std::string> (*operandWords)(const Command& command) = nullptr;
};

struct Family {
    const char* name;
    const char* summary;                 // its line in the program's help
    std::vector<const char*> selectors;  // the words one of which comes before the way
    const char* description;             // the help's lines between the synopsis and the options
    std::vector<Option> options;
    std::vector<Way> ways;
    const char* notes;  // the help's last lines
};

using Grammar = std::vector<Family>;

// The program's help, with a line for each family between `head` and `tail`.
std::string programUsage(const Grammar& grammar, const char* head, const char* tail);
// A family's help: its synopsis, one line a form of each way, then its description and options.
std::string familyUsage(const Family& family);

// Reads `args`, the words past the family, into `command`, or throws a Fault that refuses
// the line. Returns false when nothing is left to run: the family's help was printed.
bool parse(const Family& family, const std::vector<std::string>& args, Command* command, Io* io);

// The words that may follow `args` (the program name left out), one a line, for the shell.
std::string completions(const Grammar& grammar, const std::vector<std::string>& args);

}  // namespace inspect

#endif  // VELMORA_AUDIO_INSPECT_GRAMMAR_H
