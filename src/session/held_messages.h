// Stands between the core and its listener while a front end that shows
// one box per command runs it: the messages are kept for it to gather,
// every other report (the beep among them) passes through at once.
#pragma once

#include <string>
#include <vector>

#include "session/listener_stand_in.h"

namespace etabli {

class HeldMessages : public ListenerStandIn {
 public:
  struct Message {
    MessageKind kind;
    std::string text;
    int helpContext;
  };

  // Takes the machine's listener's place until destroyed; the messages
  // kept are then dropped.
  explicit HeldMessages(Machine& m) : ListenerStandIn(m) {}

  // The messages in the order they were given.
  const std::vector<Message>& messages() const { return messages_; }

  void message(MessageKind kind, const std::string& text, int helpContext) override {
    messages_.push_back({kind, text, helpContext});
  }

 private:
  std::vector<Message> messages_;
};

}  // namespace etabli
