/*
 * Builds a bash, zsh or fish completion script from a CLI11 App definition. CompletionScript first
 * collects the top-level options and each subcommand into Word and Command records through
 * OptionsOf, ChoicesOf and CommandsOf, then hands them to one writer, which streams the whole
 * script into an ostringstream. Volume names are completed when the shell runs the script, by
 * calling `pictdex volumes` with the folder given to the folder option, keeping the first 11
 * columns and trimming trailing blanks. Options and subcommands whose group is empty are left out
 * of every script.
 */
#include "cli/completion.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace cli {

namespace {

// What the definition says, in the terms every shell's script needs.
struct Word {
  std::string name;         // "--format", "-C", or a command's name
  std::string description;
  bool takesValue = false;
  std::string placeholder;  // option_text, such as DIR or VOLUME
  std::vector<std::string> choices;  // its values, when they are few
  bool ownChoices = false;           // this command's own, not every command's
};

// One subcommand, its options already carrying their choices and the two argument marks set from
// its positionals.
struct Command {
  std::string name, description;
  std::vector<Word> options;
  bool volumeArgument = false;  // its positional arguments name volumes
  bool pathArgument = false;    // its positional arguments are paths
};

std::vector<Word> OptionsOf(const CLI::App& app) {
  std::vector<Word> words;
  // The filter keeps options whose group is not empty; positionals are then dropped, as they are
  // completed through the command's argument marks instead.
  for (const CLI::Option* o : app.get_options([](const CLI::Option* o) { return !o->get_group().empty(); })) {
    if (o->get_positional()) continue;
    const bool value = o->get_items_expected_max() > 0;   // flags take none
    // Each long and short spelling gets its own Word with the same description and placeholder, so
    // every script offers both "--format" and "-f".
    for (const std::string& l : o->get_lnames())
      words.push_back({"--" + l, o->get_description(), value, o->get_option_text(), {}, false});
    for (const std::string& s : o->get_snames())
      words.push_back({"-" + s, o->get_description(), value, o->get_option_text(), {}, false});
  }
  return words;
}

// An option's values: the command's own ("show --format"), else any command's ("--format").
void ChoicesOf(std::vector<Word>& words, const std::string& command, const CompletionHints& hints) {
  for (Word& w : words) {
    // The own key joins command and option, e.g. "show --format"; an empty command (the top-level
    // options) never takes this branch, so it only ever finds the bare "--format" entry.
    if (auto own = hints.choices.find(command + " " + w.name); !command.empty() && own != hints.choices.end()) {
      w.choices = own->second;
      w.ownChoices = true;
    } else if (auto any = hints.choices.find(w.name); any != hints.choices.end()) {
      w.choices = any->second;
    }
  }
}

std::vector<Command> CommandsOf(const CLI::App& app, const CompletionHints& hints) {
  std::vector<Command> commands;
  for (const CLI::App* sc : app.get_subcommands([](const CLI::App* a) { return !a->get_group().empty(); })) {
    Command c{sc->get_name(), sc->get_description(), OptionsOf(*sc), false, false};
    ChoicesOf(c.options, c.name, hints);
    for (const CLI::Option* o : sc->get_options()) {
      // Both marks can be set on one command: bash then completes volumes only, while zsh and fish
      // offer both.
      if (o->get_positional() && o->get_option_text() == hints.volumePlaceholder) c.volumeArgument = true;
      if (o->get_positional() && hints.IsPath(o->get_option_text())) c.pathArgument = true;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  // The separator goes in only once `out` holds something, so {"csv","json"} becomes "csv json".
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Single-quoted for any of the three shells.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  // Each apostrophe closes the quote, adds an escaped one and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Volume names may hold blanks: one a line.
constexpr const char* kVolumeReply =
    "local IFS=$'\\n'; COMPREPLY=($(compgen -W \"$(_pictdex_volumes \"$dir\")\" -- \"$cur\"))";
// Files and folders, shown as bash shows file names (a folder with its "/").
constexpr const char* kPathReply =
    "compopt -o filenames 2>/dev/null; local IFS=$'\\n'; COMPREPLY=($(compgen -f -- \"$cur\"))";

// Three case statements run in order: "$cmd $prev" for one command's option values, "$prev" for
// any option's value, then "$cmd" for the next word. Each value arm returns, so a later case never
// overwrites COMPREPLY.
std::string Bash(const std::vector<Word>& top, const std::vector<Command>& commands, const CompletionHints& hints) {
  std::ostringstream s;
  s << "# bash completion for pictdex, made from its command line's definition\n"
    << "_pictdex_volumes() {\n"
    << "  local -a where=()\n"
    << "  [[ -n $1 ]] && where=(" << hints.folderOption << " \"$1\")\n"
    << "  pictdex \"${where[@]}\" volumes 2>/dev/null | cut -c1-11 | sed 's/ *$//'\n"
    << "}\n"
    << "_pictdex() {\n"
    << "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
    << "  local cmd=\"\" dir=\"\" i\n"
    << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
    << "    case \"${COMP_WORDS[i]}\" in\n"
    << "      " << hints.folderOption << ") dir=\"${COMP_WORDS[i+1]}\"; ((i++)) ;;\n"
    << "      -*) ;;\n"
    << "      *) [[ -z $cmd ]] && cmd=\"${COMP_WORDS[i]}\" ;;\n"
    << "    esac\n"
    << "  done\n"
    << "  case \"$cmd $prev\" in\n";
  // The values one command's option takes, before those of every command.
  for (const Command& c : commands)
    for (const Word& w : c.options)
      if (w.ownChoices)
        s << "    " << Quoted(c.name + " " + w.name) << ") COMPREPLY=($(compgen -W " << Quoted(Joined(w.choices))
          << " -- \"$cur\")); return ;;\n";
  s << "  esac\n"
    << "  case \"$prev\" in\n"
    << "    " << hints.folderOption << ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  // Option names already given an arm; an option shared by several commands gets one arm, decided
  // by the first Word met, top-level options first.
  std::vector<std::string> done;
  auto valueCase = [&](const Word& w) {
    // Own choices were handled in the "$cmd $prev" case, and the folder option's arm is written
    // just above.
    if (!w.takesValue || w.ownChoices || w.name == hints.folderOption) return;
    for (const std::string& d : done)
      if (d == w.name) return;
    done.push_back(w.name);
    s << "    " << w.name << ") ";
    if (!w.choices.empty()) {
      s << "COMPREPLY=($(compgen -W " << Quoted(Joined(w.choices)) << " -- \"$cur\"))";
    } else if (w.placeholder == hints.volumePlaceholder) {
      s << kVolumeReply;
    } else if (hints.IsPath(w.placeholder)) {
      s << kPathReply;
    } else {
      // A value with nothing to complete from gets an empty reply and returns, so no command names
      // are offered in its place.
      s << "COMPREPLY=()";
    }
    s << "; return ;;\n";
  };
  for (const Word& w : top) valueCase(w);
  for (const Command& c : commands)
    for (const Word& w : c.options) valueCase(w);
  s << "  esac\n"
    << "  case \"$cmd\" in\n";
  // With no command yet, both command names and top-level options are offered.
  std::vector<std::string> firstWords;
  for (const Command& c : commands) firstWords.push_back(c.name);
  for (const Word& w : top) firstWords.push_back(w.name);
  s << "    \"\") COMPREPLY=($(compgen -W " << Quoted(Joined(firstWords)) << " -- \"$cur\")) ;;\n";
  for (const Command& c : commands) {
    std::vector<std::string> words;
    for (const Word& w : c.options) words.push_back(w.name);
    s << "    " << c.name << ") ";
    // A word starting with "-" completes the command's options; any other word completes volumes,
    // or paths when the command has no volume argument.
    if (c.volumeArgument || c.pathArgument) {
      s << "if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W " << Quoted(Joined(words))
        << " -- \"$cur\")); else " << (c.volumeArgument ? kVolumeReply : kPathReply) << "; fi";
    } else {
      s << "COMPREPLY=($(compgen -W " << Quoted(Joined(words)) << " -- \"$cur\"))";
    }
    s << " ;;\n";
  }
  s << "  esac\n"
    << "}\n"
    << "complete -F _pictdex pictdex\n";
  return s.str();
}

// How zsh's _arguments takes an option: -C[description]:placeholder:action
std::string ZshOption(const Word& w, const CompletionHints& hints) {
  std::string desc = w.description;
  // Brackets and colons end a part of the entry; an apostrophe is quoted whole.
  for (char& c : desc)
    if (c == '[' || c == ']' || c == ':') c = ' ';
  // A flag ends here; an option with a value adds placeholder and action after colons.
  std::string entry = w.name + "[" + desc + "]";
  if (!w.takesValue) return Quoted(entry);
  std::string action = "";
  // The folder option is tested before its choices, so it always completes directories only.
  if (w.name == hints.folderOption) {
    action = "_files -/";
  } else if (!w.choices.empty()) {
    action = "(" + Joined(w.choices) + ")";
  } else if (w.placeholder == hints.volumePlaceholder) {
    action = "_pictdex_volumes";
  } else if (hints.IsPath(w.placeholder)) {
    action = "_files";
  }
  // An empty placeholder would leave the message part blank, so "value" is written; an empty
  // action gives no candidates.
  return Quoted(entry + ":" + (w.placeholder.empty() ? "value" : w.placeholder) + ":" + action);
}

// The top-level _arguments call sends the first word to the command state and, through '*::', the
// rest to the argument state, where $words[1] is the subcommand, so each command's own _arguments
// sees only its words.
std::string Zsh(const std::vector<Word>& top, const std::vector<Command>& commands, const CompletionHints& hints) {
  std::ostringstream s;
  s << "#compdef pictdex\n"
    << "# zsh completion for pictdex, made from its command line's definition\n"
    << "_pictdex_volumes() {\n"
    << "  local dir=${opt_args[" << hints.folderOption << "]}\n"
    << "  local -a names\n"
    << "  names=(${(f)\"$(pictdex ${dir:+" << hints.folderOption
    << " \"$dir\"} volumes 2>/dev/null | cut -c1-11 | sed 's/ *$//')\"})\n"
    << "  compadd -a names\n"
    << "}\n"
    << "_pictdex() {\n"
    << "  local curcontext=\"$curcontext\" state line\n"
    << "  typeset -A opt_args\n"
    << "  local -a commands\n"
    << "  commands=(\n";
  for (const Command& c : commands) {
    // Colons become blanks so each entry splits into name and description at its first colon only.
    std::string desc = c.description;
    for (char& ch : desc)
      if (ch == ':') ch = ' ';
    s << "    " << Quoted(c.name + ":" + desc) << "\n";
  }
  s << "  )\n"
    << "  _arguments -C";
  for (const Word& w : top) s << " \\\n    " << ZshOption(w, hints);
  s << " \\\n    '1:command:->command' \\\n    '*::argument:->argument'\n"
    << "  case $state in\n"
    << "    command) _describe 'command' commands ;;\n"
    << "    argument)\n"
    << "      case $words[1] in\n";
  for (const Command& c : commands) {
    s << "        " << c.name << ") _arguments";
    for (const Word& w : c.options) s << " " << ZshOption(w, hints);
    if (c.volumeArgument) s << " '*:volume:_pictdex_volumes'";
    if (c.pathArgument) s << " '*:path:_files'";
    s << " ;;\n";
  }
  s << "      esac ;;\n"
    << "  esac\n"
    << "}\n"
    << "_pictdex \"$@\"\n";
  return s.str();
}

// "complete -c pictdex -f" turns off file completion for every position; every entry below carries
// its own -n condition.
std::string Fish(const std::vector<Word>& top, const std::vector<Command>& commands, const CompletionHints& hints) {
  std::ostringstream s;
  s << "# fish completion for pictdex, made from its command line's definition\n"
    << "function __pictdex_volumes\n"
    << "    set -l tokens (commandline -opc)\n"
    << "    set -l dir\n"
    << "    set -l i (contains -i -- " << hints.folderOption << " $tokens)\n"
    << "    and set dir " << hints.folderOption << " $tokens[(math $i + 1)]\n"
    << "    pictdex $dir volumes 2>/dev/null | cut -c1-11 | string trim --right\n"
    << "end\n"
    << "complete -c pictdex -f\n";
  std::vector<std::string> names;
  for (const Command& c : commands) names.push_back(c.name);
  // True until one of the command names has been typed, so top-level options and command names
  // stop once a command is given.
  const std::string noCommand = "not __fish_seen_subcommand_from " + Joined(names);
  auto option = [&](const Word& w, const std::string& condition) {
    s << "complete -c pictdex -n " << Quoted(condition);
    // "--format" becomes "-l format" and "-C" becomes "-s C".
    if (w.name.starts_with("--")) s << " -l " << w.name.substr(2);
    else s << " -s " << w.name.substr(1);
    if (w.takesValue) {
      if (w.name == hints.folderOption) {
        s << " -r -a '(__fish_complete_directories)'";
      } else if (!w.choices.empty()) {
        s << " -x -a " << Quoted(Joined(w.choices));
      } else if (w.placeholder == hints.volumePlaceholder) {
        s << " -x -a '(__pictdex_volumes)'";
      } else if (hints.IsPath(w.placeholder)) {
        s << " -r -F";
      } else {
        s << " -r";
      }
    }
    s << " -d " << Quoted(w.description) << "\n";
  };
  // The folder option's condition is "true", so it is offered before and after the command.
  for (const Word& w : top) option(w, w.name == hints.folderOption ? "true" : noCommand);
  for (const Command& c : commands) {
    s << "complete -c pictdex -n " << Quoted(noCommand) << " -a " << c.name << " -d " << Quoted(c.description) << "\n";
    const std::string in = "__fish_seen_subcommand_from " + c.name;
    for (const Word& w : c.options) option(w, in);
    // A command with both marks gets both entries, so volumes and files are offered together.
    if (c.volumeArgument) s << "complete -c pictdex -n " << Quoted(in) << " -a '(__pictdex_volumes)'\n";
    if (c.pathArgument) s << "complete -c pictdex -n " << Quoted(in) << " -F\n";
  }
  return s.str();
}

}  // namespace

// Top-level options take choices with an empty command, so only keys without a command name apply
// to them.
std::string CompletionScript(const CLI::App& app, const CompletionHints& hints, const std::string& shell) {
  std::vector<Word> top = OptionsOf(app);
  ChoicesOf(top, "", hints);
  const std::vector<Command> commands = CommandsOf(app, hints);
  if (shell == "bash") return Bash(top, commands, hints);
  if (shell == "zsh") return Zsh(top, commands, hints);
  if (shell == "fish") return Fish(top, commands, hints);
  // Any other shell name, including differently cased ones, gives an empty script.
  return {};
}

}  // namespace cli
