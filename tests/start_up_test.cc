// Start-up files with the README's and the pages' set-up lines go on where
// colorenv prints nothing: no database yet, an empty one, one refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

// The JSON shells' set-up lines go on where colorenv prints nothing, as the
// lines of the README and colorenv(1).
TEST(Shells, JsonSetUpLinesLetTheStartUpFileGoOn) {
  scratch_dir dir;
  const std::string readme = source_file("README.md");
  const std::string page = source_file("colorenv/colorenv.1");
  // The shells' lines are built with the placeholder DB and then rewritten to the form a user
  // reads. Each idiom is a copy, so the replacement changes nothing outside the loop.
  for (std::string idiom : {nushell_idiom("DB"), elvish_idiom("DB")}) {
    const std::string command = json_command("DB");
    // The text of json_command("DB") has to occur in the idiom as it stands; if it does not, find
    // gives npos and replace throws std::out_of_range, so the test fails instead of searching for
    // a half-made line.
    idiom.replace(idiom.find(command), command.size(), "colorenv --json ~/.colors");
    EXPECT_NE(readme.find(idiom), std::string::npos) << "README lacks " << idiom;
    EXPECT_NE(page.find(idiom), std::string::npos) << "colorenv(1) lacks " << idiom;
  }
  {
    // Path and program name are arguments here, so nothing has to be replaced.
    const std::string idiom = xonsh_idiom("~/.colors", "colorenv");
    EXPECT_NE(readme.find(idiom), std::string::npos) << "README lacks " << idiom;
    EXPECT_NE(page.find(idiom), std::string::npos) << "colorenv(1) lacks " << idiom;
  }
  for (const unusable_database &db : unusable_databases(dir)) {
    SCOPED_TRACE(db.path);
    // The builders checked against the README above also make the lines run here, so the
    // documented text and the tested one change together.
    expect_start_up_goes_on(nushell_file, nushell_idiom(db.path), db, dir);
    expect_start_up_goes_on(elvish_file, elvish_idiom(db.path), db, dir);
    expect_start_up_goes_on(xonsh_file, xonsh_idiom(db.path), db, dir);
  }
}


// Every other set-up line goes on too: the sh, csh and fish lines, with
// --depth=auto and without, and the JSON shells' lines that pick a depth.
TEST(Shells, EverySetUpLineLetsTheStartUpFileGoOn) {
  scratch_dir dir;
  const std::string colorenv = testing_support::colorenv_path();
  const start_up_file sh_files[] = {{"dash", {}, "profile", "echo next $LS_COLORS"},
                                    {"bash", {"--norc"}, "bashrc", "echo next $LS_COLORS"}};
  // With :q csh leaves the value alone; a pattern such as *.tar in it would otherwise be matched
  // against file names, and csh stops with an error where none match.
  const start_up_file csh_files[] = {{"csh", {"-f"}, "cshrc", "echo next $LS_COLORS:q"},
                                     {"tcsh", {"-f"}, "tcshrc", "echo next $LS_COLORS:q"}};
  const start_up_file fish_file{"fish", {"--no-config"}, "config.fish", "echo next $LS_COLORS"};
  for (const unusable_database &db : unusable_databases(dir)) {
    SCOPED_TRACE(db.path);
    // Each option string brings its own leading space, so the empty one adds nothing: " -c" + "
    // --depth=auto" + " " + path.
    for (const std::string depth : {"", " --depth=auto", " --depth=auto --background=auto"}) {
      // The quotes hand eval the output as one word, neither split nor globbed; with no output
      // eval gets an empty string and succeeds.
      for (const start_up_file &sh : sh_files)
        expect_start_up_goes_on(sh, "eval \"$(" + colorenv + depth + " " + db.path + ")\"", db,
                                dir);
      for (const start_up_file &csh : csh_files)
        expect_start_up_goes_on(csh, "eval \"`" + colorenv + " -c" + depth + " " + db.path + "`\"",
                                db, dir);
      expect_start_up_goes_on(fish_file, colorenv + " -f" + depth + " " + db.path + " | source", db,
                              dir);
    }
    // These idioms choose the depth themselves, so they run once per database, outside the loop
    // over option strings.
    expect_start_up_goes_on(nushell_file, nushell_depth_idiom(colorenv, db.path), db, dir);
    expect_start_up_goes_on(elvish_file, elvish_depth_idiom(colorenv, db.path), db, dir);
    expect_start_up_goes_on(xonsh_file, xonsh_depth_idiom(testing_support::colorenv_path(), db.path),
                            db, dir);
    // And with --background=auto after --json.
    const auto with_background = [](std::string idiom) {
      const std::size_t at = idiom.find("--json");
      // Where --json is a quoted list item, as in "--json", the new option must be an item too:
      // the text put in closes the first quote and opens another, which the old closing quote
      // ends, giving "--json", "--background=auto". Elsewhere a space is enough. The npos test
      // only guards the index; replace still throws when --json is absent.
      return idiom.replace(at, 6, at != std::string::npos && idiom[at + 6] == '"'
                                      ? "--json\", \"--background=auto"
                                      : "--json --background=auto");
    };
    expect_start_up_goes_on(nushell_file, with_background(nushell_depth_idiom(colorenv, db.path)),
                            db, dir);
    expect_start_up_goes_on(elvish_file, with_background(elvish_depth_idiom(colorenv, db.path)), db,
                            dir);
    expect_start_up_goes_on(
        xonsh_file, with_background(xonsh_depth_idiom(testing_support::colorenv_path(), db.path)),
        db, dir);
  }
  // The README gives these lines.
  const std::string readme = source_file("README.md");
  // Matched as exact substrings, with the bare program name and ~/.colors in place of the paths
  // run above, so a change of spacing or option order in the README has to be made here too.
  for (const char *line : {"eval \"$(colorenv --depth=auto --background=auto ~/.colors)\"",
                           "eval \"`colorenv -c --depth=auto --background=auto ~/.colors`\"",
                           "colorenv -f --depth=auto --background=auto ~/.colors | source"})
    EXPECT_NE(readme.find(line), std::string::npos) << "README lacks " << line;
}


}  // namespace
