#pragma once
// The log-in a family 1 or 4 device may ask for after a TCP or modem link has opened.

#include <string>

#include "platform/UserPrompts.h"

class TZelInterface;

namespace zel {

// True for the families and link kinds whose devices put a text log-in in front of their
// protocol (FamilyTraits::LogInOnRemoteLinks, families 1 and 4) on modem and TCP links.
bool NeedsLoginDialogue(int deviceFamily, int linkKind);

// Waits for the device's user prompt; when it comes, asks the user for name and password and
// answers until the device welcomes us (after a refusal the question says it was refused). Empty
// text on success (also when the device asks for nothing), else the text of "LOGIN_FAILED": the
// user cancelled, the device stopped answering or refused, or the wait was cancelled.
std::string RunLoginDialogue(TZelInterface& link, UserPrompts& prompts);

}  // namespace zel
