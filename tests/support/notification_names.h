// Notification codes of WM_COMMAND by their names, for tests that record
// what a control told its parent: "LBN_SELCHANGE"; "code N" for others.
#pragma once

#include <win16.h>

#include <string>

std::string NotificationName(WORD code);
