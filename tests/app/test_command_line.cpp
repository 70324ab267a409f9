/*
 * Checks parseCommandLine against a table of argument lists with one Google Test case per row.
 * Each row gives the words of argv and the expected action, the words passed on to Qt and the
 * files named. For an error, only the message is checked, and it must quote the last word. For
 * Help and Version the Qt words are compared, and only Start also compares the files.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace etabli {
namespace {

using Words = std::vector<std::string>;
using Action = CommandLine::Action;

// A table row: `name` becomes the test's suffix and must be unique. The last three fields are the
// parse result the row expects.
struct Case {
  const char* name;
  Words argv;
  Action action;
  Words qtArguments;
  Words files;
};

// What reaches Qt and what names the file, for the lines a student, a desktop
// entry or a test may give.
const Case kCases[] = {
    {"no_argument", {"etabli"}, Action::Start, {"etabli"}, {}},
    {"a_file", {"etabli", "boucle.as9"}, Action::Start, {"etabli"}, {"boucle.as9"}},
    {"unquoted_blanks", {"etabli", "mes", "tp.as9"}, Action::Start, {"etabli"}, {"mes", "tp.as9"}},
    {"qt_options_around_the_file",
     {"etabli", "-platform", "offscreen", "boucle.as9", "--style", "fusion", "-reverse"},
     Action::Start,
     {"etabli", "-platform", "offscreen", "--style", "fusion", "-reverse"},
     {"boucle.as9"}},
    // A Qt option's value is Qt's, even when it looks like an option.
    {"qt_value_like_an_option", {"etabli", "-qwindowtitle", "--help"}, Action::Start,
     {"etabli", "-qwindowtitle", "--help"}, {}},
    {"dash_dash_ends_options", {"etabli", "--", "--help", "-x.as9"}, Action::Start, {"etabli"}, {"--help", "-x.as9"}},
    {"lone_dash_is_a_file", {"etabli", "-"}, Action::Start, {"etabli"}, {"-"}},
    {"help_wins_over_a_file", {"etabli", "boucle.as9", "--help"}, Action::Help, {"etabli"}, {"boucle.as9"}},
    {"version", {"etabli", "--version", "--vite"}, Action::Version, {"etabli"}, {}},
    {"unknown_long_option", {"etabli", "--vite"}, Action::Error, {}, {}},
    {"unknown_short_option", {"etabli", "-v"}, Action::Error, {}, {}},
    {"value_missing", {"etabli", "-display"}, Action::Error, {}, {}},
};

// Google Test calls this to print a failing parameter, so a failure names its row instead of
// dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Parse : public ::testing::TestWithParam<Case> {};

TEST_P(Parse, SplitsQtOptionsFromTheFile) {
  const Case& c = GetParam();
  const CommandLine line = parseCommandLine(c.argv);
  EXPECT_EQ(line.action, c.action);
  if (c.action == Action::Error) {
    // In every error row the offending word is the last one, for example "-display", which is
    // missing its value.
    EXPECT_NE(line.error.find(c.argv.back()), std::string::npos) << line.error;
    return;
  }
  // The files are not compared for Help. So help_wins_over_a_file, which lists "boucle.as9", only
  // fixes the action and the Qt words.
  EXPECT_EQ(line.qtArguments, c.qtArguments);
  if (c.action == Action::Start) {
    EXPECT_EQ(line.files, c.files);
  }
}

// The generator turns each row's name into the test name, so names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, Parse, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace etabli
