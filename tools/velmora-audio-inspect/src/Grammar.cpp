#include "Grammar.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

#include "Fault.h"

namespace inspect {

namespace {

constexpr const char* kProgram = "velmora-audio-inspect";
constexpr const char* kHelp = "--help";
constexpr const char* kEndOfOptions = "--";

bool contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::string join(const std::vector<std::string>& words, const char* separator) {
    std::string result;
    for (const std::string& word : words) result += (result.empty() ? "" : separator) + word;
    return result;
}

std::vector<std::string> names(const std::vector<const char*>& words) {
    return std::vector<std::string>(words.begin(), words.end());
}

std::vector<std::string> wayNames(const Family& family) {
    std::vector<std::string> result;
    for (const Way& way : family.ways) result.push_back(way.name);
    return result;
}

std::vector<std::string> split(const char* text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

bool isHelp(const std::string& word) {
    return word == kHelp || word == "-h";
}

bool isOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

const Option* findOption(const Family& family, const std::string& name) {
    const auto found = std::find_if(family.options.begin(), family.options.end(),
                                    [&](const Option& option) { return name == option.name; });
    return found == family.options.end() ? nullptr : &*found;
}

const Way* findWay(const Family& family, const std::string& name) {
    const auto found =
            std::find_if(family.ways.begin(), family.ways.end(), [&](const Way& way) { return name == way.name; });
    return found == family.ways.end() ? nullptr : &*found;
}

bool takes(const Way& way, const std::string& option) {
    return std::any_of(way.options.begin(), way.options.end(), [&](const char* name) { return option == name; });
}

// Whether the two options rule each other out, whichever of them says so.
bool exclusive(const Family& family, const std::string& first, const std::string& second) {
    const Option* a = findOption(family, first);
    const Option* b = findOption(family, second);
    return (a != nullptr && a->rulesOut != nullptr && second == a->rulesOut) ||
           (b != nullptr && b->rulesOut != nullptr && first == b->rulesOut);
}

const Switch* findSwitch(const Way& way, const std::string& option) {
    const auto found =
            std::find_if(way.switches.begin(), way.switches.end(), [&](const Switch& s) { return option == s.option; });
    return found == way.switches.end() ? nullptr : &*found;
}

// The operands of a line with `options`: those of the first switch given, or the way's.
const char* operandsOf(const Way& way, const std::vector<std::string>& options) {
    for (const Switch& s : way.switches) {
        if (contains(options, s.option)) return s.operands;
    }
    return way.operands;
}

// One form of a way's synopsis: the line without a switch (`chosen` null) or with one.
class Synopsis {
  public:
    Synopsis(const Family& family, const Way& way, const Switch* chosen)
        : family_(family), way_(way), chosen_(chosen) {}

    std::string text() const {
        std::vector<std::string> parts;
        for (const char* option : way_.options) {
            if (const std::string part = topLevel(option); !part.empty()) parts.push_back(part);
        }
        parts.push_back(chosen_ != nullptr ? chosen_->operands : way_.operands);
        return join(parts, " ");
    }

  private:
    bool shown(const std::string& option) const {
        if (chosen_ != nullptr && option == chosen_->option) return true;
        if (findSwitch(way_, option) != nullptr) return false;
        return chosen_ == nullptr || !exclusive(family_, option, chosen_->option);
    }
    // An option with those that need it inside its brackets.
    std::string nested(const std::string& option) const {
        std::string text = option;
        for (const char* other : way_.options) {
            const Option* rule = findOption(family_, other);
            if (rule->needs != nullptr && option == rule->needs && shown(other)) text += " " + nested(other);
        }
        return chosen_ != nullptr && option == chosen_->option ? text : "[" + text + "]";
    }
    // An option where it stands in the line: "" where it is inside another's brackets.
    std::string topLevel(const char* option) const {
        const Option* rule = findOption(family_, option);
        if (!shown(option) || (rule->needs != nullptr && takes(way_, rule->needs))) return "";
        // Two options that rule each other out stand together, where the first of them stands.
        for (const char* other : way_.options) {
            if (std::strcmp(other, option) == 0) break;
            if (shown(other) && exclusive(family_, option, other)) return "";
        }
        std::string text = nested(option);
        for (const char* other : way_.options) {
            if (std::strcmp(other, option) != 0 && shown(other) && exclusive(family_, option, other)) {
                text = text.substr(0, text.size() - 1) + "|" + other + "]";
            }
        }
        return text;
    }

    const Family& family_;
    const Way& way_;
    const Switch* chosen_;
};

std::string commandName(const Family& family, const Way& way) {
    std::string name = std::string(kProgram) + " " + family.name;
    if (!family.selectors.empty()) name += " " + join(names(family.selectors), "|");
    return name + " " + way.name;
}

std::string synopsisLines(const Family& family) {
    std::string text;
    const auto line = [&](const Way& way, const Switch* chosen) {
        text += std::string(text.empty() ? "Usage: " : "       ") + commandName(family, way) + " " +
                Synopsis(family, way, chosen).text() + "\n";
    };
    for (const Way& way : family.ways) {
        line(way, nullptr);
        for (const Switch& s : way.switches) line(way, &s);
    }
    return text;
}

// Lines after the first indented by `indent`.
std::string indented(const char* text, size_t indent) {
    std::string result;
    for (const char* c = text; *c != '\0'; ++c) {
        result += *c;
        if (*c == '\n' && c[1] != '\0') result += std::string(indent, ' ');
    }
    return result;
}

std::string padded(const std::string& text, size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string optionLines(const Family& family) {
    size_t width = 0;
    for (const Option& option : family.options) width = std::max(width, std::string(option.name).size());
    std::string text;
    for (const Option& option : family.options) {
        text += "  " + padded(option.name, width) + "  " + indented(option.help, width + 4);
    }
    return text;
}

// The words of a line: the options before "--" and the operands; each option the family's.
void splitWords(const Family& family, const std::vector<std::string>& args, Command* command) {
    bool optionsEnded = false;
    for (const std::string& word : args) {
        if (!optionsEnded && word == kEndOfOptions) {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(word)) {
            if (findOption(family, word) == nullptr) throw Fault("unknown option '" + word + "'");
            command->options.push_back(word);
        } else {
            command->words.push_back(word);
        }
    }
}

// The way and the selector before it, taken from the front of the operands.
void takeWay(const Family& family, Command* command) {
    std::vector<std::string>& words = command->words;
    const std::string ways = join(wayNames(family), " or ");
    const bool selects = !family.selectors.empty();
    if (words.size() < (selects ? 2 : 1)) {
        throw Fault(selects ? "expected " + join(names(family.selectors), " or ") + ", then " + ways
                            : "expected " + ways);
    }
    if (selects && !contains(names(family.selectors), words[0])) {
        throw Fault("'" + words[0] + "' is neither " + join(names(family.selectors), " nor "));
    }
    const std::string& wayName = words[selects ? 1 : 0];
    command->way = findWay(family, wayName);
    if (command->way == nullptr) throw Fault("'" + wayName + "' is neither " + join(wayNames(family), " nor "));
    command->selector = selects ? words[0] : "";
    command->context = std::string(family.name) + (selects ? " " + words[0] : "") + " " + wayName;
    words.erase(words.begin(), words.begin() + (selects ? 2 : 1));
}

// The message that refuses the options of a line, or "" where the way takes them together.
std::string optionFault(const Family& family, const Command& command) {
    for (const std::string& given : command.options) {
        if (takes(*command.way, given)) continue;
        std::vector<std::string> others;
        for (const Way& way : family.ways) {
            if (takes(way, given)) others.push_back(way.name);
        }
        return given + " is for " + join(others, " and ");
    }
    for (const std::string& given : command.options) {
        const Option* option = findOption(family, given);
        if (option->needs != nullptr && !command.has(option->needs)) return option->refusal;
        if (option->rulesOut != nullptr && command.has(option->rulesOut)) return option->refusal;
    }
    return "";
}

std::string operandFault(const Command& command) {
    const std::vector<std::string> operands = split(operandsOf(*command.way, command.options));
    size_t required = 0;
    size_t optional = 0;
    bool variadic = false;
    for (const std::string& operand : operands) {
        if (operand.front() == '[') {
            ++optional;
        } else if (operand.size() > 3 && operand.compare(operand.size() - 3, 3, "...") == 0) {
            variadic = true;
        } else {
            ++required;
        }
    }
    const size_t count = command.words.size();
    if (count >= required && (variadic || count <= required + optional)) return "";
    if (optional == 0 && !variadic)
        return "expected " + (required == 1 ? "one " + operands[0] : join(operands, " and "));
    return "unexpected argument '" + command.words[required + optional] + "'";
}

// The words that may follow `given`, the words past a way: the options it takes, none given
// already nor ruled out by one given, and the words its operands may be.
std::vector<std::string> wayCandidates(const Family& family, Command command, const std::vector<std::string>& given) {
    const Way& way = *command.way;
    std::vector<std::string> words;
    std::copy_if(given.begin(), given.end(), std::back_inserter(command.options), isOption);
    if (!contains(given, kEndOfOptions)) {
        for (const char* option : way.options) {
            const bool ruledOut = std::any_of(given.begin(), given.end(),
                                              [&](const std::string& g) { return exclusive(family, option, g); });
            if (!ruledOut) words.push_back(option);
        }
        words.push_back(kHelp);
    }
    if (way.operandWords != nullptr && operandsOf(way, command.options) == way.operands) {
        const std::vector<std::string> operands = way.operandWords(command);
        words.insert(words.end(), operands.begin(), operands.end());
    }
    words.erase(
            std::remove_if(words.begin(), words.end(), [&](const std::string& word) { return contains(given, word); }),
            words.end());
    return words;
}

// The words that may follow `args`, a line's words past the program name.
std::vector<std::string> candidates(const Grammar& grammar, const std::vector<std::string>& args) {
    if (args.empty()) {
        std::vector<std::string> words;
        for (const Family& family : grammar) words.push_back(family.name);
        words.insert(words.end(), {kHelp, "--version"});
        return words;
    }
    const auto family =
            std::find_if(grammar.begin(), grammar.end(), [&](const Family& f) { return args[0] == f.name; });
    if (family == grammar.end()) return {};
    const std::vector<std::string> selectors = names(family->selectors);
    const size_t selected = selectors.empty() ? 0 : 1;
    if (selected == 1 && args.size() == 1) return selectors;
    if (selected == 1 && !contains(selectors, args[1])) return {};
    if (args.size() == 1 + selected) {
        std::vector<std::string> words = wayNames(*family);
        // A family with selectors takes --help before them, not among them.
        if (selected == 0) words.push_back(kHelp);
        return words;
    }
    Command command;
    command.way = findWay(*family, args[1 + selected]);
    if (command.way == nullptr) return {};
    command.selector = selected == 1 ? args[1] : "";
    return wayCandidates(*family, command, std::vector<std::string>(args.begin() + 2 + selected, args.end()));
}

}  // namespace

bool Command::has(const char* option) const {
    return contains(options, option);
}

std::string programUsage(const Grammar& grammar, const char* head, const char* tail) {
    std::vector<std::string> uses;
    size_t width = 0;
    for (const Family& family : grammar) {
        std::string use = family.name;
        if (!family.selectors.empty()) use += " " + join(names(family.selectors), "|");
        uses.push_back(use + " " + join(wayNames(family), "|"));
        width = std::max(width, uses.back().size());
    }
    std::string text = head;
    for (size_t i = 0; i < grammar.size(); ++i) text += "  " + padded(uses[i], width + 3) + grammar[i].summary + "\n";
    return text + tail;
}

std::string familyUsage(const Family& family) {
    return synopsisLines(family) + family.description + optionLines(family) + family.notes;
}

bool parse(const Family& family, const std::vector<std::string>& args, Command* command, Io* io) {
    const auto end = std::find(args.begin(), args.end(), kEndOfOptions);
    if (std::any_of(args.begin(), end, isHelp)) {
        io->print(familyUsage(family));
        return false;
    }
    splitWords(family, args, command);
    takeWay(family, command);
    for (const std::string& fault : {optionFault(family, *command), operandFault(*command)}) {
        if (!fault.empty()) throw Fault(fault);
    }
    return true;
}

std::string completions(const Grammar& grammar, const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& word : candidates(grammar, args)) text += word + "\n";
    return text;
}

}  // namespace inspect
