// What the tests of the programs' real consumers share: databases and the
// values colorenv gives them, the set-up lines of the README and the pages
// for each shell, and the checks that a shell set the variables exactly
// and that its start-up file went on.
#ifndef COLORS_TESTS_SHELLS_H
#define COLORS_TESTS_SHELLS_H

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/run.h"

namespace shells {

using testing_support::outcome;
using testing_support::run;
using testing_support::scratch_dir;
using testing_support::sh_quote;
using testing_support::unwrapped;
using testing_support::require_clients;

// Names and values a hostile theme might hold: quotes, expansions, and
// commands that would create a file in the working directory if they ran.
inline const std::string hostile_db =
    "# every character a shell might act on\n"
    ".it's 01;31\n"
    "*\"dq\" 01;32\n"
    ".$HOME 01;33\n"
    ".`>bq` 01;34\n"
    ".$(>dollar) 01;35\n"
    ".back\\slash 01;36\n"
    ".bang!x!! 01;31\n"
    "*semi;amp&pipe| 1\n"
    "*~tilde*?[a] 1\n"
    ".caf\xc3\xa9 1\n"
    "DIR 01;34\n"
    "LEFTCODE 01;34'$(>v)\n"
    "LINK 01;36\n"
    "EXEC 01;32\n"
    "ENDCODE ;`>w`\n";

inline const std::string hostile_ls_colors =
    "*.it's=01;31:*\"dq\"=01;32:*.$HOME=01;33:*.`>bq`=01;34:*.$(>dollar)=01;35:"
    "*.back\\slash=01;36:*.bang!x!!=01;31:*semi;amp&pipe|=1:*~tilde*?[a]=1:"
    "*.caf\xc3\xa9=1:di=01;34:lc=01;34'$(>v):ln=01;36:ex=01;32:ec=;`>w`:"
    // GNU ls's own colours for the permission kinds it leaves unset.
    "su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:";
inline const std::string hostile_lscolors = "ExGxxxxxCxxxxxhbadacec";

// What the shipped sample database sets.
inline const std::string sample_ls_colors =
    "no=00:fi=00:rs=0:di=01;34:ln=01;36:pi=40;33:so=01;35:bd=40;33;01:cd=40;33;01:"
    "ex=01;32:su=37;41:sg=30;43:tw=30;42:ow=34;42:or=40;31;01:mi=01;05;37;41:"
    "do=01;35:st=37;44:ca=30;41:mh=00:*.tar=01;31:*.tgz=01;31:*.gz=01;31:*.bz2=01;31:"
    "*.xz=01;31:*.zst=01;31:*.zip=01;31:*.deb=01;31:*.rpm=01;31:*.png=01;35:"
    "*.jpg=01;35:*.gif=01;35:*.svg=01;35:*.flac=00;36:*.mp3=00;36:*.ogg=00;36:"
    "*.mp4=01;35:*.mkv=01;35:*.md=00;33:*.pdf=00;33:*.c=00;32:*.h=00;32:"
    "*README=04;33:*Makefile=01;33:*~=00;90:*.bak=00;90:";
inline const std::string sample_lscolors = "ExGxFxdaCxDaDahbadacec";

// The LS_COLORS that colorenv gives a database at each fixed depth.
// The value of one variable that colorenv --depth=DEPTH -j sets, for each
// depth.
inline std::map<std::string, std::string> values_at_depths(const std::string &db,
                                                           const std::string &variable) {
  std::map<std::string, std::string> texts;
  for (const char *depth : {"24bit", "256", "16", "8"}) {
    const outcome fixed =
        run(testing_support::colorenv_path(), {"--depth=" + std::string(depth), "-j", db});
    EXPECT_EQ(fixed.status, 0) << depth;
    const std::string key = "\"" + variable + "\":\"";
    const std::size_t at = fixed.out.find(key) + key.size();
    texts[depth] = fixed.out.substr(at, fixed.out.find('"', at) - at);
  }
  return texts;
}

inline std::map<std::string, std::string> ls_colors_at_depths(const std::string &db) {
  return values_at_depths(db, "LS_COLORS");
}

// Runs the script in a fresh working directory and checks that the shell
// ended with both variables exported and holding exactly the texts, and
// that nothing in the database ran.
inline void expect_evaluated(const std::string &shell, const std::string &script,
                      const std::string &ls_colors, const std::string &lscolors,
                      const scratch_dir &work) {
  const outcome got =
      run(shell, {"-c", "cd " + sh_quote(work.path()) + " && " + script +
                            " && printenv LS_COLORS && printenv LSCOLORS"},
          unwrapped());
  EXPECT_EQ(got.out, ls_colors + "\n" + lscolors + "\n") << shell << ": " << script;
  EXPECT_EQ(got.err, "") << shell << ": " << script;
  EXPECT_EQ(got.status, 0) << shell << ": " << script;
  const outcome listing = run("/bin/ls", {"-A", work.path()}, unwrapped());
  EXPECT_EQ(listing.out, "") << shell << " ran something from the database";
}


// The shells that read JSON: where each keeps its rc file, the line that
// sets both variables from colorenv --json, and the same typed as a command.
inline std::string nu_program() {
  const char *path = std::getenv("COLORS_NU");
  return path != nullptr ? path : "nu";
}

inline std::string json_command(const std::string &db) {
  return sh_quote(testing_support::colorenv_path()) + " --json " + sh_quote(db);
}

// The set-up lines of the README and colorenv(1) for the shells that read
// JSON, for the database at db. Each leaves the variables as they were
// when colorenv prints nothing, and lets the rest of the file run.
inline std::string nushell_idiom(const std::string &db) {
  return "try { load-env (^" + json_command(db) + " | from json) }";
}

inline std::string elvish_idiom(const std::string &db) {
  return "try { var colors = (" + json_command(db) +
         " | from-json); set-env LS_COLORS $colors[LS_COLORS]; set-env LSCOLORS "
         "$colors[LSCOLORS] } catch { }";
}

// What the xonsh lines do with colorenv's JSON, in _colors.
inline const std::string xonsh_setting =
    "if _colors:\n"
    "    _colors = json.loads(_colors)\n"
    "    ${...}.register(\"LS_COLORS\", validate=is_lscolors, convert=LsColors.convert,\n"
    "        detype=lambda lsc, value=_colors[\"LS_COLORS\"]: value if lsc == "
    "LsColors.convert(value) else lsc.detype())\n"
    "    $LS_COLORS, $LSCOLORS = _colors[\"LS_COLORS\"], _colors[\"LSCOLORS\"]\n";

// A Python string literal of text.
inline std::string python_string(const std::string &text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// How the xonsh lines run colorenv with the arguments between program and
// db: an interactive xonsh's $(...) now and then returns nothing when
// several start at once, so they use Python's own subprocess.
inline std::string xonsh_run(const std::string &program, const std::string &arguments,
                      const std::string &db) {
  return "try:\n"
         "    _colors = subprocess.run([" + python_string(program) + ", \"--json\", " + arguments +
         "os.path.expanduser(" + python_string(db) + ")],\n"
         "                             stdout=subprocess.PIPE, env=${...}.detype()).stdout\n"
         "except OSError:\n"
         "    _colors = b\"\"\n";
}

// xonsh gives the programs it starts a 16-colour rendering of its own of
// LS_COLORS; registered so, they get the value as it stands while it is
// unchanged.
inline std::string xonsh_idiom(const std::string &db,
                        const std::string &program = testing_support::colorenv_path()) {
  return "import json, os, subprocess\n"
         "from xonsh.environ import LsColors, is_lscolors\n" +
         xonsh_run(program, "", db) + xonsh_setting;
}

// What a child process of the shell finds in its environment, printed by
// the shell's own way of starting printenv, and that nothing ran.
inline void expect_child_environment(const outcome &got, const scratch_dir &work,
                              const std::string &what) {
  EXPECT_EQ(got.out, hostile_ls_colors + "\n" + hostile_lscolors + "\n") << what;
  EXPECT_EQ(got.status, 0) << what << ": " << got.err;
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "")
      << what << " ran something from the database";
}

// A database for which colorenv prints nothing, and what it says of it.
struct unusable_database {
  std::string path, message;
};

// No database yet, an empty one, one refused for its length.
inline std::vector<unusable_database> unusable_databases(const scratch_dir &dir) {
  const std::string long_db = dir.write("long.db", "*" + std::string(140000, 'n') + " 1\n");
  return {
      {dir.path() + "/missing.db",
       "colorenv: " + dir.path() + "/missing.db: " + testing_support::error_text(ENOENT)},
      {dir.write("empty.db", ""), "colorenv: " + dir.path() + "/empty.db: no colour entries: nothing set"},
      {long_db, "colorenv: " + long_db + ": LS_COLORS would be 140004 bytes long: Linux refuses "
                "to start programs with it in the environment (at most 131061): nothing set"},
  };
}

// A start-up file: the shell that reads it, how, and the line after the
// set-up line, which prints the colours the shell has.
struct start_up_file {
  std::string program;
  std::vector<std::string> args;  // before the file
  std::string name, after;
};

// The file with a set-up line goes on where colorenv prints nothing: the
// line after prints what it prints without the set-up line, and
// colorenv's own message is shown.
inline void expect_start_up_goes_on(const start_up_file &shell, const std::string &set_up,
                             const unusable_database &db, const scratch_dir &dir) {
  SCOPED_TRACE(shell.program + ": " + set_up);
  if (!testing_support::have_program(shell.program)) {
    if (require_clients())
      ADD_FAILURE() << shell.program << " is not installed";
    return;
  }
  const auto run_file = [&](const std::string &text) {
    const std::string file = dir.write(shell.name, text);
    std::vector<std::string> args = {"LS_COLORS=di=01;36:", "LSCOLORS=Gxfxcxdxbxegedabagacad",
                                     shell.program};
    args.insert(args.end(), shell.args.begin(), shell.args.end());
    args.push_back(file);
    return run("/usr/bin/env", args, unwrapped());
  };
  const outcome before = run_file(shell.after + "\n");
  ASSERT_EQ(before.status, 0) << before.err;
  const outcome got = run_file(set_up + "\n" + shell.after + "\n");
  EXPECT_EQ(got.out, before.out);
  EXPECT_NE(got.err.find(db.message + "\n"), std::string::npos) << got.err;
  EXPECT_EQ(got.status, 0);
}

inline const start_up_file nushell_file{nu_program(), {"--no-config-file"}, "config.nu",
                                 "print $\"next ($env.LS_COLORS)\""};
inline const start_up_file elvish_file{"elvish", {"-norc"}, "rc.elv", "echo next (get-env LS_COLORS)"};
inline const start_up_file xonsh_file{"xonsh", {"--no-rc"}, "xonshrc",
                               "print('next', $LS_COLORS.detype())"};


// The cases of --depth=auto's rule, each with the depth it picks.
struct terminal_case {
  std::vector<std::string> env;  // for env(1): -u NAME or NAME=VALUE
  std::string depth;
};

inline const std::vector<terminal_case> &terminal_cases() {
  static const std::vector<terminal_case> cases = {
      {{"COLORTERM=truecolor", "TERM=xterm"}, "24bit"},
      {{"COLORTERM=24bit", "TERM=vt100"}, "24bit"},
      {{"-u", "COLORTERM", "TERM=xterm-direct"}, "24bit"},
      {{"-u", "COLORTERM", "TERM=xterm-256color"}, "256"},
      {{"COLORTERM=yes", "TERM=screen-256color"}, "256"},
      {{"-u", "COLORTERM", "TERM=linux"}, "8"},
      {{"-u", "COLORTERM", "TERM=dumb"}, "8"},
      {{"-u", "COLORTERM", "TERM=vt220"}, "8"},
      {{"-u", "COLORTERM", "TERM="}, "8"},
      {{"-u", "COLORTERM", "-u", "TERM"}, "8"},
      {{"-u", "COLORTERM", "TERM=xterm"}, "16"},
      {{"-u", "COLORTERM", "TERM=vt100-color"}, "16"},
  };
  return cases;
}


// The set-up lines of the JSON shells that pick the depth by --depth=auto's
// rule in the shell's own language, for colorenv at program (as the
// shell runs it) and the database at db (as the shell reads it).
inline std::string nushell_depth_idiom(const std::string &program, const std::string &db) {
  return "do --env {\n"
         "  let term = ($env.TERM? | default '')\n"
         "  let depth = if ($env.COLORTERM? | default '') in [truecolor 24bit] or ($term | str "
         "contains direct) { '24bit' } else if ($term | str contains 256color) { '256' } else if "
         "$term =~ '^(linux|dumb|vt[0-9]+|)$' { '8' } else { '16' }\n"
         "  try { load-env (^" + program + " --json $\"--depth=($depth)\" " + db + " | from json) }\n"
         "}";
}

inline std::string elvish_depth_idiom(const std::string &program, const std::string &db) {
  return "use re; use str\n"
         "{\n"
         "  var term = (if (has-env TERM) { get-env TERM } else { put '' }); "
         "var colorterm = (if (has-env COLORTERM) { get-env COLORTERM } else { put '' })\n"
         "  var depth = (if (or (has-value [truecolor 24bit] $colorterm) (str:contains $term "
         "direct)) { put 24bit } elif (str:contains $term 256color) { put 256 } elif (re:match "
         "'^(linux|dumb|vt[0-9]+|)$' $term) { put 8 } else { put 16 })\n"
         "  try { var colors = (" + program + " --json --depth=$depth " + db +
         " | from-json); set-env LS_COLORS $colors[LS_COLORS]; set-env LSCOLORS "
         "$colors[LSCOLORS] } catch { }\n"
         "}";
}

inline std::string xonsh_depth_idiom(const std::string &program, const std::string &db) {
  return "import json, os, re, subprocess\n"
         "from xonsh.environ import LsColors, is_lscolors\n"
         "_term, _colorterm = ${...}.get(\"TERM\", \"\"), ${...}.get(\"COLORTERM\", \"\")\n"
         "_depth = (\"24bit\" if _colorterm in (\"truecolor\", \"24bit\") or \"direct\" in _term "
         "else \"256\" if \"256color\" in _term\n"
         "          else \"8\" if re.fullmatch(\"linux|dumb|vt[0-9]+|\", _term) else \"16\")\n" +
         xonsh_run(program, "\"--depth=\" + _depth, ", db) + xonsh_setting +
         "del _term, _colorterm, _depth, _colors\n";
}


}  // namespace shells

#endif
