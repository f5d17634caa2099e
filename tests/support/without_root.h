// Work run as an ordinary user would run it. CI runs the tests as root,
// whom no permission stops: a read-only or unreadable folder is neither
// for root. The work runs in a child process that, when the tests run as
// root, first takes the identity of the unprivileged user "nobody".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Runs work in a child process without root's override and answers the
// text it answered, or a text starting "child: " when the child could not
// drop root or did not end normally.
std::string WithoutRootsOverride(const std::function<std::string()> &work);

// Lets everyone pass through the folder (a test's own temporary folder is
// made for its owner alone), so that a child without root's override finds
// what the test set up inside it.
void LetEveryoneIn(const std::filesystem::path &folder);
