// Where the help opens: the page (and its anchor) behind each help context
// number that the windows and message boxes give, and behind each topic
// name ("HM_JEU", "HM_LDA"). Pages are named relative to the help's root.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace etabli {

inline constexpr char kContentsPage[] = "sommaire.html";

struct HelpContextTarget {
  int context;
  const char* target;
};
// Every context number that has a page.
std::span<const HelpContextTarget> helpContextTargets();

struct HelpTopicTarget {
  std::string_view topic;
  const char* target;
};
// The named topics (without the "HM_" topic of each mnemonic).
std::span<const HelpTopicTarget> helpTopicTargets();

std::optional<std::string> helpTargetForContext(int context);
// "HM_" and the mnemonic: the topic of a mnemonic's page.
inline constexpr std::string_view kMnemonicTopicPrefix = "HM_";
std::string mnemonicTopic(std::string_view mnemonic);
// A named topic, or "HM_" and a mnemonic of the instruction table.
std::optional<std::string> helpTargetForTopic(std::string_view topic);

}  // namespace etabli
