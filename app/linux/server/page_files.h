// The fixed list of files the server answers with: the page's own three
// from web/, and 98.css with the font files it names from the installed npm
// package. Read once at start, so a missing file stops the start and no
// request can reach any other file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sheethost {

struct PageFile {
    std::string contentType;
    std::string body;
};

// Keyed by the request path ("/", "/app.js", "/98.css", "/ms_sans_serif.woff2", ...).
using PageFiles = std::map<std::string, PageFile>;

// The files, or what could not be read.
std::variant<PageFiles, std::string> LoadPageFiles(const std::filesystem::path &webDirectory,
                                                   const std::filesystem::path &cssDirectory);

// The relative file names a style sheet refers to with url(...), data: URLs left out.
std::vector<std::string> UrlsNamedBy(const std::string &css);

} // namespace sheethost
