/*
 * Puts the holder in the machine's listener's place and restores the listener on destruction.
 */
#include "session/held_messages.h"

namespace etabli {

HeldMessages::HeldMessages(Machine& m) : m_(m), target_(m.ui()) { m_.setNotifications(this); }

HeldMessages::~HeldMessages() { m_.setNotifications(&target_); }

}  // namespace etabli
