/*
 * Points win16 at a uniquely named directory before each test body; Read and Write then handle
 * files there byte for byte.
 */
#include "support/temp_windows_directory.h"

#include <win16/profile.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

void TempWindowsDirectory::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavixl-test-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so directory_ can be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    win16::SetWindowsDirectory(directory_);
}

void TempWindowsDirectory::TearDown()
{
    // Keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string TempWindowsDirectory::Read(const std::string &name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TempWindowsDirectory::Write(const std::string &name, const std::string &contents) const
{
    std::ofstream out(File(name), std::ios::binary);
    out << contents;
}
