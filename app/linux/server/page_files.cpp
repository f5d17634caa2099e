// Reading the page's files once at start: web/'s three and 98.css with the
// fonts it names, each under a size cap and with its content type.
#include "server/page_files.h"

#include "regular_file.h"

#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

namespace sheethost {
namespace {

// The page's files and the style sheet's fonts are small; a folder given
// with --web-dir or --css-dir holds nothing larger that is meant for it.
constexpr uint64_t kMaxPageFileBytes = 16 * 1024 * 1024;

// The extension is compared exactly, so "A.JS" counts as unknown and gets the general binary type.
std::string ContentTypeFor(const std::filesystem::path &name)
{
    const std::string extension = name.extension().string();
    if (extension == ".html") {
        return "text/html; charset=utf-8";
    }
    if (extension == ".js") {
        return "text/javascript; charset=utf-8";
    }
    if (extension == ".css") {
        return "text/css; charset=utf-8";
    }
    if (extension == ".woff") {
        return "font/woff";
    }
    if (extension == ".woff2") {
        return "font/woff2";
    }
    return "application/octet-stream";
}

// Trims white space first, then takes off one pair of matching quotes. The length test keeps a
// single quote character from counting as both ends of a pair.
std::string Unquoted(std::string text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.erase(0, 1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.pop_back();
    }
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

} // namespace

// A plain text search and not a CSS parser, so a url(...) inside a comment counts too. Names come
// in the order they first appear, each once.
std::vector<std::string> UrlsNamedBy(const std::string &css)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    // Each round moves past "url(" and then to its closing bracket, so the search always advances.
    // A bracket that never closes ends it, keeping the names found so far.
    for (size_t at = css.find("url("); at != std::string::npos; at = css.find("url(", at)) {
        at += 4;
        const size_t end = css.find(')', at);
        if (end == std::string::npos) {
            break;
        }
        std::string name = Unquoted(css.substr(at, end - at));
        at = end;
        // A colon means the name carries a scheme, as in "https:", and so is no file of the
        // folder.
        if (name.empty() || name.starts_with("data:") || name.find(':') != std::string::npos) {
            continue;
        }
        if (seen.insert(name).second) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::variant<PageFiles, std::string> LoadPageFiles(const std::filesystem::path &webDirectory,
                                                   const std::filesystem::path &cssDirectory)
{
    PageFiles files;
    // Reads one file into the table under its request path. The result is empty on success and the
    // error text on failure, so callers test it the other way round from a usual success flag.
    auto add = [&](const std::string &requestPath,
                   const std::filesystem::path &file) -> std::optional<std::string> {
        auto body = ReadRegularFile(file, kMaxPageFileBytes, "the largest file a page serves");
        if (auto *refusal = std::get_if<FileRefusal>(&body)) {
            return file.string() + ": " + refusal->reason;
        }
        files[requestPath] = PageFile{ContentTypeFor(file), std::move(std::get<std::string>(body))};
        return std::nullopt;
    };

    // All three are required: the first one that cannot be read ends the load.
    const std::pair<const char *, const char *> pageFiles[] = {
        {"/", "index.html"}, {"/app.js", "app.js"}, {"/style.css", "style.css"}};
    for (const auto &[requestPath, name] : pageFiles) {
        if (auto error = add(requestPath, webDirectory / name)) {
            return *error + " (the page's folder is set with --web-dir)";
        }
    }
    // The modules app.js imports: every script of the page's folder, by name.
    std::error_code listError;
    // A folder that cannot be opened gives an empty loop and sets listError, which is why the
    // check follows the loop. app.js is met again here and replaces its own entry under the same
    // key.
    for (const auto &entry : std::filesystem::directory_iterator(webDirectory, listError)) {
        const std::filesystem::path &file = entry.path();
        if (entry.is_regular_file() && file.extension() == ".js") {
            if (auto error = add("/" + file.filename().string(), file)) {
                return *error;
            }
        }
    }
    if (listError) {
        return "cannot list " + webDirectory.string() + ": " + listError.message();
    }
    if (auto error = add("/98.css", cssDirectory / "98.css")) {
        return *error + " (run npm install at the repository's root, or set --css-dir)";
    }

    // Only names that are plain files of the dist folder, as listed there:
    // a name with a path in it never reaches the file system.
    std::set<std::string> present;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(cssDirectory, error)) {
        if (entry.is_regular_file()) {
            present.insert(entry.path().filename().string());
        }
    }
    if (error) {
        return "cannot list " + cssDirectory.string() + ": " + error.message();
    }
    // The names are a list of their own, so adding to the table inside the loop does not disturb
    // them. A name that is not in the folder is passed over without an error: "fonts/a.woff" never
    // equals a listed file name.
    for (const std::string &name : UrlsNamedBy(files["/98.css"].body)) {
        if (present.contains(name)) {
            if (auto readError = add("/" + name, cssDirectory / name)) {
                return *readError;
            }
        }
    }
    return files;
}

} // namespace sheethost
